"""Flat drawings of our own for judging text art: user interfaces, charts, pixel art, flat faces, thin lines on
white and ramps of grey and colour, as flat colours the 16 terminal colours mostly lack.

    draw_drawings(folder) writes every drawing into the folder.
"""
import math
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFont

F = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
FB = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def font(size, bold=False):
    return ImageFont.truetype(FB if bold else F, size)


def ui1(out):
    im = Image.new("RGB", (960, 640), (236, 236, 236))
    d = ImageDraw.Draw(im)
    d.rectangle([0, 0, 959, 48], fill=(40, 90, 170))
    d.text((20, 10), "Settings", font=font(26, True), fill=(255, 255, 255))
    d.rectangle([0, 49, 200, 639], fill=(60, 63, 70))
    for k, t in enumerate(["General", "Display", "Sound", "Network", "About"]):
        if k == 1:
            d.rectangle([0, 70 + 50 * k, 200, 110 + 50 * k], fill=(90, 140, 220))
        d.text((20, 78 + 50 * k), t, font=font(20), fill=(240, 240, 240))
    for k in range(4):
        y = 90 + 90 * k
        d.text((240, y), ["Name", "Width", "Height", "Theme"][k], font=font(22), fill=(30, 30, 30))
        d.rectangle([420, y - 6, 900, y + 36], fill=(255, 255, 255), outline=(150, 150, 150), width=2)
    d.rectangle([640, 540, 760, 590], fill=(60, 160, 80))
    d.text((670, 552), "OK", font=font(22, True), fill=(255, 255, 255))
    d.rectangle([780, 540, 920, 590], fill=(200, 60, 50))
    d.text((800, 552), "Cancel", font=font(22, True), fill=(255, 255, 255))
    im.save(os.path.join(out, "ui-light.png"))

def ui2(out):
    im = Image.new("RGB", (960, 640), (30, 32, 38))
    d = ImageDraw.Draw(im)
    d.rectangle([0, 0, 959, 36], fill=(50, 52, 60))
    for k, c in enumerate([(240, 80, 80), (240, 200, 60), (80, 200, 90)]):
        d.ellipse([14 + 26 * k, 10, 30 + 26 * k, 26], fill=c)
    d.rectangle([0, 37, 260, 639], fill=(38, 40, 48))
    for k in range(8):
        d.rectangle([16, 60 + 44 * k, 40, 84 + 44 * k], fill=[(100, 160, 240), (240, 160, 60), (120, 200, 120)][k % 3])
        d.text((52, 60 + 44 * k), "file_%d.txt" % k, font=font(18), fill=(200, 200, 210))
    d.rectangle([290, 70, 930, 300], fill=(45, 48, 58), outline=(90, 95, 110), width=2)
    for k in range(6):
        d.text((310, 84 + 34 * k), "def f%d(x): return x * %d" % (k, k), font=font(18), fill=[(200, 120, 220), (120, 200, 240), (230, 200, 120)][k % 3])
    d.rectangle([290, 330, 600, 610], fill=(70, 130, 200))
    d.rectangle([620, 330, 930, 610], fill=(220, 110, 60))
    d.text((320, 450), "Build", font=font(40, True), fill=(255, 255, 255))
    d.text((660, 450), "Run", font=font(40, True), fill=(255, 255, 255))
    im.save(os.path.join(out, "ui-dark.png"))

def chart1(out):
    im = Image.new("RGB", (960, 640), (255, 255, 255))
    d = ImageDraw.Draw(im)
    for k in range(6):
        y = 560 - 90 * k
        d.line([(80, y), (920, y)], fill=(210, 210, 210), width=1)
        d.text((30, y - 10), str(20 * k), font=font(18), fill=(60, 60, 60))
    cols = [(52, 101, 164), (237, 125, 49), (112, 173, 71), (255, 192, 0), (91, 155, 213), (165, 165, 165)]
    vals = [0.8, 0.55, 0.95, 0.35, 0.7, 0.5, 0.62]
    for k, v in enumerate(vals):
        x = 110 + 115 * k
        d.rectangle([x, 560 - int(450 * v), x + 75, 560], fill=cols[k % len(cols)])
    d.line([(80, 560), (920, 560)], fill=(0, 0, 0), width=3)
    d.line([(80, 100), (80, 560)], fill=(0, 0, 0), width=3)
    d.text((360, 40), "Sales by month", font=font(30, True), fill=(20, 20, 20))
    im.save(os.path.join(out, "chart-bars.png"))

