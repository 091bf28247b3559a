#!/usr/bin/env python3
"""Writes the JPEG, GIF, WebP and odd bitmap fixtures of the picture tests, byte by byte, and the large pictures of the
memory test.

good/html/jpeg/<kind>.jpg    small JPEGs of flat 8 x 8 blocks (baseline, progressive, 4:2:0, CMYK, turned by Exif
                             data), each with the pixels it holds as RRGGBB text beside it where they are exact
good/html/gif/<kind>.gif     small GIFs (plain, interlaced, transparent, a frame inside a larger screen), pixels as
                             AARRGGBB text beside them
good/html/png/interlaced*.png, good/html/bmp/core_header.bmp   the kinds the row readers took to the image reader
bad/html/<fault>.<kind>      pictures whose headers lie or whose data is damaged, named after the fault
tests/fuzz/corpus/<target>/  small files of every kind we read, Exif blocks included, as the fuzzers' seeds

Run from the source folder:
    python3 tools/make_picture_fixtures.py [tests/data]
    python3 tools/make_picture_fixtures.py --large FOLDER   (the memory test's pictures, a few MB in all)
"""
import os
import struct
import sys
import zlib


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


# ---------------------------------------------------------------------------------------------------------------- JPEG

class Bits:
    """Bits written from the most significant end, with the 0xFF byte stuffing of entropy-coded data."""

    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.count = 0

    def put(self, value, length):
        for i in range(length - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.count += 1
            if self.count == 8:
                self.out.append(self.acc)
                if self.acc == 0xFF:
                    self.out.append(0)
                self.acc = 0
                self.count = 0

    def finish(self):
        while self.count:
            self.put(1, 1)
        return bytes(self.out)


def huffman_codes(bits, values):
    """The canonical codes of a table given as counts per length 1..16 and its symbols."""
    codes = {}
    code = 0
    k = 0
    for length in range(1, 17):
        for _ in range(bits[length - 1]):
            codes[values[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


# The DC table of the standard's example (categories 0 to 11); an AC table of the end-of-block runs alone, 4 bits each.
DC_BITS = [0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0]
DC_VALUES = list(range(12))
AC_BITS = [0, 0, 0, 15] + [0] * 12
AC_VALUES = [r << 4 for r in range(15)]
DC_CODES = huffman_codes(DC_BITS, DC_VALUES)
AC_CODES = huffman_codes(AC_BITS, AC_VALUES)


def segment(marker, body):
    return bytes([0xFF, marker]) + struct.pack(">H", len(body) + 2) + body


def put_dc(bits, diff):
    magnitude = abs(diff)
    category = magnitude.bit_length()
    code, length = DC_CODES[category]
    bits.put(code, length)
    if category:
        bits.put(diff if diff > 0 else diff + (1 << category) - 1, category)


def put_eob_run(bits, run):
    """A run of empty blocks in a progressive AC scan, split into runs the codes can say (at most 32767)."""
    while run > 0:
        part = min(run, 32767)
        r = part.bit_length() - 1
        code, length = AC_CODES[r << 4]
        bits.put(code, length)
        if r:
            bits.put(part - (1 << r), r)
        run -= part


def jpeg(width, height, components, level, progressive=False, extra=b""):
    """A JPEG of flat 8 x 8 blocks: components is a list of (id, h, v); level(c, bx, by) is the 0-255 level of block
    (bx, by) of component c. Every block holds its DC coefficient only (all quantisers 1), so it decodes to exactly
    its level."""
    hmax = max(h for _, h, _ in components)
    vmax = max(v for _, _, v in components)
    mcus_x = -(-width // (8 * hmax))
    mcus_y = -(-height // (8 * vmax))
    quant = segment(0xDB, b"\x00" + bytes([1] * 64))
    frame = struct.pack(">BHHB", 8, height, width, len(components))
    for cid, h, v in components:
        frame += bytes([cid, h << 4 | v, 0])
    tables = segment(0xC4, b"\x00" + bytes(DC_BITS) + bytes(DC_VALUES)) + segment(
        0xC4, b"\x10" + bytes(AC_BITS) + bytes(AC_VALUES))
    out = b"\xFF\xD8" + extra + quant + segment(0xC2 if progressive else 0xC0, frame) + tables

    def dc(c, bx, by):
        return (level(c, bx, by) - 128) * 8

    # The first scan: every component's DC, interleaved (or the one component alone, block by block).
    header = bytes([len(components)]) + b"".join(bytes([cid, 0x00]) for cid, _, _ in components)
    bits = Bits()
    last = [0] * len(components)
    if len(components) == 1:
        for by in range(-(-height // 8)):
            for bx in range(-(-width // 8)):
                value = dc(0, bx, by)
                put_dc(bits, value - last[0])
                last[0] = value
                if not progressive:
                    bits.put(*AC_CODES[0x00])
    else:
        for my in range(mcus_y):
            for mx in range(mcus_x):
                for c, (_, h, v) in enumerate(components):
                    for y in range(v):
                        for x in range(h):
                            value = dc(c, mx * h + x, my * v + y)
                            put_dc(bits, value - last[c])
                            last[c] = value
                            if not progressive:
                                bits.put(*AC_CODES[0x00])
    spectrum = b"\x00\x00\x00" if progressive else b"\x00\x3F\x00"
    out += segment(0xDA, header + spectrum) + bits.finish()
    if progressive:
        # Then each component's AC coefficients, all zero: runs of empty blocks.
        for c, (cid, h, v) in enumerate(components):
            blocks_x = -(-(-(-width * h // hmax)) // 8)
            blocks_y = -(-(-(-height * v // vmax)) // 8)
            bits = Bits()
            put_eob_run(bits, blocks_x * blocks_y)
            out += segment(0xDA, bytes([1, cid, 0x00, 1, 63, 0])) + bits.finish()
    return out + b"\xFF\xD9"


def grey_jpeg(width, height, level, progressive=False, extra=b""):
    return jpeg(width, height, [(1, 1, 1)], lambda c, bx, by: level(bx, by), progressive, extra)


def ycbcr(r, g, b):
    y = 0.299 * r + 0.587 * g + 0.114 * b
    return (round(y), round(128 + (b - y) / 1.772), round(128 + (r - y) / 1.402))


def colour_jpeg(width, height, colour, sampling=(1, 1), progressive=False, extra=b""):
    """colour(bx, by) is the RGB of the luminance block (bx, by); chroma takes the block at its top left."""
    h, v = sampling
    components = [(1, h, v), (2, 1, 1), (3, 1, 1)]

    def level(c, bx, by):
        if c == 0:
            return ycbcr(*colour(bx, by))[0]
        return ycbcr(*colour(bx * h, by * v))[c]

    return jpeg(width, height, components, level, progressive, extra)


def exif(order, magic, ifd_offset, entries, count=None):
    """An APP1 Exif segment: the TIFF header in the byte order "II" or "MM", the magic number (42) and the offset of
    the first IFD, then IFD entries (tag, type, count, value) at offset 8; count, when given, is the number of entries
    the IFD claims."""
    fmt = "<" if order == b"II" else ">"
    tiff = order + struct.pack(fmt + "HI", magic, ifd_offset)
    ifd = struct.pack(fmt + "H", len(entries) if count is None else count)
    for tag, kind, count, value in entries:
        if kind == 3:
            ifd += struct.pack(fmt + "HHIHH", tag, kind, count, value, 0)
        else:
            ifd += struct.pack(fmt + "HHII", tag, kind, count, value)
    ifd += struct.pack(fmt + "I", 0)
    return segment(0xE1, b"Exif\0\0" + tiff + ifd)


def orientation(value, order=b"MM"):
    return exif(order, 42, 8, [(0x0112, 3, 1, value)])


def adobe(transform):
    return segment(0xEE, b"Adobe" + struct.pack(">HHHB", 100, 0, 0, transform))


# ----------------------------------------------------------------------------------------------------------------- GIF

class LsbBits:
    """Bits written from the least significant end, as GIF's LZW codes are."""

    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.count = 0

    def put(self, value, length):
        self.acc |= value << self.count
        self.count += length
        while self.count >= 8:
            self.out.append(self.acc & 0xFF)
            self.acc >>= 8
            self.count -= 8

    def finish(self):
        if self.count:
            self.out.append(self.acc & 0xFF)
        return bytes(self.out)


class LzwWriter:
    """Writes codes with the width a decoder reads them at, following the decoder's table as it grows."""

    def __init__(self, min_size):
        self.min_size = min_size
        self.clear = 1 << min_size
        self.end = self.clear + 1
        self.bits = LsbBits()
        self.reset()

    def reset(self):
        self.next = self.end + 1
        self.width = self.min_size + 1
        self.first = True

    def code(self, value):
        self.bits.put(value, self.width)
        if value == self.clear:
            self.reset()
            return
        # The decoder adds an entry for every code but the first after a clear.
        if not self.first and self.next < 4096:
            self.next += 1
            if self.next == 1 << self.width and self.width < 12:
                self.width += 1
        self.first = False

    def finish(self):
        self.bits.put(self.end, self.width)
        return self.bits.finish()


def lzw(indices, min_size):
    """The LZW code stream of a list of palette indices, the table cleared before it would overflow."""
    w = LzwWriter(min_size)
    w.code(w.clear)
    table = {}
    next_code = w.end + 1
    prefix = None
    for index in indices:
        if prefix is None:
            prefix = index
            continue
        key = (prefix, index)
        if key in table:
            prefix = table[key]
            continue
        w.code(prefix)
        if next_code < 4095:
            table[key] = next_code
            next_code += 1
        else:
            w.code(w.clear)
            table = {}
            next_code = w.end + 1
        prefix = index
    if prefix is not None:
        w.code(prefix)
    return w.finish()


def lzw_runs(runs, min_size):
    """The code stream of long runs of one index each, without a table of strings: each run starts after a clear with
    its index alone and grows one pixel a code (the code just being defined), then repeats its longest string."""
    w = LzwWriter(min_size)
    for index, count in runs:
        w.code(w.clear)
        by_length = {1: index}
        w.code(index)
        length = 1
        left = count - 1
        while left > 0:
            if w.next < 4096 and left >= length + 1:
                by_length[length + 1] = w.next
                w.code(w.next)
                length += 1
                left -= length
                continue
            take = min(left, max(by_length))
            if w.next < 4096:
                by_length[length + 1] = w.next
            w.code(by_length[take])
            length = take
            left -= take
    return w.finish()


def sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        part = data[i:i + 255]
        out.append(len(part))
        out += part
    return bytes(out) + b"\x00"


def palette_bytes(colours, size_bits):
    entries = 1 << (size_bits + 1)
    flat = b"".join(bytes(c) for c in colours)
    return flat + b"\0" * (3 * entries - len(flat))


def interlaced_order(height):
    return ([y for y in range(0, height, 8)] + [y for y in range(4, height, 8)] + [y for y in range(2, height, 4)] +
            [y for y in range(1, height, 2)])


def gif(width, height, frames, colours, background=0, min_size=None, data=None):
    """frames: dicts of left, top, w, h, rows (lists of indices), and optionally interlaced, transparent, colours
    (a local palette), min_size, data (the code stream as it stands)."""
    size_bits = max(1, (len(colours) - 1).bit_length()) - 1
    out = b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80 | 0x70 | size_bits, background, 0)
    out += palette_bytes(colours, size_bits)
    for frame in frames:
        if "transparent" in frame:
            out += b"\x21\xF9\x04" + struct.pack("<BHB", 1, 10, frame["transparent"]) + b"\x00"
        flags = 0x40 if frame.get("interlaced") else 0
        local = frame.get("colours")
        table = b""
        bits = size_bits
        if local:
            bits = max(1, (len(local) - 1).bit_length()) - 1
            flags |= 0x80 | bits
            table = palette_bytes(local, bits)
        out += b"," + struct.pack("<HHHHB", frame["left"], frame["top"], frame["w"], frame["h"], flags) + table
        code_size = frame.get("min_size", max(2, bits + 1))
        stream = frame.get("data")
        if stream is None:
            order = interlaced_order(frame["h"]) if frame.get("interlaced") else range(frame["h"])
            stream = lzw([i for y in order for i in frame["rows"][y]], code_size)
        out += bytes([code_size]) + sub_blocks(stream)
    return out + b";"


def argb(colour, alpha=255):
    """A pixel as AARRGGBB text; a transparent one is 00000000, whatever colour it hides."""
    return "%02X%02X%02X%02X" % ((alpha,) + tuple(colour)) if alpha else "00000000"


# ----------------------------------------------------------------------------------------------------------------- PNG

def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def png(width, height, depth, colour_type, pixel_bytes, interlaced=False):
    """pixel_bytes(x, y): the bytes of one pixel (whole bytes per pixel only)."""
    header = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 1 if interlaced else 0)
    raw = bytearray()
    passes = ADAM7 if interlaced else [(0, 0, 1, 1)]
    for x0, y0, dx, dy in passes:
        if x0 >= width:
            continue
        for y in range(y0, height, dy):
            raw.append(0)
            for x in range(x0, width, dx):
                raw += pixel_bytes(x, y)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(
        b"IEND", b"")


# ---------------------------------------------------------------------------------------------------------------- WebP

def webp_lossless(width, height, riff_size=None):
    """A WebP in the lossless kind whose one picture is coded without a single pixel's data: enough for its header,
    which is what the lying fixtures need."""
    # The signature byte, then 14 bits each of width - 1 and height - 1, the alpha bit and a 3-bit version 0.
    body = b"\x2F" + struct.pack("<I", (width - 1) | (height - 1) << 14) + b"\0" * 8
    chunk_data = b"VP8L" + struct.pack("<I", len(body)) + body
    size = riff_size if riff_size is not None else 4 + len(chunk_data)
    return b"RIFF" + struct.pack("<I", size) + b"WEBP" + chunk_data


def webp_extended(width, height):
    """A WebP whose extended header names the canvas and then holds no picture at all."""
    canvas = struct.pack("<I", 0)[:4] + (width - 1).to_bytes(3, "little") + (height - 1).to_bytes(3, "little")
    body = b"VP8X" + struct.pack("<I", len(canvas)) + canvas
    return b"RIFF" + struct.pack("<I", 4 + len(body)) + b"WEBP" + body


# ------------------------------------------------------------------------------------------------------------- fixtures

# Block levels of a 3 x 2 block picture that no turn or mirror maps onto itself.
TURN_LEVELS = [[16, 96, 176], [56, 136, 216]]


def write_good(root):
    good = os.path.join(root, "good", "html")

    def levels_text(width, height, level):
        lines = []
        for y in range(height):
            lines.append(" ".join("%02X%02X%02X" % ((level(x // 8, y // 8),) * 3) for x in range(width)))
        return ("\n".join(lines) + "\n").encode()

    def turn_level(bx, by):
        return TURN_LEVELS[by][bx]

    write(os.path.join(good, "jpeg", "grey_blocks.jpg"), grey_jpeg(24, 16, turn_level))
    write(os.path.join(good, "jpeg", "grey_blocks.txt"), levels_text(24, 16, turn_level))
    write(os.path.join(good, "jpeg", "grey_blocks_progressive.jpg"), grey_jpeg(24, 16, turn_level, progressive=True))
    # Every Exif turn, in both byte orders; the pictures as displayed are the same blocks turned.
    for value in range(1, 9):
        order = b"MM" if value % 2 else b"II"
        write(os.path.join(good, "jpeg", "turned_%d.jpg" % value),
              grey_jpeg(24, 16, turn_level, extra=orientation(value, order)))
    colours = [(200, 40, 40), (40, 200, 40), (40, 40, 200), (230, 230, 60)]

    def colour(bx, by):
        return colours[(bx + 2 * by) % 4]

    write(os.path.join(good, "jpeg", "colour_444.jpg"), colour_jpeg(16, 16, colour))
    write(os.path.join(good, "jpeg", "colour_420.jpg"), colour_jpeg(64, 48, lambda bx, by: colours[(bx // 2) % 4],
                                                                     sampling=(2, 2)))
    write(os.path.join(good, "jpeg", "colour_420_progressive.jpg"),
          colour_jpeg(64, 48, lambda bx, by: colours[(bx // 2) % 4], sampling=(2, 2), progressive=True))
    # Adobe's CMYK, stored inverted as Photoshop writes it: 255 - C, 255 - M, 255 - Y, 255 - K.
    cmyk = [(255, 55, 55, 255), (55, 255, 55, 255), (255, 255, 255, 127)]
    write(os.path.join(good, "jpeg", "cmyk_adobe.jpg"),
          jpeg(24, 8, [(1, 1, 1), (2, 1, 1), (3, 1, 1), (4, 1, 1)], lambda c, bx, by: cmyk[bx][c], extra=adobe(0)))

    # GIFs: 6 x 5 pictures of a 4-colour palette.
    palette = [(0, 0, 0), (255, 0, 0), (0, 255, 0), (0, 0, 255)]
    rows = [[(x + 2 * y) % 4 for x in range(6)] for y in range(5)]

    def gif_text(width, height, pixel):
        return ("\n".join(" ".join(pixel(x, y) for x in range(width)) for y in range(height)) + "\n").encode()

    plain = {"left": 0, "top": 0, "w": 6, "h": 5, "rows": rows}
    write(os.path.join(good, "gif", "plain.gif"), gif(6, 5, [plain], palette))
    write(os.path.join(good, "gif", "plain.txt"), gif_text(6, 5, lambda x, y: argb(palette[rows[y][x]])))
    tall_rows = [[(x + y) % 4 for x in range(3)] for y in range(19)]
    write(os.path.join(good, "gif", "interlaced.gif"),
          gif(3, 19, [{"left": 0, "top": 0, "w": 3, "h": 19, "rows": tall_rows, "interlaced": True}], palette))
    write(os.path.join(good, "gif", "interlaced.txt"), gif_text(3, 19, lambda x, y: argb(palette[tall_rows[y][x]])))
    write(os.path.join(good, "gif", "transparent.gif"), gif(6, 5, [dict(plain, transparent=2)], palette))
    write(os.path.join(good, "gif", "transparent.txt"),
          gif_text(6, 5, lambda x, y: argb(palette[rows[y][x]], 0 if rows[y][x] == 2 else 255)))
    # A 2 x 2 frame with a palette of its own at (3, 1) of a 6 x 4 screen: the rest of the screen is transparent.
    local = [(10, 20, 30), (250, 240, 230)]
    small = {"left": 3, "top": 1, "w": 2, "h": 2, "rows": [[0, 1], [1, 0]], "colours": local}
    write(os.path.join(good, "gif", "frame_inside_screen.gif"), gif(6, 4, [small], palette))

    def inside(x, y):
        if 3 <= x < 5 and 1 <= y < 3:
            return argb(local[small["rows"][y - 1][x - 3]])
        return "00000000"

    write(os.path.join(good, "gif", "frame_inside_screen.txt"), gif_text(6, 4, inside))
    # A run coded by growing strings, as the memory test's large pictures are.
    runs = [(1, 200), (3, 1000), (2, 1)]
    write(os.path.join(good, "gif", "long_runs.gif"),
          gif(40, 30, [{"left": 0, "top": 0, "w": 40, "h": 30, "rows": None, "data": lzw_runs(runs, 2)}], palette))
    flat = [i for i, n in runs for _ in range(n)]
    write(os.path.join(good, "gif", "long_runs.txt"), gif_text(40, 30, lambda x, y: argb(palette[flat[y * 40 + x]])))

    # PNGs that are interlaced, in 8 and 16 bits.
    def rgb8(x, y):
        return bytes([(x * 40) % 256, (y * 30) % 256, (x * y * 7) % 256])

    write(os.path.join(good, "png", "interlaced.png"), png(11, 9, 8, 2, rgb8, interlaced=True))
    write(os.path.join(good, "png", "interlaced.txt"),
          ("\n".join(" ".join("FF%02X%02X%02X" % tuple(rgb8(x, y)) for x in range(11)) for y in range(9)) + "\n")
          .encode())
    write(os.path.join(good, "png", "interlaced_sixteen_bit_alpha.png"),
          png(5, 3, 16, 6, lambda x, y: struct.pack(">4H", x * 0x3333, y * 0x7FFF, 0x1234, 0xFFFF - x * 0x1000),
              interlaced=True))

    # A bitmap with the 12-byte header of OS/2: 16-bit sizes, 3-byte palette entries; 2 x 2 pixels of 24 bits.
    core = struct.pack("<IHHHH", 12, 2, 2, 1, 24)
    pixels = bytes([255, 0, 0, 0, 255, 0, 0, 0]) + bytes([0, 0, 255, 255, 255, 255, 0, 0])
    write(os.path.join(good, "bmp", "core_header.bmp"),
          b"BM" + struct.pack("<IHHI", 26 + len(pixels), 0, 0, 26) + core + pixels)


def write_bad(root):
    bad = os.path.join(root, "bad", "html")

    def level(bx, by):
        return TURN_LEVELS[by % 2][bx % 3]

    # Exif blocks that lie: the picture is drawn as it is stored.
    write(os.path.join(bad, "exif_ifd_offset_near_4g.jpg"),
          grey_jpeg(24, 16, level, extra=exif(b"MM", 42, 0xFFFFFFFE, [(0x0112, 3, 1, 6)])))
    write(os.path.join(bad, "exif_ifd_offset_past_segment.jpg"),
          grey_jpeg(24, 16, level, extra=exif(b"II", 42, 0x7FFFFFF0, [(0x0112, 3, 1, 6)])))
    write(os.path.join(bad, "exif_entry_count_past_segment.jpg"),
          grey_jpeg(24, 16, level, extra=exif(b"MM", 42, 8, [(0x0100, 3, 1, 24)], count=0xFFF0)))
    write(os.path.join(bad, "exif_unknown_byte_order.jpg"),
          grey_jpeg(24, 16, level, extra=exif(b"XX", 42, 8, [(0x0112, 3, 1, 6)])))
    write(os.path.join(bad, "exif_not_42.jpg"), grey_jpeg(24, 16, level, extra=exif(b"MM", 43, 8,
                                                                                  [(0x0112, 3, 1, 6)])))
    write(os.path.join(bad, "exif_orientation_nine.jpg"), grey_jpeg(24, 16, level, extra=orientation(9)))
    write(os.path.join(bad, "exif_segment_too_short.jpg"), grey_jpeg(24, 16, level, extra=segment(0xE1, b"Exif\0\0MM")))

    # GIF headers and data that lie.
    palette = [(0, 0, 0), (255, 255, 255)]
    rows = [[x % 2 for x in range(4)] for _ in range(4)]
    frame = {"left": 0, "top": 0, "w": 4, "h": 4, "rows": rows}
    whole = gif(4, 4, [frame], palette)
    write(os.path.join(bad, "gif_without_picture.gif"), whole[:6 + 7 + 3 * len(palette)] + b";")
    write(os.path.join(bad, "gif_code_beyond_table.gif"),
          gif(4, 4, [dict(frame, data=bytes([0x04 | (0x07 << 3), 0x00]))], palette))
    write(os.path.join(bad, "gif_code_size_twelve.gif"), gif(4, 4, [dict(frame, min_size=12)], palette))
    write(os.path.join(bad, "gif_ends_inside_picture.gif"), whole[:-6])
    write(os.path.join(bad, "gif_data_ends_before_last_row.gif"),
          gif(4, 4, [dict(frame, data=lzw([i for r in rows[:2] for i in r], 2))], palette))
    write(os.path.join(bad, "gif_zero_size_screen.gif"),
          gif(0, 0, [dict(frame, w=0, h=0, rows=[])], palette))

    # WebP headers that lie.
    write(os.path.join(bad, "webp_riff_size_past_end.webp"), webp_lossless(8, 8, riff_size=1000000))
    write(os.path.join(bad, "webp_canvas_without_picture.webp"), webp_extended(16000, 16000))
    write(os.path.join(bad, "webp_no_picture_chunk.webp"), b"RIFF" + struct.pack("<I", 12) + b"WEBPJUNK\0\0\0\0")

    # A 6000 x 6000 RGBA PNG, 144 MB inflated, whose data stops after its first rows.
    packer = zlib.compressobj(9)
    data = bytearray()
    y = 0
    while len(data) < 6000:
        data += packer.compress(b"\x00" + bytes([y % 256, 50, 100, 255]) * 6000)
        y += 1
    header = struct.pack(">IIBBBBB", 6000, 6000, 8, 6, 0, 0, 0)
    write(os.path.join(bad, "png_rgba_6000x6000_data_cut.png"), b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
          chunk(b"IDAT", bytes(data[:6000])) + chunk(b"IEND", b""))

    # A bitmap of 37 bytes whose 12-byte header claims 14000 x 14000 pixels of 24 bits.
    core = struct.pack("<IHHHH", 12, 14000, 14000, 1, 24)
    write(os.path.join(bad, "bmp_core_header_claims_14000x14000.bmp"),
          b"BM" + struct.pack("<IHHI", 37, 0, 0, 26) + core + b"\x80" * 11)
    # A header size no bitmap has.
    info = struct.pack("<IiiHHIIiiII", 41, 4, 4, 1, 24, 0, 0, 0, 0, 0, 0)
    write(os.path.join(bad, "bmp_header_size_41.bmp"), b"BM" + struct.pack("<IHHI", 14 + 41 + 48, 0, 0, 55) +
          info + b"\0" + b"\x40" * 48)
    info = struct.pack("<IiiHHIIiiII", 40, 4, 4, 1, 7, 0, 0, 0, 0, 0, 0)
    write(os.path.join(bad, "bmp_seven_bits_per_pixel.bmp"), b"BM" + struct.pack("<IHHI", 14 + 40 + 64, 0, 0, 54) +
          info + b"\x40" * 64)
    info = struct.pack("<IiiHHIIiiII", 40, 4, 4, 1, 8, 0, 0, 0, 0, 100000, 0)
    write(os.path.join(bad, "bmp_palette_of_100000_colours.bmp"),
          b"BM" + struct.pack("<IHHI", 14 + 40 + 1024 + 16, 0, 0, 14 + 40 + 1024) + info + b"\0" * 1040)


def write_seeds(root):
    """The fuzzers' seeds: a copy of every small picture kind, Exif blocks included."""
    corpus = os.path.join(os.path.dirname(os.path.abspath(root)), "fuzz", "corpus")
    good = os.path.join(root, "good", "html")
    bad = os.path.join(root, "bad", "html")
    chosen = {
        "jpeg/grey_blocks.jpg", "jpeg/grey_blocks_progressive.jpg", "jpeg/turned_6.jpg", "jpeg/turned_7.jpg",
        "jpeg/colour_420.jpg", "jpeg/cmyk_adobe.jpg", "gif/plain.gif", "gif/interlaced.gif", "gif/transparent.gif",
        "gif/frame_inside_screen.gif", "png/interlaced.png", "png/interlaced_sixteen_bit_alpha.png",
        "bmp/core_header.bmp", "bmp/pal4.bmp", "bmp/rle8.bmp",
    }
    seeds = {name.replace("/", "_"): os.path.join(good, name) for name in chosen}
    seeds["exif_ifd_offset_near_4g.jpg"] = os.path.join(bad, "exif_ifd_offset_near_4g.jpg")
    seeds["exif_not_42.jpg"] = os.path.join(bad, "exif_not_42.jpg")
    seeds["webp_riff_size_past_end.webp"] = os.path.join(bad, "webp_riff_size_past_end.webp")
    for i, (name, source) in enumerate(sorted(seeds.items())):
        with open(source, "rb") as f:
            picture = f.read()
        write(os.path.join(corpus, "FuzzCellSource", name), picture)
        # The art's first byte chooses its width, symbols and colours: a few of each.
        write(os.path.join(corpus, "FuzzTextArt", name), bytes([(i * 53 + 11) % 256]) + picture)


# -------------------------------------------------------------------------------------------------------- large ones

def write_large(folder):
    """Small files of huge pictures, each decodable to its last pixel, for the memory test."""
    os.makedirs(folder, exist_ok=True)
    # 16000 x 16000 GIFs in bands of four colours, 100 rows each, plain and interlaced.
    palette = [(200, 30, 30), (30, 200, 30), (30, 30, 200), (220, 220, 220)]
    size = 16000

    def band_runs(order):
        runs = []
        for y in order:
            colour = (y // 100) % 4
            if runs and runs[-1][0] == colour:
                runs[-1] = (colour, runs[-1][1] + size)
            else:
                runs.append((colour, size))
        return runs

    for name, interlaced in (("gif_16000x16000.gif", False), ("gif_16000x16000_interlaced.gif", True)):
        order = interlaced_order(size) if interlaced else range(size)
        frame = {"left": 0, "top": 0, "w": size, "h": size, "rows": None, "interlaced": interlaced,
                 "data": lzw_runs(band_runs(order), 2)}
        write(os.path.join(folder, name), gif(size, size, [frame], palette))

    # A progressive 16000 x 16000 JPEG in 4:2:0 of flat grey blocks, and a baseline one: every block costs its DC
    # code alone. Decoding the progressive one whole needs 768 MB of coefficients.
    grey = [(1, 2, 2), (2, 1, 1), (3, 1, 1)]
    write(os.path.join(folder, "jpeg_16000x16000_progressive.jpg"),
          fast_flat_jpeg(size, size, grey, progressive=True))
    write(os.path.join(folder, "jpeg_16000x16000.jpg"), fast_flat_jpeg(size, size, grey, progressive=False))

    # A 15000 x 15000 RGBA PNG of one colour: deflate packs its 900 MB into under 1 MB.
    width = height = 15000
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    packer = zlib.compressobj(9)
    row = b"\x00" + bytes([90, 140, 200, 255]) * width
    data = bytearray()
    for _ in range(height):
        data += packer.compress(row)
    data += packer.flush()
    write(os.path.join(folder, "png_15000x15000_rgba.png"),
          b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", bytes(data)) + chunk(b"IEND", b""))

    # A 10000 x 10000 grey PNG, interlaced: seven passes of flat rows.
    size = 10000
    packer = zlib.compressobj(9)
    data = bytearray()
    for x0, y0, dx, dy in ADAM7:
        row = b"\x00" + bytes([(x0 * 30 + y0 * 20) % 256]) * len(range(x0, size, dx))
        for _ in range(y0, size, dy):
            data += packer.compress(row)
    data += packer.flush()
    header = struct.pack(">IIBBBBB", size, size, 8, 0, 0, 0, 1)
    write(os.path.join(folder, "png_10000x10000_interlaced.png"),
          b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", bytes(data)) + chunk(b"IEND", b""))

    # A 12000 x 12000 bitmap of 8-bit runs, which only the image reader reads, and only whole: 138 MB at once.
    width = height = 12000
    row = b"".join(bytes([min(255, width - x), (x // 255) % 256]) for x in range(0, width, 255)) + b"\x00\x00"
    runs = row * height + b"\x00\x01"
    palette = b"".join(bytes([i, i, 255 - i, 0]) for i in range(256))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 1, len(runs), 2835, 2835, 256, 0)
    offset = 14 + 40 + len(palette)
    write(os.path.join(folder, "bmp_rle8_12000x12000.bmp"),
          b"BM" + struct.pack("<IHHI", offset + len(runs), 0, 0, offset) + info + palette + runs)

    # A 37-byte bitmap of 14000 x 14000 pixels in the 12-byte header.
    core = struct.pack("<IHHHH", 12, 14000, 14000, 1, 24)
    write(os.path.join(folder, "bmp_core_header_14000x14000.bmp"),
          b"BM" + struct.pack("<IHHI", 37, 0, 0, 26) + core + b"\x80" * 11)

    # Tiny pictures that art enlarges to thousands of cells.
    write(os.path.join(folder, "one_pixel.png"), png(1, 1, 8, 2, lambda x, y: bytes([120, 160, 200])))
    column = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 100000, 8, 0, 0, 0, 0))
    column += chunk(b"IDAT", zlib.compress(b"".join(bytes([0, y % 256]) for y in range(100000)), 9))
    write(os.path.join(folder, "column_1x100000.png"), column + chunk(b"IEND", b""))


def fast_flat_jpeg(width, height, components, progressive):
    """jpeg() for a flat grey picture of any size without coding each block: every DC difference is 0, whose code is
    "00", so the first scan is zero bytes."""
    hmax = max(h for _, h, _ in components)
    vmax = max(v for _, _, v in components)
    blocks = sum(h * v for _, h, v in components) * -(-width // (8 * hmax)) * -(-height // (8 * vmax))
    quant = segment(0xDB, b"\x00" + bytes([1] * 64))
    frame = struct.pack(">BHHB", 8, height, width, len(components))
    for cid, h, v in components:
        frame += bytes([cid, h << 4 | v, 0])
    tables = segment(0xC4, b"\x00" + bytes(DC_BITS) + bytes(DC_VALUES)) + segment(
        0xC4, b"\x10" + bytes(AC_BITS) + bytes(AC_VALUES))
    out = b"\xFF\xD8" + quant + segment(0xC2 if progressive else 0xC0, frame) + tables
    header = bytes([len(components)]) + b"".join(bytes([cid, 0x00]) for cid, _, _ in components)
    if progressive:
        # Two bits a block; the padding of the last byte is ones.
        total = 2 * blocks
        data = b"\x00" * (total // 8) + (bytes([(1 << (8 - total % 8)) - 1]) if total % 8 else b"")
        out += segment(0xDA, header + b"\x00\x00\x00") + data
        for c, (cid, h, v) in enumerate(components):
            blocks_x = -(-(-(-width * h // hmax)) // 8)
            blocks_y = -(-(-(-height * v // vmax)) // 8)
            bits = Bits()
            put_eob_run(bits, blocks_x * blocks_y)
            out += segment(0xDA, bytes([1, cid, 0x00, 1, 63, 0])) + bits.finish()
    else:
        # "00" and the end of block "0000": six zero bits a block.
        total = 6 * blocks
        data = b"\x00" * (total // 8) + (bytes([(1 << (8 - total % 8)) - 1]) if total % 8 else b"")
        out += segment(0xDA, header + b"\x00\x3F\x00") + data
    return out + b"\xFF\xD9"


def main(argv):
    if len(argv) > 2 and argv[1] == "--large":
        write_large(argv[2])
        return
    root = argv[1] if len(argv) > 1 else "tests/data"
    write_good(root)
    write_bad(root)
    write_seeds(root)


if __name__ == "__main__":
    main(sys.argv)
