#!/usr/bin/env python3
"""Draws terminal text with 24-bit colour escapes (as `tmux capture-pane -e -p` gives it) into a PNG, one cell of a
monospaced font per character, through ImageMagick.

Run: python3 tools/screenshots/render_ansi.py CAPTURE.txt OUT.png
"""
import os
import re
import subprocess
import sys
import tempfile

CELL_W, CELL_H, POINTS = 7, 13, 11
DEFAULT_FG, DEFAULT_BG = (204, 204, 204), (0, 0, 0)
ESCAPE = re.compile(r"\x1b\[([0-9;]*)m")
# The 16 colours as a VGA-like terminal draws them (the ones text art is fitted to), then the 256-colour cube and
# grey ramp.
BASIC = [(0x00, 0x00, 0x00), (0xAA, 0x00, 0x00), (0x00, 0xAA, 0x00), (0xAA, 0x55, 0x00), (0x00, 0x00, 0xAA),
         (0xAA, 0x00, 0xAA), (0x00, 0xAA, 0xAA), (0xAA, 0xAA, 0xAA), (0x55, 0x55, 0x55), (0xFF, 0x55, 0x55),
         (0x55, 0xFF, 0x55), (0xFF, 0xFF, 0x55), (0x55, 0x55, 0xFF), (0xFF, 0x55, 0xFF), (0x55, 0xFF, 0xFF),
         (0xFF, 0xFF, 0xFF)]
LEVELS = [0, 95, 135, 175, 215, 255]
INDEXED = BASIC + [(LEVELS[i // 36], LEVELS[i // 6 % 6], LEVELS[i % 6]) for i in range(216)] + \
    [(8 + 10 * i,) * 3 for i in range(24)]


def cells(text):
    """Yields (row, column, character, foreground, background) for every character."""
    fg, bg = DEFAULT_FG, DEFAULT_BG
    for row, line in enumerate(text.split("\n")):
        column = 0
        at = 0
        for match in list(ESCAPE.finditer(line)) + [None]:
            end = match.start() if match else len(line)
            for ch in line[at:end]:
                yield row, column, ch, fg, bg
                column += 1
            if not match:
                break
            at = match.end()
            params = [int(p) if p else 0 for p in match.group(1).split(";")]
            i = 0
            while i < len(params):
                p = params[i]
                if p == 0:
                    fg, bg = DEFAULT_FG, DEFAULT_BG
                elif p in (38, 48) and i + 4 < len(params) and params[i + 1] == 2:
                    colour = tuple(params[i + 2:i + 5])
                    fg, bg = (colour, bg) if p == 38 else (fg, colour)
                    i += 4
                elif p in (38, 48) and i + 2 < len(params) and params[i + 1] == 5:
                    colour = INDEXED[params[i + 2] % 256]
                    fg, bg = (colour, bg) if p == 38 else (fg, colour)
                    i += 2
                elif 30 <= p <= 37 or 90 <= p <= 97:
                    fg = BASIC[p % 10 + (8 if p >= 90 else 0)]
                elif 40 <= p <= 47 or 100 <= p <= 107:
                    bg = BASIC[p % 10 + (8 if p >= 100 else 0)]
                elif p == 39:
                    fg = DEFAULT_FG
                elif p == 49:
                    bg = DEFAULT_BG
                i += 1


def main(capture, out):
    text = open(capture, encoding="utf-8", errors="replace").read().rstrip("\n")
    drawn = list(cells(text))
    rows = max((c[0] for c in drawn), default=0) + 1
    columns = max((c[1] for c in drawn), default=0) + 1
    width, height = columns * CELL_W, rows * CELL_H
    mvg = ["viewbox 0 0 %d %d" % (width, height), "fill black rectangle 0,0 %d,%d" % (width, height),
           "font DejaVu-Sans-Mono", "font-size %d" % POINTS]
    for row, column, ch, fg, bg in drawn:
        x, y = column * CELL_W, row * CELL_H
        mvg.append("fill rgb(%d,%d,%d) rectangle %d,%d %d,%d" % (bg + (x, y, x + CELL_W - 1, y + CELL_H - 1)))
        if ch.strip():
            safe = ch.replace("\\", "\\\\").replace("'", "\\'")
            mvg.append("fill rgb(%d,%d,%d) text %d,%d '%s'" % (fg + (x, y + CELL_H - 3, safe)))
    with tempfile.NamedTemporaryFile("w", suffix=".mvg", delete=False) as f:
        f.write("\n".join(mvg) + "\n")
        script = f.name
    subprocess.run(["convert", "mvg:" + script, "-depth", "8", out], check=True)
    os.remove(script)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