def chart2(out):
    im = Image.new("RGB", (960, 640), (248, 248, 250))
    d = ImageDraw.Draw(im)
    cols = [(220, 60, 60), (60, 120, 220), (250, 200, 40), (60, 180, 100), (150, 80, 190)]
    start = 0
    for k, v in enumerate([0.3, 0.25, 0.2, 0.15, 0.1]):
        d.pieslice([40, 120, 440, 520], start, start + 360 * v, fill=cols[k])
        start += 360 * v
    d.rectangle([500, 100, 920, 560], outline=(80, 80, 80), width=2)
    pts = [(500 + 420 * i / 11, 520 - 380 * (0.5 + 0.4 * math.sin(i / 1.7))) for i in range(12)]
    d.line(pts, fill=(220, 60, 60), width=4)
    pts2 = [(500 + 420 * i / 11, 520 - 380 * (0.3 + 0.025 * i * i / 2)) for i in range(12)]
    d.line(pts2, fill=(60, 120, 220), width=4)
    d.text((560, 40), "Quarterly", font=font(30, True), fill=(30, 30, 30))
    im.save(os.path.join(out, "chart-pie.png"))

def pixel(out, name, rows, pal, scale, bg):
    h, w = len(rows), len(rows[0])
    a = np.zeros((h, w, 3), np.uint8)
    for y, r in enumerate(rows):
        for x, ch in enumerate(r):
            a[y, x] = pal.get(ch, bg)
    Image.fromarray(a).resize((w * scale, h * scale), Image.NEAREST).save(os.path.join(out, name))

def pixel1(out):
    rows = ["................",
            ".....RRRRRR.....",
            "...RRWWRRRRRR...",
            "..RRWWWWRRWWRR..",
            "..RRWWRRRRWWWR..",
            ".RRRRRRRRRRWWRR.",
            ".RWWRRRRRRRRRRR.",
            ".WWWWRRWWRRRRWW.",
            ".RWWRRWWWWRRWWW.",
            "..RRRRRRRRRRRR..",
            "....SSSSSSSS....",
            "...SSKSSSSKSS...",
            "...SSKSSSSKSS...",
            "...SSSSSSSSSS...",
            "....SSSSSSSS....",
            "................"]
    pixel(out, "pixel-mushroom.png", rows, {"R": (220, 30, 40), "W": (250, 250, 250), "S": (250, 220, 170), "K": (20, 20, 20)}, 40, (110, 180, 255))

def pixel2(out):
    rows = ["....................",
            "..........YY........",
            ".........YYYY.......",
            "..........YY........",
            "....................",
            "......GG............",
            ".....GGGG......GG...",
            "....GGGGGG....GGGG..",
            "...GGGGGGGG..GGGGGG.",
            "......BB........BB..",
            "......BB........BB..",
            "HHHHHHHHHHHHHHHHHHHH",
            "HHDDHHHHHDDHHHHHHDDH",
            "DDDDDDDDDDDDDDDDDDDD",
            "DDDDDDDDDDDDDDDDDDDD"]
    pixel(out, "pixel-trees.png", rows, {"Y": (255, 220, 0), "G": (30, 140, 50), "B": (120, 70, 30), "H": (90, 200, 60), "D": (140, 90, 50)}, 48, (120, 200, 240))

def face1(out):
    im = Image.new("RGB", (800, 800), (70, 160, 200))
    d = ImageDraw.Draw(im)
    d.ellipse([150, 150, 650, 650], fill=(255, 210, 60), outline=(40, 30, 10), width=8)
    d.ellipse([270, 300, 330, 380], fill=(40, 30, 10))
    d.ellipse([470, 300, 530, 380], fill=(40, 30, 10))
    d.arc([260, 330, 540, 560], 20, 160, fill=(40, 30, 10), width=12)
    d.ellipse([210, 420, 270, 460], fill=(240, 140, 100))
    d.ellipse([530, 420, 590, 460], fill=(240, 140, 100))
    im.save(os.path.join(out, "face-smiley.png"))

def face2(out):
    im = Image.new("RGB", (800, 800), (240, 230, 210))
    d = ImageDraw.Draw(im)
    d.rectangle([180, 100, 620, 260], fill=(90, 50, 30))
    d.ellipse([200, 150, 600, 650], fill=(230, 180, 140))
    d.ellipse([300, 330, 360, 370], fill=(255, 255, 255))
    d.ellipse([440, 330, 500, 370], fill=(255, 255, 255))
    d.ellipse([318, 335, 348, 365], fill=(40, 90, 160))
    d.ellipse([458, 335, 488, 365], fill=(40, 90, 160))
    d.polygon([(400, 380), (380, 470), (420, 470)], fill=(200, 140, 110))
    d.chord([330, 480, 470, 570], 0, 180, fill=(190, 50, 60))
    d.rectangle([150, 650, 650, 800], fill=(60, 120, 70))
    im.save(os.path.join(out, "face-flat.png"))

