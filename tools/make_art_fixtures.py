#!/usr/bin/env python3
"""Writes the pictures of the art command's tests: animations (a bar moving across, as GIF and WebP, looping for
ever, twice or once), a still GIF, and one drawing as PNG, TGA (with the closing signature of the format's second version,
and without it) and SVG, so that the readers of each kind can be compared.

good/art/bar_forever.gif, bar_twice.gif, bar_once.gif, bar_forever.webp   six frames of 120 x 60 pixels
good/art/still.gif                                                         one frame of 120 x 60 pixels
good/art/disc.png, disc.tga                                                a white disc on black, 120 x 60
good/art/disc.svg                                                          the same disc, drawn in 30 x 15 units
bad/art/tga_without_signature.tga   the disc as a TGA of the format's first version, which Qt's reader does not take

Run from the source folder with a Python that has PIL (Debian: python3-pil):
    python3 tools/make_art_fixtures.py [tests/data]
"""
import os
import struct
import sys

from PIL import Image, ImageDraw

WIDTH, HEIGHT = 120, 60


def bar_frames():
    frames = []
    for i in range(6):
        frame = Image.new("RGB", (WIDTH, HEIGHT), (0, 0, 0))
        ImageDraw.Draw(frame).rectangle([i * 18, 10, i * 18 + 20, 50], fill=(255, 255, 255))
        frames.append(frame)
    return frames


def disc():
    picture = Image.new("RGB", (WIDTH, HEIGHT), (0, 0, 0))
    ImageDraw.Draw(picture).ellipse([30, 5, 90, 55], fill=(255, 255, 255))
    return picture


def tga(picture):
    # An uncompressed true-colour TGA, rows from the bottom, pixels as blue, green, red.
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, picture.width, picture.height, 24, 0)
    rows = []
    for y in reversed(range(picture.height)):
        rows.append(b"".join(bytes((b, g, r)) for r, g, b in (picture.getpixel((x, y)) for x in range(picture.width))))
    return header + b"".join(rows)


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else "tests/data"
    folder = os.path.join(data, "good", "art")
    os.makedirs(folder, exist_ok=True)
    os.makedirs(os.path.join(data, "bad", "art"), exist_ok=True)
    frames = bar_frames()
    rest = frames[1:]
    frames[0].save(os.path.join(folder, "bar_forever.gif"), save_all=True, append_images=rest, duration=100, loop=0)
    frames[0].save(os.path.join(folder, "bar_twice.gif"), save_all=True, append_images=rest, duration=100, loop=1)
    frames[0].save(os.path.join(folder, "bar_once.gif"), save_all=True, append_images=rest, duration=100)
    frames[0].save(os.path.join(folder, "bar_forever.webp"), save_all=True, append_images=rest, duration=100,
                   loop=0, lossless=True)
    frames[0].save(os.path.join(folder, "still.gif"))
    picture = disc()
    picture.save(os.path.join(folder, "disc.png"))
    plain = tga(picture)
    with open(os.path.join(data, "bad", "art", "tga_without_signature.tga"), "wb") as f:
        f.write(plain)
    # The second version's footer: no extension or developer area, then the signature.
    with open(os.path.join(folder, "disc.tga"), "wb") as f:
        f.write(plain + struct.pack("<II", 0, 0) + b"TRUEVISION-XFILE.\0")
    with open(os.path.join(folder, "disc.svg"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<svg xmlns="http://www.w3.org/2000/svg" width="30" height="15" viewBox="0 0 120 60">\n'
                '  <rect width="120" height="60" fill="black"/>\n'
                '  <ellipse cx="60" cy="30" rx="30" ry="25" fill="white"/>\n'
                '</svg>\n')


if __name__ == "__main__":
    main()
