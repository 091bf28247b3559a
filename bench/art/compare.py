#!/usr/bin/python3
"""How faithful marquetrix-tool art is beside jp2a and chafa, measured with the shared quality scripts.

    compare.py TOOL QUALITY_DIR WORK_DIR [--set tune|confirm|all|drawings|drawings-confirm] [--widths 80,160]
               [--classes ...] [--sheet SHEET.png]

TOOL is marquetrix-tool, QUALITY_DIR holds render.py and score.py. Every picture is drawn by each tool of each class
at each width, rendered as a terminal shows it and scored; the medians per class, tool and width are printed as a
Markdown table. The pictures are the freely licensed test pictures that scikit-image installs with Debian
(python3-skimage), scenes this script draws itself and flat drawings that drawings.py draws (user interfaces, charts,
pixel art, flat faces, thin lines, ramps). With --sheet, a contact sheet of the first width: a row a picture, the
picture, ours and chafa side by side, a quarter of their size.
"""
import argparse
import csv
import os
import statistics
import subprocess
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import drawings  # noqa: E402

SKIMAGE = "/usr/lib/python3/dist-packages/skimage/data"
MATPLOTLIB = "/usr/share/matplotlib/mpl-data/sample_data"

# Tuned on the first set; the second is only looked at to confirm.
TUNE = ["astronaut.png", "coffee.png", "camera.png", "horse.png", "logo.png", "scene-hills.png"]
CONFIRM = ["chelsea.png", "rocket.jpg", "grace_hopper.jpg", "moon.png", "coins.png", "text.png", "scene-night.png",
           "scene-paper.png"]


def draw_scenes(work):
    """Scenes of our own: hills under a sky with a sun, a dark night with lights, dark line art on paper."""
    rng = np.random.default_rng(7)
    w, h = 960, 640
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    sky = np.stack([90 + 80 * yy / h, 140 + 60 * yy / h, 230 - 40 * yy / h], -1)
    img = sky.copy()
    for k, (amp, base, col) in enumerate([(60, 0.55, (70, 120, 60)), (40, 0.7, (40, 90, 40)), (30, 0.85, (90, 70, 40))]):
        ridge = base * h + amp * np.sin(xx[0] / (80 + 40 * k) + k) + 20 * np.sin(xx[0] / 23 + 2 * k)
        mask = yy > ridge[None, :]
        shade = (1 - 0.4 * (yy - ridge[None, :]) / h)[..., None]
        img = np.where(mask[..., None], np.array(col, np.float32) * shade, img)
    sun = (xx - 720) ** 2 + (yy - 150) ** 2 < 55 ** 2
    img[sun] = (255, 230, 140)
    img += rng.normal(0, 5, img.shape)
    Image.fromarray(np.clip(img, 0, 255).astype(np.uint8)).save(os.path.join(work, "scene-hills.png"))

    night = np.zeros((h, w, 3), np.float32) + np.array([10, 12, 30], np.float32)
    for _ in range(40):
        cx, cy, r = rng.uniform(0, w), rng.uniform(h * 0.4, h), rng.uniform(4, 30)
        glow = np.exp(-((xx - cx) ** 2 + (yy - cy) ** 2) / (2 * r * r))[..., None]
        night += glow * rng.uniform(80, 255, 3)
    moon = (xx - 200) ** 2 + (yy - 120) ** 2 < 40 ** 2
    night[moon] = (230, 230, 210)
    Image.fromarray(np.clip(night, 0, 255).astype(np.uint8)).save(os.path.join(work, "scene-night.png"))

    paper = Image.new("RGB", (w, h), (250, 248, 240))
    d = ImageDraw.Draw(paper)
    for k in range(12):
        d.line([(40 + 70 * k, 600), (480, 60)], fill=(20, 20, 20), width=3)
    d.ellipse([560, 120, 900, 460], outline=(30, 30, 30), width=6)
    d.rectangle([620, 500, 900, 600], fill=(40, 40, 40))
    font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 90)
    d.text((600, 230), "Aa", font=font, fill=(10, 10, 10))
    paper.save(os.path.join(work, "scene-paper.png"))


def source_path(name, work):
    if name.startswith("scene-") or name in drawings.TUNE or name in drawings.CONFIRM:
        return os.path.join(work, name)
    if name == "grace_hopper.jpg":
        return os.path.join(MATPLOTLIB, name)
    if name == "text.png":
        return os.path.join(SKIMAGE, name)
    return os.path.join(SKIMAGE, name)


def tools_for(klass, tool, width):
    """(name, command, colour) of each tool in a class."""
    w = str(width)
    if klass == "mono-ascii":
        return [("ours", [tool, "art", "{P}", "--width", w, "--symbols", "ascii", "--colors", "none"], False),
                ("jp2a", ["jp2a", "--width=" + w, "{P}"], False),
                ("chafa", ["chafa", "--symbols", "ascii", "--colors", "none", "-s", w + "x", "{P}"], False)]
    if klass == "mono-all":
        return [("ours", [tool, "art", "{P}", "--width", w, "--symbols", "all", "--colors", "none"], False),
                ("chafa", ["chafa", "--colors", "none", "-s", w + "x", "{P}"], False)]
    if klass == "colour-ascii":
        return [("ours", [tool, "art", "{P}", "--width", w, "--symbols", "ascii", "--colors", "full"], True),
                ("jp2a", ["jp2a", "--colors", "--color-depth=24", "--fill", "--width=" + w, "{P}"], True),
                ("chafa", ["chafa", "--colors", "full", "--symbols", "ascii", "-s", w + "x", "{P}"], True)]
    if klass == "colour-all":
        return [("ours", [tool, "art", "{P}", "--width", w, "--symbols", "all", "--colors", "full"], True),
                ("chafa", ["chafa", "--colors", "full", "-s", w + "x", "{P}"], True)]
    if klass == "colour16-blocks":
        return [("ours", [tool, "art", "{P}", "--width", w, "--colors", "16"], True),
                ("chafa", ["chafa", "--colors", "16", "--symbols", "block", "-s", w + "x", "{P}"], True)]
    if klass == "colour16-all":
        return [("ours", [tool, "art", "{P}", "--width", w, "--symbols", "all", "--colors", "16"], True),
                ("chafa", ["chafa", "--colors", "16", "--symbols", "all", "-s", w + "x", "{P}"], True)]
    raise SystemExit("unknown class " + klass)


