#!/usr/bin/env python3
"""Builds the category files data/Data/N.txt from the picture sources in tools/pictures/<category>/pictures.txt.

A source file holds pictures one after another. A line "@@@ title" opens a picture; the lines up to the next such
line are the picture. Lines before the first "@@@" line are notes and are not shipped. Blank lines at the start and
the end of a picture are dropped, trailing blanks of every line are stripped.

The category file gets one heading line, then for every picture the separator line followed by its lines. Every line
ends with CR LF and the bytes are GB18030 (all characters we use lie in GB2312, so older systems show them too); the
heading ends with "encoding=GB18030", which tells the program so without guessing from the bytes.

Each picture must fit 79 columns by 60 rows, where a Chinese character takes two columns. The script stops with a
message naming the picture and the line when a picture breaks a rule, and writes nothing in that case.

    make_pictures.py            writes data/Data/N.txt
    make_pictures.py --check    writes nothing; fails when a category file differs from what would be written
"""

import os
import re
import sys
import unicodedata

SEPARATOR = "/**********/**********/**********/"
MAX_COLUMNS = 79
MAX_ROWS = 60
MIN_PICTURES = 50

# Source folder, category number and caption, in the order of the group bar.
CATEGORIES = [
    ("people", 1, "人物"),
    ("animals", 2, "动物"),
    ("cartoons", 4, "卡通"),
    ("love", 3, "示爱"),
    ("tools", 6, "工具"),
    ("symbols", 7, "象征"),
    ("others", 8, "其他"),
]

HEADER = re.compile(r"^@@@ (.+)$")
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))


class PictureError(Exception):
    pass


def char_columns(ch, where):
    """Display columns of one character: printable ASCII takes one, a wide (Chinese) character two."""
    if " " <= ch <= "~":
        return 1
    if unicodedata.east_asian_width(ch) in ("W", "F"):
        try:
            ch.encode("gb2312")
        except UnicodeEncodeError:
            raise PictureError(f"{where}: {ch!r} (U+{ord(ch):04X}) is not in GB2312")
        return 2
    if ch == "\t":
        raise PictureError(f"{where}: tab character, use blanks")
    raise PictureError(f"{where}: {ch!r} (U+{ord(ch):04X}) has no fixed width; use ASCII or Chinese characters")


def line_columns(line, where):
    return sum(char_columns(ch, where) for ch in line)


def read_source(path):
    """The pictures of one source file as a list of (title, lines, line number of the title)."""
    with open(path, "rb") as f:
        raw = f.read()
    if raw.startswith(b"\xef\xbb\xbf"):
        raise PictureError(f"{path}: starts with a byte-order mark")
    text = raw.decode("utf-8")
    pictures = []
    current = None
    for number, line in enumerate(text.split("\n"), start=1):
        line = line.rstrip("\r").rstrip(" ")
        match = HEADER.match(line)
        if match:
            current = (match.group(1).strip(), [], number)
            pictures.append(current)
        elif current is not None:
            current[1].append((number, line))
    result = []
    for title, numbered, start in pictures:
        while numbered and numbered[0][1] == "":
            numbered.pop(0)
        while numbered and numbered[-1][1] == "":
            numbered.pop()
        result.append((title, numbered, start))
    return result


def check_picture(path, title, numbered, start):
    where = f"{path}:{start} ({title})"
    if not numbered:
        raise PictureError(f"{where}: empty picture")
    if len(numbered) > MAX_ROWS:
        raise PictureError(f"{where}: {len(numbered)} rows, at most {MAX_ROWS}")
    for number, line in numbered:
        line_where = f"{path}:{number} ({title})"
        if line == SEPARATOR:
            raise PictureError(f"{line_where}: a line equal to the separator")
        if "\x1a" in line:
            raise PictureError(f"{line_where}: byte 26")
        columns = line_columns(line, line_where)
        if columns > MAX_COLUMNS:
            raise PictureError(f"{line_where}: {columns} columns, at most {MAX_COLUMNS}")


def build_category(folder, number, caption):
    path = os.path.join(HERE, folder, "pictures.txt")
    pictures = read_source(path)
    if len(pictures) < MIN_PICTURES:
        raise PictureError(f"{path}: {len(pictures)} pictures, at least {MIN_PICTURES}")
    for title, numbered, start in pictures:
        check_picture(path, title, numbered, start)
    source = f"tools/pictures/{folder}/pictures.txt"
    lines = [f"Marquetrix {caption}: {len(pictures)} pictures, made by tools/pictures/make_pictures.py from {source} encoding=GB18030"]
    for _title, numbered, _start in pictures:
        lines.append(SEPARATOR)
        lines.extend(line for _number, line in numbered)
    data = "".join(line + "\r\n" for line in lines).encode("gb18030")
    return os.path.join(ROOT, "data", "Data", f"{number}.txt"), data, len(pictures)


def main(argv):
    check_only = "--check" in argv[1:]
    try:
        built = [build_category(*category) for category in CATEGORIES]
    except (PictureError, UnicodeDecodeError, OSError) as error:
        print(f"make_pictures: {error}", file=sys.stderr)
        return 1
    status = 0
    for target, data, count in built:
        name = os.path.relpath(target, ROOT)
        if check_only:
            try:
                with open(target, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                print(f"make_pictures: {name} is out of date; run tools/pictures/make_pictures.py", file=sys.stderr)
                status = 1
            continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(data)
        print(f"{name}: {count} pictures")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
