#!/usr/bin/env python3
"""Draws one picture of every category, as the generated category files hold them, into one PNG.

    contact_sheet.py [OUT]      (default docs/images/contact-sheet.png)

Each category shows the picture named in CHOSEN when the category has it, otherwise its first picture of 30 rows or
more, otherwise its first picture. The pictures are read back from data/Data/N.txt (GB18030, CR LF) and split at the
separator lines, so the sheet shows what ships. Every character is put at its own column, one for ASCII and two for
a Chinese character, with ImageMagick's convert (no shell): the ASCII in DejaVu Sans Mono, the Chinese in WenQuanYi
Zen Hei. A helper for the documentation, not part of the build.
"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_pictures  # noqa: E402

ASCII_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
WIDE_FONT = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"
POINT_SIZE = 14
CELL_WIDTH = 8  # advance of DejaVu Sans Mono at 14 points as convert draws it (hinted to whole pixels)
LINE_HEIGHT = 17
MARGIN = 16
CAPTION_ROWS = 2
SHEET_WIDTH = 1500  # pixels a row of the sheet may take before the next picture starts a new row

# Title of the picture each category shows, by category number; a missing title falls back to the rule above.
CHOSEN = {
    6: "microscope",
    7: "Chinese knot",
    8: "pagoda",
}


def pictures_of(number):
    """The pictures of the shipped category file N.txt, each as a list of lines."""
    path = os.path.join(make_pictures.ROOT, "data", "Data", f"{number}.txt")
    with open(path, "rb") as f:
        text = f.read().decode("gb18030")
    pictures = []
    for line in text.split("\r\n")[1:]:
        if line == make_pictures.SEPARATOR:
            pictures.append([])
        elif pictures:
            pictures[-1].append(line)
    for lines in pictures:
        while lines and not lines[-1]:
            lines.pop()
    return pictures


def titles_of(folder):
    return [title for title, _lines, _start in make_pictures.read_source(
        os.path.join(make_pictures.HERE, folder, "pictures.txt"))]


def choose(folder, number):
    """(title, lines) of the picture the sheet shows for one category."""
    pictures = pictures_of(number)
    titles = titles_of(folder)
    if len(titles) != len(pictures):
        titles = [f"picture {i + 1}" for i in range(len(pictures))]
    wanted = CHOSEN.get(number)
    for title, lines in zip(titles, pictures):
        if title == wanted:
            return title, lines
    for title, lines in zip(titles, pictures):
        if len(lines) >= 30:
            return title, lines
    return titles[0], pictures[0]


def escaped(text):
    # convert reads "%" and "\" in a text as escapes; "@" at the start would name a file.
    text = text.replace("\\", "\\\\").replace("%", "%%")
    return " " + text if text.startswith("@") else text


def draw_arguments(lines, top):
    """convert arguments that put every run of ASCII and every Chinese character at its column."""
    arguments = []
    for row, line in enumerate(lines):
        y = top + MARGIN + (row + 1) * LINE_HEIGHT - 4
        column = 0
        run, run_start = "", 0
        pieces = []
        for ch in line:
            width = 1 if " " <= ch <= "~" else 2
            if width == 1:
                if not run:
                    run_start = column
                run += ch
            else:
                if run:
                    pieces.append((ASCII_FONT, run_start, run))
                    run = ""
                pieces.append((WIDE_FONT, column, ch))
            column += width
        if run:
            pieces.append((ASCII_FONT, run_start, run))
        for font, start, text in pieces:
            # convert drops leading blanks, so the text starts at its first drawn character.
            drawn = text.lstrip(" ")
            if not drawn:
                continue
            x = MARGIN + (start + len(text) - len(drawn)) * CELL_WIDTH
            text = drawn
            arguments += ["-font", font, "-annotate", f"+{x:.1f}+{y}", escaped(text)]
    return arguments


def render_cell(caption, lines, path):
    """One picture under its caption, into a PNG of its own."""
    columns = max([make_pictures.line_columns(line, caption) for line in lines + [caption]] + [20])
    width = int(2 * MARGIN + (columns + 1) * CELL_WIDTH)
    height = 2 * MARGIN + (len(lines) + CAPTION_ROWS) * LINE_HEIGHT
    arguments = ["convert", "-size", f"{width}x{height}", "xc:white", "-pointsize", str(POINT_SIZE)]
    arguments += ["-fill", "#1a4f8a"] + draw_arguments([caption], 0)
    arguments += ["-fill", "black"] + draw_arguments(lines, CAPTION_ROWS * LINE_HEIGHT)
    arguments += ["-fill", "none", "-stroke", "#cccccc", "-draw", f"rectangle 4,4 {width - 5},{height - 5}", path]
    subprocess.run(arguments, check=True)
    return width


def render_sheet(cells, out):
    """Cells (caption, lines) laid out left to right, a new row when the sheet would grow too wide."""
    with tempfile.TemporaryDirectory() as folder:
        rows, row, row_width = [], [], 0
        for index, (caption, lines) in enumerate(cells):
            path = os.path.join(folder, f"cell{index}.png")
            width = render_cell(caption, lines, path)
            if row and row_width + width > SHEET_WIDTH:
                rows.append(row)
                row, row_width = [], 0
            row.append(path)
            row_width += width
        if row:
            rows.append(row)
        row_paths = []
        for index, paths in enumerate(rows):
            path = os.path.join(folder, f"row{index}.png")
            subprocess.run(["convert", "-background", "white", *paths, "-gravity", "north", "+append", path], check=True)
            row_paths.append(path)
        os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
        subprocess.run(["convert", "-background", "white", *row_paths, "-gravity", "west", "-append", "+repage", out], check=True)


def main(argv):
    out = argv[1] if len(argv) > 1 else os.path.join(make_pictures.ROOT, "docs", "images", "contact-sheet.png")
    cells = []
    for folder, number, caption in make_pictures.CATEGORIES:
        title, lines = choose(folder, number)
        cells.append((f"{caption} ({number}.txt): {title}", lines))
    render_sheet(cells, out)
    print(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
