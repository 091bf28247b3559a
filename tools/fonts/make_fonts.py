#!/usr/bin/env python3
"""Builds the six banner fonts data/Fonts/0yuan.txt .. 5yuan.txt from the drawings in this folder.

alphabet.txt holds the pixel drawing of every printable ASCII character; fontN.txt says how font N draws those
pixels (its style), which letters it has, its case line, and may redraw glyphs of its own. A font of style "text"
draws every glyph itself as rows of characters, each row ended by one '$' that is not part of the glyph, so that
trailing blanks survive editing. Run without arguments to
write the fonts, with --check to fail when a committed font differs from what the drawings give, or with
--show N TEXT to print TEXT in font N.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "data", "Fonts")
GRID_W, GRID_H = 5, 9
MAX_HEIGHT = 15
PUNCTUATION = " !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"
DIGITS = "0123456789"
SMALL = "abcdefghijklmnopqrstuvwxyz"
BIG = SMALL.upper()


def read_drawings(path):
    """Settings ("key: value") and glyph drawings ("== c ==" then pixel rows) of one design file."""
    settings, glyphs, current = {}, {}, None
    with open(path, encoding="ascii") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if line.startswith("#") and current is None or not line.strip() and current is None:
                continue
            if len(line) == 7 and line.startswith("== ") and line.endswith(" =="):
                current = line[3]
                if current in glyphs:
                    sys.exit(f"{path}:{number}: '{current}' drawn twice")
                glyphs[current] = []
                continue
            if current is None:
                key, sep, value = line.partition(":")
                if not sep:
                    sys.exit(f"{path}:{number}: expected 'key: value'")
                settings[key.strip()] = value.strip()
                continue
            if not line.strip():
                current = None
                continue
            if settings.get("style") == "text":
                if not line.endswith("$"):
                    sys.exit(f"{path}:{number}: a row of a text glyph ends with '$'")
                glyphs[current].append(line[:-1])
                if len(glyphs[current]) > MAX_HEIGHT:
                    sys.exit(f"{path}:{number}: '{current}' has more than {MAX_HEIGHT} rows")
                continue
            if len(line) != GRID_W or set(line) - set("#."):
                sys.exit(f"{path}:{number}: a row is {GRID_W} pixels of '#' and '.'")
            glyphs[current].append([c == "#" for c in line])
            if len(glyphs[current]) > GRID_H:
                sys.exit(f"{path}:{number}: '{current}' has more than {GRID_H} rows")
    if settings.get("style") == "text":
        return settings, glyphs
    for rows in glyphs.values():
        rows.extend([[False] * GRID_W for _ in range(GRID_H - len(rows))])
    return settings, glyphs


def ink(grid, y, x):
    return 0 <= y < len(grid) and 0 <= x < len(grid[0]) and grid[y][x]


def draw_block(grid, s):
    return ["".join("##" if p else "  " for p in row) for row in grid]


def draw_shadow(grid, s):
    """Ink twice as wide, and a shadow one row down and one column right wherever the ink leaves paper."""
    h, w = len(grid), len(grid[0]) * 2
    wide = [[grid[y][x // 2] for x in range(w)] for y in range(h)]
    out = []
    for y in range(h + 1):
        row = ""
        for x in range(w + 1):
            if ink(wide, y, x):
                row += "#"
            elif ink(wide, y - 1, x - 1):
                row += ":"
            else:
                row += " "
        out.append(row)
    return out


def draw_slant(grid, s):
    """Pixels as '//' leaning right: every second row from the bottom moves one column to the right."""
    h = len(grid)
    lean = (h - 1) // 2
    out = []
    for y, row in enumerate(grid):
        shift = (h - 1 - y) // 2
        body = "".join("//" if p else "  " for p in row)
        out.append(" " * shift + body + " " * (lean - shift))
    return out


def draw_bubble(grid, s):
    return ["".join("()" if p else "  " for p in row) for row in grid]


def draw_thin(grid, s):
    """Each pixel becomes the stroke that joins it to its neighbours."""
    out = []
    for y, row in enumerate(grid):
        text = ""
        for x, p in enumerate(row):
            if not p:
                text += " "
                continue
            up, down = ink(grid, y - 1, x), ink(grid, y + 1, x)
            left, right = ink(grid, y, x - 1), ink(grid, y, x + 1)
            ur, dl = ink(grid, y - 1, x + 1), ink(grid, y + 1, x - 1)
            ul, dr = ink(grid, y - 1, x - 1), ink(grid, y + 1, x + 1)
            vertical, horizontal = up or down, left or right
            if up and down and horizontal:
                text += "+"
            elif down and horizontal:
                text += "."
            elif up and horizontal:
                text += "'"
            elif vertical:
                text += "|"
            elif horizontal:
                text += "-"
            elif (ur or dl) and (ul or dr):
                text += "X"
            elif ur or dl:
                text += "/"
            elif ul or dr:
                text += "\\"
            else:
                text += "o"
        out.append(text)
    return out


STYLES = {"block": draw_block, "shadow": draw_shadow, "slant": draw_slant, "bubble": draw_bubble,
          "thin": draw_thin}


def font_characters(letters):
    chars = PUNCTUATION + DIGITS
    if letters in ("small", "both"):
        chars += SMALL
    if letters in ("big", "both"):
        chars += BIG
    return chars


def build_font(number, alphabet):
    """The lines of font number (without line ends)."""
    settings, own = read_drawings(os.path.join(HERE, f"font{number}.txt"))
    chars = font_characters(settings["letters"])
    gap = int(settings.get("gap", "1"))
    if settings["style"] == "text":
        drawn = draw_text(number, own, chars, gap)
    else:
        drawn = draw_pixels(alphabet, settings, own, chars, gap)
    return finish_font(number, settings, chars, drawn)


def draw_text(number, own, chars, gap):
    """Glyphs drawn as characters: all padded to the tallest glyph's rows and the widest row, plus the gap."""
    missing = [c for c in chars if c not in own]
    if missing:
        sys.exit(f"font {number}: no drawing for {''.join(missing)!r}")
    height = max(len(own[c]) for c in chars)
    width = max(len(r) for c in chars for r in own[c]) + gap
    return {c: [r.ljust(width) for r in own[c] + [""] * (height - len(own[c]))] for c in chars}


