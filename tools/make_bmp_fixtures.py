#!/usr/bin/env python3
"""Writes the bitmap fixtures of the image-to-HTML tests byte by byte.

good/html/bmp/<variant>.bmp   the same small picture in every bitmap layout the reader must accept, each with
                              <variant>.txt beside it: one line per row from the top, colours as RRGGBB.
bad/html/<fault>.bmp          files that must give a clear error, named after the fault.
good/html/example.bmp         the 2 x 2 picture of the renderer's worked example.

Run: python3 tools/make_bmp_fixtures.py tests/data
"""
import os
import struct
import sys
import zlib

# Five columns (an odd width, so rows need padding) and three rows, top row first.
RED, GREEN, BLUE, WHITE, BLACK = (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255), (0, 0, 0)
PALETTE4 = [RED, GREEN, BLUE, WHITE]
PICTURE4 = [
    [0, 0, 1, 2, 3],
    [3, 3, 3, 0, 1],
    [2, 1, 0, 0, 0],
]
PALETTE2 = [BLACK, WHITE]
PICTURE2 = [
    [0, 1, 0, 1, 1],
    [1, 1, 1, 0, 0],
    [0, 0, 1, 1, 0],
]


def file_header(total, offset):
    return b"BM" + struct.pack("<IHHI", total, 0, 0, offset)


def info_header(width, height, bpp, compression, image_size, colours=0):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, compression, image_size, 2835, 2835, colours, 0)


def palette_bytes(palette, entries):
    out = b""
    for i in range(entries):
        r, g, b = palette[i] if i < len(palette) else (0, 0, 0)
        out += bytes([b, g, r, 0])
    return out


def pad(row):
    return row + b"\0" * ((4 - len(row) % 4) % 4)


def bmp(width, height, bpp, compression, extra, pixel_data, palette=b""):
    offset = 14 + 40 + len(extra) + len(palette)
    return (file_header(offset + len(pixel_data), offset)
            + info_header(width, height, bpp, compression, len(pixel_data), len(palette) // 4)
            + extra + palette + pixel_data)


def rows_bottom_up(picture):
    return list(reversed(picture))


def packed_rows(picture, bpp):
    data = b""
    for row in rows_bottom_up(picture):
        bits = ""
        for index in row:
            bits += format(index, "0%db" % bpp)
        bits += "0" * ((8 - len(bits) % 8) % 8)
        data += pad(bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8)))
    return data


def colour_rows(picture, palette, encode, top_down=False):
    data = b""
    for row in (picture if top_down else rows_bottom_up(picture)):
        data += pad(b"".join(encode(palette[i]) for i in row))
    return data


def runs(row):
    out = []
    for index in row:
        if out and out[-1][1] == index:
            out[-1][0] += 1
        else:
            out.append([1, index])
    return out


def rle8(picture):
    data = b""
    for row in rows_bottom_up(picture):
        for count, index in runs(row):
            data += bytes([count, index])
        data += b"\0\0"
    return data[:-2] + b"\0\1"


def rle4(picture):
    data = b""
    for row in rows_bottom_up(picture):
        for count, index in runs(row):
            data += bytes([count, (index << 4) | index])
        data += b"\0\0"
    return data[:-2] + b"\0\1"


def rgb555(c):
    r, g, b = c
    return struct.pack("<H", ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3))


def rgb565(c):
    r, g, b = c
    return struct.pack("<H", ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3))


def bgr(c):
    return bytes([c[2], c[1], c[0]])


def bgrx(c):
    return bytes([c[2], c[1], c[0], 0])


def xbgr_masked(c):
    # Red in the lowest byte: only the bit-field masks say where the channels are.
    return bytes([c[0], c[1], c[2], 0])


def expected(picture, palette):
    return "".join(" ".join("%02X%02X%02X" % palette[i] for i in row) + "\n" for row in picture)


