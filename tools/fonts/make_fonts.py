#!/usr/bin/env python3
"""Builds the six banner fonts data/Fonts/0yuan.txt .. 5yuan.txt from the drawings in this folder.

fontN.txt draws every glyph of font N by hand: its settings ("key: value": its style, which is "text", which letters
it has, its case line, the gap after each glyph), then one block per character, a title line "== c ==" followed by the glyph's rows of
characters, each row ended by one '$' that is not part of the glyph, so that trailing blanks survive editing. Run
without arguments to write the fonts, with --check to fail when a committed font differs from what the drawings
give, or with --show N TEXT to print TEXT in font N.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "data", "Fonts")
MAX_HEIGHT = 15
# Glyphs are at most this wide, spacing included, so that sixteen characters fit in 128 columns.
MAX_WIDTH = 8
PUNCTUATION = " !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"
DIGITS = "0123456789"
SMALL = "abcdefghijklmnopqrstuvwxyz"
BIG = SMALL.upper()


def read_drawings(path):
    """Settings ("key: value") and glyph drawings ("== c ==" then rows ended by '$') of one design file."""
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
            if not line.endswith("$"):
                sys.exit(f"{path}:{number}: a row of a glyph ends with '$'")
            glyphs[current].append(line[:-1])
            if len(glyphs[current]) > MAX_HEIGHT:
                sys.exit(f"{path}:{number}: '{current}' has more than {MAX_HEIGHT} rows")
    return settings, glyphs


def font_characters(letters):
    chars = PUNCTUATION + DIGITS
    if letters in ("small", "both"):
        chars += SMALL
    if letters in ("big", "both"):
        chars += BIG
    return chars


def build_font(number):
    """The lines of font number (without line ends), its glyphs and its height."""
    settings, own = read_drawings(os.path.join(HERE, f"font{number}.txt"))
    if settings.get("style") != "text":
        sys.exit(f"font {number}: style is not 'text'; every font draws its glyphs as characters")
    chars = font_characters(settings["letters"])
    gap = int(settings.get("gap", "1"))
    return finish_font(number, settings, chars, draw_text(number, own, chars, gap))


def draw_text(number, own, chars, gap):
    """Glyphs drawn as characters: all padded to the tallest glyph's rows and the widest row, plus the gap."""
    missing = [c for c in chars if c not in own]
    if missing:
        sys.exit(f"font {number}: no drawing for {''.join(missing)!r}")
    height = max(len(own[c]) for c in chars)
    width = max(len(r) for c in chars for r in own[c]) + gap
    return {c: [r.ljust(width) for r in own[c] + [""] * (height - len(own[c]))] for c in chars}


def finish_font(number, settings, chars, drawn):
    height = len(next(iter(drawn.values())))
    widths = {len(r) for rows in drawn.values() for r in rows}
    if not 3 <= height <= MAX_HEIGHT:
        sys.exit(f"font {number}: height {height} is outside 3..{MAX_HEIGHT}")
    if len(widths) != 1:
        sys.exit(f"font {number}: glyphs of unequal width {sorted(widths)}")
    if max(widths) > MAX_WIDTH:
        sys.exit(f"font {number}: glyphs {max(widths)} columns wide, more than {MAX_WIDTH}")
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
    if len(argv) >= 2 and argv[0] == "--show":
        _, drawn, height = build_font(int(argv[1]))
        text = " ".join(argv[2:])
        for j in range(height):
            print("".join(drawn[c][j] for c in text if c in drawn).rstrip())
        return 0
    check = argv[:1] == ["--check"]
    stale = []
    for number in range(6):
        lines, _, _ = build_font(number)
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