def lines1(out):
    im = Image.new("RGB", (960, 640), (255, 255, 255))
    d = ImageDraw.Draw(im)
    for k, w in enumerate([1, 2, 3, 4]):
        d.line([(40, 40 + 40 * k), (920, 40 + 40 * k)], fill=(0, 0, 0), width=w)
        d.line([(40 + 40 * k, 220), (40 + 40 * k, 600)], fill=(0, 0, 0), width=w)
    for k, a in enumerate([10, 25, 40, 60, 75]):
        r = math.radians(a)
        d.line([(260 + 60 * k, 600), (260 + 60 * k + 300 * math.cos(r), 600 - 360 * math.sin(r))], fill=(0, 0, 0), width=2)
    d.ellipse([660, 240, 920, 500], outline=(0, 0, 0), width=2)
    d.rectangle([700, 540, 900, 610], outline=(0, 0, 0), width=2)
    im.save(os.path.join(out, "lines-fan.png"))

def lines2(out):
    im = Image.new("RGB", (960, 640), (250, 250, 245))
    d = ImageDraw.Draw(im)
    # a house and a tree, drawn with thin pen lines
    d.polygon([(150, 300), (350, 130), (550, 300)], outline=(20, 20, 20))
    d.line([(150, 300), (350, 130), (550, 300), (150, 300)], fill=(20, 20, 20), width=2)
    d.rectangle([180, 300, 520, 580], outline=(20, 20, 20), width=2)
    d.rectangle([230, 360, 310, 440], outline=(20, 20, 20), width=2)
    d.line([(270, 360), (270, 440)], fill=(20, 20, 20), width=1)
    d.line([(230, 400), (310, 400)], fill=(20, 20, 20), width=1)
    d.rectangle([390, 440, 460, 580], outline=(20, 20, 20), width=2)
    d.line([(700, 580), (700, 380)], fill=(20, 20, 20), width=3)
    d.ellipse([600, 180, 800, 400], outline=(20, 20, 20), width=2)
    for k in range(9):
        a = math.radians(20 * k + 5)
        d.line([(850, 100), (850 + 80 * math.cos(a), 100 + 80 * math.sin(a))], fill=(20, 20, 20), width=1)
    d.line([(0, 580), (960, 590)], fill=(20, 20, 20), width=2)
    im.save(os.path.join(out, "lines-house.png"))