CLASSES = ["mono-ascii", "mono-all", "colour-ascii", "colour-all", "colour16-blocks", "colour16-all"]


def contact_sheet(rows, path):
    """rows: (source, [rendered PNG, ...]) each; every picture a quarter of the rendering's size, on grey."""
    tiles = []
    for source, pngs in rows:
        shown = [Image.open(p).convert("RGB") for p in pngs]
        size = (shown[0].size[0] // 4, shown[0].size[1] // 4)
        picture = Image.open(source).convert("RGB").resize(size, Image.BOX)
        tiles.append([picture] + [im.resize(size, Image.BOX) for im in shown])
    width = max(sum(t.size[0] + 2 for t in row) for row in tiles)
    height = sum(row[0].size[1] + 2 for row in tiles)
    sheet = Image.new("RGB", (width, height), (128, 128, 128))
    y = 0
    for row in tiles:
        x = 0
        for t in row:
            sheet.paste(t, (x, y))
            x += t.size[0] + 2
        y += row[0].size[1] + 2
    sheet.save(path, optimize=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("tool")
    ap.add_argument("quality")
    ap.add_argument("work")
    ap.add_argument("--set", default="all", choices=["tune", "confirm", "all", "drawings", "drawings-confirm"])
    ap.add_argument("--widths", default="80,160")
    ap.add_argument("--classes", default=",".join(CLASSES))
    ap.add_argument("--only", default="", help="tools to run, e.g. ours (the others' scores are kept)")
    ap.add_argument("--sheet", default="", help="a contact sheet of the first class and width, ours beside chafa")
    a = ap.parse_args()
    os.makedirs(a.work, exist_ok=True)
    draw_scenes(a.work)
    drawings.draw_drawings(a.work)
    names = {"tune": TUNE, "confirm": CONFIRM, "all": TUNE + CONFIRM, "drawings": drawings.TUNE,
             "drawings-confirm": drawings.CONFIRM}[a.set]
    only = set(a.only.split(",")) if a.only else None
    manifest = os.path.join(a.work, "manifest.tsv")
    rows = []
    for name in names:
        src = source_path(name, a.work)
        # jp2a reads JPEG and PNG; every tool gets the same file.
        for width in (int(x) for x in a.widths.split(",")):
            for klass in a.classes.split(","):
                for tname, cmd, colour in tools_for(klass, a.tool, width):
                    txt = os.path.join(a.work, "%s-%s-%s-%d.txt" % (os.path.splitext(name)[0], klass, tname, width))
                    if only is None or tname in only or not os.path.exists(txt):
                        with open(txt, "wb") as out:
                            subprocess.run([c.replace("{P}", src) for c in cmd], stdout=out, check=True,
                                           stderr=subprocess.DEVNULL)
                    rows.append({"set": klass, "tool": tname, "source": src, "width": width, "txt": txt,
                                 "colour": "1" if colour else "0",
                                 "png": os.path.splitext(txt)[0] + ".png" if a.sheet else ""})
    with open(manifest, "w", newline="") as f:
        wr = csv.DictWriter(f, fieldnames=list(rows[0].keys()), delimiter="\t", lineterminator="\n")
        wr.writeheader()
        wr.writerows(rows)
    scores = os.path.join(a.work, "scores.tsv")
    subprocess.run([sys.executable, os.path.join(a.quality, "score.py"), "--manifest", manifest, "--out", scores],
                   check=True, stderr=subprocess.DEVNULL)
    with open(scores, newline="") as f:
        scored = list(csv.DictReader(f, delimiter="\t"))
    if a.sheet:
        klass, width = a.classes.split(",")[0], a.widths.split(",")[0]
        sheet = []
        for name in names:
            sel = {r["tool"]: r["png"] for r in scored
                   if r["set"] == klass and r["width"] == width and r["source"] == source_path(name, a.work)}
            sheet.append((source_path(name, a.work), [sel["ours"], sel["chafa"]]))
        contact_sheet(sheet, a.sheet)
    print("| class | width | tool | ssim_cell | r | de |")
    print("|---|---|---|---|---|---|")
    for klass in a.classes.split(","):
        for width in a.widths.split(","):
            for tname in ("ours", "jp2a", "chafa"):
                sel = [r for r in scored if r["set"] == klass and r["tool"] == tname and r["width"] == width]
                if not sel:
                    continue
                med = lambda k: statistics.median(float(r[k]) for r in sel) if sel[0][k] else float("nan")
                de = med("de")
                print("| %s | %s | %s | %.3f | %.3f | %s |" % (klass, width, tname, med("ssim_cell"), med("r"),
                                                              "-" if de != de else "%.2f" % de))


if __name__ == "__main__":
    main()