def draw_pixels(alphabet, settings, own, chars, gap):
    style = STYLES[settings["style"]]
    grids = {c: own.get(c, alphabet[c]) for c in chars}
    # Only the pixel rows some glyph of this font uses are kept, so a capitals-only font has no descender rows.
    used = max(y for g in grids.values() for y, row in enumerate(g) if any(row)) + 1
    drawn = {}
    for c in chars:
        rows = style(grids[c][:used], settings)
        width = max(len(r) for r in rows) + gap
        drawn[c] = [r.ljust(width) for r in rows]
    return drawn


def finish_font(number, settings, chars, drawn):
    height = len(next(iter(drawn.values())))
    widths = {len(r) for rows in drawn.values() for r in rows}
    if not 3 <= height <= MAX_HEIGHT:
        sys.exit(f"font {number}: height {height} is outside 3..{MAX_HEIGHT}")
    if len(widths) != 1:
        sys.exit(f"font {number}: glyphs of unequal width {sorted(widths)}")
    lines = ["Marquetrix", f"fontheight={height}", settings["case"]]
    for c in chars:
        lines.append(f"[~{c}]")
        lines.extend(drawn[c])
    # A row holding "[~" could hold the marker of another character and would be taken for its block.
    for c in chars:
        for row in drawn[c]:
            if "[~" in row:
                sys.exit(f"font {number}: a row of '{c}' holds \"[~\" and could hijack a character")
    return lines, drawn, height


def encode(lines):
    return "".join(line + "\r\n" for line in lines).encode("ascii")


def main(argv):
    _, alphabet = read_drawings(os.path.join(HERE, "alphabet.txt"))
    missing = [c for c in PUNCTUATION + DIGITS + SMALL + BIG if c not in alphabet]
    if missing:
        sys.exit(f"alphabet.txt lacks {''.join(missing)!r}")
    if len(argv) >= 2 and argv[0] == "--show":
        _, drawn, height = build_font(int(argv[1]), alphabet)
        text = " ".join(argv[2:])
        for j in range(height):
            print("".join(drawn[c][j] for c in text if c in drawn).rstrip())
        return 0
    check = argv[:1] == ["--check"]
    stale = []
    for number in range(6):
        lines, _, _ = build_font(number, alphabet)
        path = os.path.join(OUT, f"{number}yuan.txt")
        data = encode(lines)
        if check:
            if not os.path.exists(path) or open(path, "rb").read() != data:
                stale.append(path)
            continue
        os.makedirs(OUT, exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    if stale:
        sys.exit("out of date, run tools/fonts/make_fonts.py: " + ", ".join(stale))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
