#!/usr/bin/env python3
"""Draws a photograph-like evening landscape (sky with clouds, a low sun, two mountain ridges, a lake that mirrors
them, film grain) for the text-art pictures of the documentation. Everything comes from seeded noise here.

Run: /usr/bin/python3 tools/screenshots/make_lake_photo.py OUT.png [WIDTH HEIGHT]
"""
import sys

import numpy as np
from PIL import Image, ImageFilter


def noise(rng, h, w, octaves=5, base=4):
    """Smooth value noise in 0..1: octaves of random grids enlarged bicubically."""
    out = np.zeros((h, w))
    amp, total = 1.0, 0.0
    for o in range(octaves):
        cells = base * 2 ** o
        grid = rng.random((cells + 1, int(cells * w / h) + 2))
        layer = Image.fromarray((grid * 255).astype(np.uint8)).resize((w, h), Image.BICUBIC)
        out += amp * np.asarray(layer, dtype=float) / 255
        total += amp
        amp /= 2
    return out / total


def ridge(rng, w, top, height, octaves=6):
    """A mountain line: fractal heights across the picture."""
    x = np.zeros(w)
    amp = 1.0
    for o in range(octaves):
        n = 3 * 2 ** o
        pts = rng.random(n + 1)
        x += amp * np.interp(np.linspace(0, n, w), np.arange(n + 1), pts)
        amp /= 2.1
    x = (x - x.min()) / (x.max() - x.min())
    return top + (1 - x) * height


def main(out, w=640, h=420):
    rng = np.random.default_rng(2027)
    horizon = int(h * 0.64)
    y = np.linspace(0, 1, horizon)[:, None]
    top, low = np.array([28, 52, 110]), np.array([244, 170, 96])
    sky = top + (low - top) * y[..., None] ** 1.4
    sky = np.repeat(sky, w, axis=1)
    clouds = noise(rng, horizon, w)
    clouds = np.clip((clouds - 0.5) * 3.2, 0, 1) * (1 - y) ** 0.5
    sky = sky * (1 - 0.55 * clouds[..., None]) + np.array([255, 214, 190]) * 0.55 * clouds[..., None] * (0.4 + y[..., None])
    yy, xx = np.mgrid[0:horizon, 0:w]
    sx, sy = w * 0.68, horizon * 0.86
    d = np.hypot(xx - sx, (yy - sy) * 1.1)
    sun = np.exp(-(d / (w * 0.03)) ** 2) + 0.45 * np.exp(-(d / (w * 0.16)) ** 2)
    sky = sky + np.array([255, 236, 180]) * sun[..., None] * 0.9

    land = np.array(sky)
    texture = noise(rng, horizon, w, octaves=6, base=8)
    for colour, line_top, line_h in (([96, 96, 140], horizon * 0.42, horizon * 0.4), ([38, 54, 52], horizon * 0.66, horizon * 0.3)):
        line = ridge(rng, w, line_top, line_h)
        mask = yy >= line[None, :]
        shade = np.array(colour) * (0.75 + 0.5 * texture[..., None])
        land[mask] = shade[mask]
    picture = np.zeros((h, w, 3))
    picture[:horizon] = land
    depth = h - horizon
    mirror = land[::-1][:depth]
    ry = np.arange(depth)[:, None]
    ripple = (3 * np.sin(ry * 0.9 + np.arange(w)[None, :] * 0.05) * (ry / depth + 0.2)).astype(int)
    cols = np.clip(np.arange(w)[None, :] + ripple, 0, w - 1)
    mirror = mirror[ry, cols]
    picture[horizon:] = mirror * 0.62 + np.array([10, 20, 30]) * 0.38
    picture[horizon:horizon + 2] = [24, 30, 28]
    picture += rng.normal(0, 5, picture.shape)
    image = Image.fromarray(np.clip(picture, 0, 255).astype(np.uint8)).filter(ImageFilter.GaussianBlur(0.6))
    image.save(out)


if __name__ == "__main__":
    main(sys.argv[1], *(int(a) for a in sys.argv[2:4]))
