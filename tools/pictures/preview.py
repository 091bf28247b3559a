#!/usr/bin/python3
"""Draws the pictures of one category in the fixed-pitch font, as the gallery shows them, into PNG sheets.

    preview.py FOLDER OUTDIR [PER_SHEET] [FROM]   (FROM: the first picture to draw, counted from 1)

Needs Pillow (Debian: python3-pil) and the WenQuanYi Zen Hei font; a helper for drawing, not part of the build.
"""

import os
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_pictures  # noqa: E402

FONT = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"
MONO_INDEX = 1  # "WenQuanYi Zen Hei Mono" inside the collection


def main(argv):
    folder, outdir = argv[1], argv[2]
    per_sheet = int(argv[3]) if len(argv) > 3 else 6
    start = int(argv[4]) - 1 if len(argv) > 4 else 0
    font = ImageFont.truetype(FONT, 14, index=MONO_INDEX)
    pictures = make_pictures.read_source(os.path.join(make_pictures.HERE, folder, "pictures.txt"))
    os.makedirs(outdir, exist_ok=True)
    line_height = 17
    for first in range(start, len(pictures), per_sheet):
        sheet = pictures[first : first + per_sheet]
        cells = []
        for index, (title, numbered, _start) in enumerate(sheet, start=first + 1):
            lines = [f"#{index} {title}", ""] + [line for _n, line in numbered]
            cells.append(lines)
        width = 62 * 8 + 20
        columns = 2
        rows = (len(cells) + 1) // 2
        heights = [max(len(c) for c in cells[r * 2 : r * 2 + 2]) * line_height + 20 for r in range(rows)]
        image = Image.new("RGB", (width * columns, sum(heights)), "white")
        draw = ImageDraw.Draw(image)
        y = 0
        for r in range(rows):
            for c in range(columns):
                if r * 2 + c >= len(cells):
                    continue
                x = c * width + 10
                draw.rectangle([x - 5, y + 2, x + 61 * 8, y + heights[r] - 4], outline="#ccc")
                for i, line in enumerate(cells[r * 2 + c]):
                    draw.text((x, y + 6 + i * line_height), line, font=font, fill="black" if i else "blue")
            y += heights[r]
        path = os.path.join(outdir, f"{folder}-{first + 1}.png")
        image.save(path)
        print(path)


if __name__ == "__main__":
    main(sys.argv)
