#!/usr/bin/env python3
"""Writes the PNG and GIF fixtures of the image-to-HTML tests.

good/html/png/<kind>.png      small pictures of the PNG kinds the converter must read (palette with a transparent
                              index, 2-bit grey, 16-bit, alpha), and strips of 1 x 100000 and 100000 x 1 pixels.
good/html/animated.gif        two frames: red, then blue (only the first counts).
bad/html/<fault>.png          files that must give a clear error, named after the fault.

The PNGs are written chunk by chunk here; the GIF by ImageMagick's convert.
Run: python3 tools/make_png_fixtures.py tests/data
"""
import os
import struct
import subprocess
import sys
import zlib


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, depth, colour_type, rows, extra=b""):
    """rows: the filtered-free bytes of each row (filter type 0 is added here)."""
    header = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0)
    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filtered(rows, bpp):
    """Row y filtered with filter type y % 5 (none, sub, up, average, Paeth), each type byte in front."""
    out = []
    prior = bytes(len(rows[0]))
    for y, row in enumerate(rows):
        kind = y % 5
        line = bytearray([kind])
        for i, x in enumerate(row):
            a = row[i - bpp] if i >= bpp else 0
            b = prior[i]
            c = prior[i - bpp] if i >= bpp else 0
            predictor = [0, a, b, (a + b) // 2, paeth(a, b, c)][kind]
            line.append((x - predictor) % 256)
        out.append(bytes(line))
        prior = row
    return out


def png_filtered(width, height, colour_type, rows, bpp):
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    raw = b"".join(filtered(rows, bpp))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main(top):
    good = os.path.join(top, "good", "html")
    bad = os.path.join(top, "bad", "html")

    # 3 x 2, palette red, green, blue; blue (index 2) is fully transparent, green half.
    palette = chunk(b"PLTE", bytes([255, 0, 0, 0, 255, 0, 0, 0, 255])) + chunk(b"tRNS", bytes([255, 128, 0]))
    write(os.path.join(good, "png", "palette_transparent_index.png"),
          png(3, 2, 8, 3, [bytes([0, 1, 2]), bytes([2, 2, 0])], palette))

    # 4 x 1 grey in 2 bits: 0, 1, 2, 3 give 0, 85, 170, 255.
    write(os.path.join(good, "png", "grey2.png"), png(4, 1, 2, 0, [bytes([0b00011011])]))

    # 2 x 1 RGB in 16 bits: (0x1234, 0x7F7F, 0xFFFF) and (0x0000, 0xFEFE, 0x0101), which give (18, 127, 255) and
    # (0, 254, 1) in 8 bits whether the low byte is rounded or cut off.
    write(os.path.join(good, "png", "sixteen_bit.png"),
          png(2, 1, 16, 2, [struct.pack(">6H", 0x1234, 0x7F7F, 0xFFFF, 0x0000, 0xFEFE, 0x0101)]))

    # The same 16-bit picture with colour chunks the image libraries warn about (an sRGB chunk of the wrong length, an
    # ICC profile that is no profile): readable, and the warnings are for developers only.
    warned = chunk(b"sRGB", b"\0\0") + chunk(b"iCCP", b"bad\0\0" + zlib.compress(b"x" * 200))
    write(os.path.join(good, "png", "sixteen_bit_damaged_colour_chunks.png"),
          png(2, 1, 16, 2, [struct.pack(">6H", 0x1234, 0x7F7F, 0xFFFF, 0x0000, 0xFEFE, 0x0101)], warned))

    # 2 x 1 RGBA: opaque red, and green with alpha 0 (a hidden colour that must never show).
    write(os.path.join(good, "png", "rgba.png"), png(2, 1, 8, 6, [bytes([255, 0, 0, 255, 0, 252, 0, 0])]))

    # 7 x 10 in RGB and in RGBA, each row with another of the five filters (twice over), the colours as RRGGBB or
    # AARRGGBB text beside them.
    for name, colour_type, bpp in (("filters_rgb", 2, 3), ("filters_rgba", 6, 4)):
        rows, text = [], []
        for y in range(10):
            row, words = bytearray(), []
            for x in range(7):
                pixel = [(x * 37 + y * 91) % 256, (x * x * 13 + y * 7) % 256, (255 - x * 29 - y * 17) % 256,
                         (x * 61 + y * 23 + 5) % 256][:bpp]
                row += bytes(pixel)
                words.append("".join("%02X" % v for v in (pixel[3:] + pixel[:3])))
            rows.append(bytes(row))
            text.append(" ".join(words))
        write(os.path.join(good, "png", name + ".png"), png_filtered(7, 10, colour_type, rows, bpp))
        write(os.path.join(good, "png", name + ".txt"), ("\n".join(text) + "\n").encode())

    # Strips: grey 8 bits, a ramp that repeats every 256 pixels.
    write(os.path.join(good, "png", "strip_100000x1.png"), png(100000, 1, 8, 0, [bytes(i % 256 for i in range(100000))]))
    write(os.path.join(good, "png", "strip_1x100000.png"), png(1, 100000, 8, 0, [bytes([i % 256]) for i in range(100000)]))

    # A header of 65000 x 65000 pixels in a file of a few hundred bytes.
    whole = png(65000, 65000, 8, 2, [bytes(30)])
    write(os.path.join(bad, "huge_dimensions_short_file.png"), whole[:33] + chunk(b"IDAT", zlib.compress(bytes(300))))

    # A 64 x 64 picture whose compressed rows stop half-way.
    full = png(64, 64, 8, 2, [bytes((x * 7 + y * 3) % 256 for x in range(192)) for y in range(64)])
    idat = full.index(b"IDAT") - 4
    length = struct.unpack(">I", full[idat:idat + 4])[0]
    cut = full[idat + 8:idat + 8 + length // 2]
    write(os.path.join(bad, "truncated_png_rows.png"), full[:idat] + chunk(b"IDAT", cut) + chunk(b"IEND", b""))

    subprocess.run(["convert", "-delay", "10", "-size", "4x2", "xc:#FF0000", "xc:#0000FF", "-loop", "0",
                    os.path.join(good, "animated.gif")], check=True)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "tests/data")