def ramp1(out):
    w, h = 960, 640
    x = np.linspace(0, 1, w)[None, :].repeat(h // 4, 0)
    g1 = (x * 255)
    g2 = (x[:, ::-1] * 255)
    g3 = np.repeat(np.linspace(0, 1, 16), w // 16)[None, :].repeat(h // 4, 0) * 255
    g4 = (x ** 2) * 255
    a = np.concatenate([g1, g2, g3, g4], 0)
    Image.fromarray(np.clip(a, 0, 255).astype(np.uint8)).convert("RGB").save(os.path.join(out, "ramp-grey.png"))

def ramp2(out):
    w, h = 960, 640
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    r = np.sqrt((xx - w / 2) ** 2 + (yy - h / 2) ** 2) / (0.6 * w)
    grey = np.clip(1 - r, 0, 1) * 255
    img = np.stack([grey] * 3, -1)
    # a strip of colour gradients at the bottom
    band = (yy > h * 0.8)
    t = xx / w
    col = np.stack([255 * t, 120 + 0 * t, 255 * (1 - t)], -1)
    img = np.where(band[..., None], col, img)
    Image.fromarray(np.clip(img, 0, 255).astype(np.uint8)).save(os.path.join(out, "ramp-radial.png"))

def ui3(out):
    im = Image.new("RGB", (960, 640), (245, 240, 230)); d = ImageDraw.Draw(im)
    d.rectangle([0, 0, 959, 60], fill=(0, 120, 110)); d.text((24, 14), "Inbox", font=font(28), fill=(255, 255, 255))
    for k in range(6):
        y = 90 + 85 * k
        d.rectangle([30, y, 930, y + 70], fill=(255, 255, 255), outline=(210, 200, 190), width=2)
        d.ellipse([45, y + 10, 95, y + 60], fill=[(230, 120, 40), (120, 90, 200), (40, 160, 210)][k % 3])
        d.text((115, y + 12), "Message number %d" % k, font=font(20), fill=(40, 40, 40))
        d.rectangle([115, y + 44, 115 + 60 * (k + 2), y + 52], fill=(200, 195, 185))
    im.save(os.path.join(out, "ui-list.png"))
def chart3(out):
    im = Image.new("RGB", (960, 640), (255, 255, 255)); d = ImageDraw.Draw(im)
    cols = [(200, 80, 70), (80, 150, 200), (240, 170, 60), (110, 170, 110), (150, 110, 180)]
    for k, v in enumerate([0.9, 0.7, 0.5, 0.35, 0.2]):
        y = 80 + 105 * k
        d.rectangle([180, y, 180 + int(700 * v), y + 70], fill=cols[k])
        d.text((30, y + 20), "Item %d" % k, font=font(24), fill=(50, 50, 50))
    d.line([(180, 60), (180, 620)], fill=(0, 0, 0), width=2)
    im.save(os.path.join(out, "chart-rows.png"))
def pixel3(out):
    rows = ["..........", "...KKKK...", "..KYYYYK..", ".KYKYYKYK.", ".KYYYYYYK.", ".KYKYYKYK.", ".KYYKKYYK.", "..KYYYYK..", "...KKKK...", ".........."]
    pal = {"K": (30, 30, 30), "Y": (250, 200, 40)}
    a = np.array([[pal.get(c, (230, 90, 120)) for c in r] for r in rows], np.uint8)
    Image.fromarray(a).resize((800, 800), Image.NEAREST).save(os.path.join(out, "pixel-coin.png"))
def face3(out):
    im = Image.new("RGB", (800, 800), (60, 60, 90)); d = ImageDraw.Draw(im)
    d.ellipse([150, 120, 650, 720], fill=(120, 200, 120))
    d.ellipse([260, 300, 360, 400], fill=(255, 255, 255)); d.ellipse([440, 300, 540, 400], fill=(255, 255, 255))
    d.ellipse([290, 330, 330, 370], fill=(20, 20, 20)); d.ellipse([470, 330, 510, 370], fill=(20, 20, 20))
    d.rectangle([300, 520, 500, 560], fill=(80, 40, 40))
    d.polygon([(200, 180), (150, 40), (300, 140)], fill=(120, 200, 120)); d.polygon([(600, 180), (650, 40), (500, 140)], fill=(120, 200, 120))
    im.save(os.path.join(out, "face-monster.png"))
def lines3(out):
    im = Image.new("RGB", (960, 640), (255, 255, 255)); d = ImageDraw.Draw(im)
    for k in range(0, 960, 80):
        d.line([(k, 0), (k, 639)], fill=(0, 0, 0), width=1)
    for k in range(0, 640, 80):
        d.line([(0, k), (959, k)], fill=(0, 0, 0), width=1)
    d.line([(0, 639), (959, 0)], fill=(0, 0, 0), width=2)
    d.line([(0, 400), (959, 100)], fill=(0, 0, 0), width=2)
    pts = [(x, 320 - 200 * math.sin(x / 120)) for x in range(0, 960, 8)]
    d.line(pts, fill=(0, 0, 0), width=2)
    im.save(os.path.join(out, "lines-grid.png"))
def ramp3(out):
    w, h = 960, 640
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    img = np.zeros((h, w, 3), np.float32)
    t = yy / h
    img[:, :320] = (255 * t[:, :320, None])
    img[:, 320:640] = np.stack([255 * t[:, 320:640], 200 * t[:, 320:640], 120 + 0 * t[:, 320:640]], -1)
    img[:, 640:] = np.stack([60 + 0 * t[:, 640:], 120 + 100 * t[:, 640:], 255 * (1 - t[:, 640:])], -1)
    Image.fromarray(np.clip(img, 0, 255).astype(np.uint8)).save(os.path.join(out, "ramp-colours.png"))


# Tuned on the first set; the second is only looked at to confirm.
TUNE = ["ui-light.png", "ui-dark.png", "chart-bars.png", "chart-pie.png", "pixel-mushroom.png", "pixel-trees.png",
        "face-smiley.png", "face-flat.png", "lines-fan.png", "lines-house.png", "ramp-grey.png", "ramp-radial.png"]
CONFIRM = ["ui-list.png", "chart-rows.png", "pixel-coin.png", "face-monster.png", "lines-grid.png", "ramp-colours.png"]


def draw_drawings(out):
    for draw in [ui1, ui2, chart1, chart2, pixel1, pixel2, face1, face2, lines1, lines2, ramp1, ramp2, ui3, chart3,
                 pixel3, face3, lines3, ramp3]:
        draw(out)
