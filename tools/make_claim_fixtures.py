#!/usr/bin/env python3
"""Writes the pictures of tests/data/bad/html whose headers claim far more pixels than their few bytes hold.

Each one once made the converter fill a gigabyte with pixels the file never had. Run from the source folder:
    python3 tools/make_claim_fixtures.py [tests/data]
"""
import os
import struct
import sys


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def bitmap(info, palette, pixels, size=1024):
    offset = 14 + len(info) + len(palette)
    head = b"BM" + struct.pack("<IHHI", size, 0, 0, offset) + info + palette
    data = head + pixels
    return data + b"\0" * max(0, size - len(data))


def info40(width, height, bpp, compression, colours=0):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, compression, 0, 2835, 2835, colours, 0)


def info124(width, height, bpp, compression):
    # The V5 header: the 40 bytes, four masks, the colour space, its end points and gamma, intent, profile.
    return (struct.pack("<IiiHHIIiiII", 124, width, height, 1, bpp, compression, 0, 2835, 2835, 0, 0)
            + struct.pack("<IIII", 0xF800, 0x07E0, 0x001F, 0) + b"sRGB" + b"\0" * 36 + b"\0" * 12
            + struct.pack("<IIII", 4, 0, 0, 0))


def jpeg(width, height, blocks):
    """A grey baseline JPEG whose blocks are each coded in two bits; the data stops after `blocks` of them."""
    def segment(marker, body):
        return bytes([0xFF, marker]) + struct.pack(">H", len(body) + 2) + body

    quant = segment(0xDB, b"\x00" + bytes([1] * 64))
    frame = segment(0xC0, struct.pack(">BHHB", 8, height, width, 1) + b"\x01\x11\x00")
    # One code of one bit in each table: the DC difference 0 and the end of block.
    dc = segment(0xC4, b"\x00" + bytes([1] + [0] * 15) + b"\x00")
    ac = segment(0xC4, b"\x10" + bytes([1] + [0] * 15) + b"\x00")
    scan = segment(0xDA, b"\x01\x01\x00\x00\x3F\x00")
    return b"\xFF\xD8" + quant + frame + dc + ac + scan + b"\x00" * (blocks // 4) + b"\xFF\xD9"


def gif(width, height):
    """A GIF of a two-colour palette whose one picture holds a clear code and the end code only."""
    screen = b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80, 0, 0) + b"\0\0\0\xFF\xFF\xFF"
    descriptor = b"," + struct.pack("<HHHHB", 0, 0, width, height, 0)
    # Minimum code size 2: clear is 4, end is 5, three bits each.
    data = b"\x02" + b"\x01" + bytes([0x04 | 0x05 << 3]) + b"\x00"
    return screen + descriptor + data + b";"


def main(root):
    bad = os.path.join(root, "bad", "html")
    rows = -268435455
    masks565 = struct.pack("<III", 0xF800, 0x07E0, 0x001F)
    masks32 = struct.pack("<III", 0xFF0000, 0xFF00, 0xFF)
    write(os.path.join(bad, "topdown_bitfield16_huge_rows.bmp"), bitmap(info40(1, rows, 16, 3), masks565, b""))
    write(os.path.join(bad, "topdown_bitfield32_huge_rows.bmp"), bitmap(info40(1, rows, 32, 3), masks32, b""))
    write(os.path.join(bad, "topdown_v5_bitfield_huge_rows.bmp"), bitmap(info124(1, rows, 16, 3), b"", b""))
    # Eight-bit runs: one run of 255 pixels, then the end of the picture.
    palette = b"".join(bytes([i, i, i, 0]) for i in range(256))
    write(os.path.join(bad, "rle8_claims_16000x16000.bmp"),
          bitmap(info40(16000, 16000, 8, 1, 256), palette, b"\xFF\x01\x00\x01", size=14 + 40 + 1024 + 4))
    write(os.path.join(bad, "jpeg_claims_16000x16000.jpg"), jpeg(16000, 16000, 7000))
    write(os.path.join(bad, "gif_claims_16000x16000.gif"), gif(16000, 16000))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "tests/data")