def png(rows):
    """A truecolour PNG of rows of (r, g, b), top row first."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + b"".join(bytes(c) for c in row) for row in rows)
    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main(root):
    w, h = 5, 3
    good = os.path.join(root, "good", "html", "bmp")
    variants = {
        "pal1": (bmp(w, h, 1, 0, b"", packed_rows(PICTURE2, 1), palette_bytes(PALETTE2, 2)), PICTURE2, PALETTE2),
        "pal4": (bmp(w, h, 4, 0, b"", packed_rows(PICTURE4, 4), palette_bytes(PALETTE4, 16)), PICTURE4, PALETTE4),
        "pal8": (bmp(w, h, 8, 0, b"", packed_rows(PICTURE4, 8), palette_bytes(PALETTE4, 256)), PICTURE4, PALETTE4),
        "rle4": (bmp(w, h, 4, 2, b"", rle4(PICTURE4), palette_bytes(PALETTE4, 16)), PICTURE4, PALETTE4),
        "rle8": (bmp(w, h, 8, 1, b"", rle8(PICTURE4), palette_bytes(PALETTE4, 256)), PICTURE4, PALETTE4),
        "rgb555": (bmp(w, h, 16, 0, b"", colour_rows(PICTURE4, PALETTE4, rgb555)), PICTURE4, PALETTE4),
        "bitfields565": (bmp(w, h, 16, 3, struct.pack("<III", 0xF800, 0x07E0, 0x001F),
                             colour_rows(PICTURE4, PALETTE4, rgb565)), PICTURE4, PALETTE4),
        "rgb24": (bmp(w, h, 24, 0, b"", colour_rows(PICTURE4, PALETTE4, bgr)), PICTURE4, PALETTE4),
        "rgb24_topdown": (bmp(w, -h, 24, 0, b"", colour_rows(PICTURE4, PALETTE4, bgr, top_down=True)),
                          PICTURE4, PALETTE4),
        "rgb32": (bmp(w, h, 32, 0, b"", colour_rows(PICTURE4, PALETTE4, bgrx)), PICTURE4, PALETTE4),
        "bitfields32": (bmp(w, h, 32, 3, struct.pack("<III", 0x000000FF, 0x0000FF00, 0x00FF0000),
                            colour_rows(PICTURE4, PALETTE4, xbgr_masked)), PICTURE4, PALETTE4),
    }
    for name, (data, picture, palette) in variants.items():
        write(os.path.join(good, name + ".bmp"), data)
        write(os.path.join(good, name + ".txt"), expected(picture, palette).encode())

    example = [[(255, 0, 0), (253, 2, 1)], [(254, 3, 3), (0, 128, 255)]]
    write(os.path.join(root, "good", "html", "example.bmp"),
          bmp(2, 2, 24, 0, b"", b"".join(pad(b"".join(bgr(c) for c in row)) for row in reversed(example))))

    write(os.path.join(root, "good", "html", "example.png"), png(example))

    bad = os.path.join(root, "bad", "html")
    whole = variants["rgb24"][0]
    write(os.path.join(bad, "truncated_pixel_rows.bmp"), whole[:14 + 40 + 10])
    write(os.path.join(bad, "absurd_dimensions.bmp"),
          file_header(14 + 40 + 16, 54) + info_header(100000, 100000, 24, 0, 0) + b"\0" * 16)
    # A bit-field bitmap that claims a quarter of a billion rows in 1 KB: refused from its header and the file's size,
    # before a gigabyte of pixels is decoded.
    masks = struct.pack("<III", 0xFF0000, 0xFF00, 0xFF)
    header = file_header(1024, 14 + 40 + 12) + info_header(1, 268435455, 32, 3, 0) + masks
    write(os.path.join(bad, "truncated_bitfield_rows.bmp"), header + b"\0" * (1024 - len(header)))
    # Sizes whose pixel count times four does not fit in 64 bits.
    write(os.path.join(bad, "overflowing_dimensions.bmp"),
          file_header(14 + 40 + 16, 54) + info_header(0x7FFFFFFF, -0x7FFFFFFF, 32, 0, 0) + b"\0" * 16)
    write(os.path.join(bad, "not_an_image.bmp"), b"This is a text file that only has the name of a bitmap.\r\n")
    write(os.path.join(bad, "empty_file.bmp"), b"")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "tests/data")
