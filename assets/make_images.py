#!/usr/bin/env python3
"""Draws the launcher's small pictures (TGA) and the flag sheet (PNG).

Everything here is plain geometry drawn in code, so the pictures can be
regenerated at any time: python3 assets/make_images.py
"""
import math
import os
import struct
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "img")


class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

    def blend(self, x, y, c, a=1.0):
        if 0 <= x < self.w and 0 <= y < self.h:
            d = self.px[y * self.w + x]
            sa = c[3] / 255.0 * a
            for k in range(3):
                d[k] = int(c[k] * sa + d[k] * (1 - sa))
            d[3] = int(min(255, c[3] * a + d[3] * (1 - sa)))

    def shape(self, inside, c, ss=3):
        """Anti-aliased fill of every pixel for which inside(x, y) holds."""
        for y in range(self.h):
            for x in range(self.w):
                hits = 0
                for j in range(ss):
                    for i in range(ss):
                        if inside(x + (i + 0.5) / ss, y + (j + 0.5) / ss):
                            hits += 1
                if hits:
                    self.blend(x, y, c, hits / (ss * ss))

    def rect(self, x0, y0, x1, y1, c):
        self.shape(lambda x, y: x0 <= x < x1 and y0 <= y < y1, c, 1)

    def circle(self, cx, cy, r, c):
        self.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, c)

    def rounded(self, x0, y0, x1, y1, r, c):
        def inside(x, y):
            if not (x0 <= x < x1 and y0 <= y < y1):
                return False
            dx = max(x0 + r - x, 0, x - (x1 - r))
            dy = max(y0 + r - y, 0, y - (y1 - r))
            return dx * dx + dy * dy <= r * r
        self.shape(inside, c)

    def write_tga(self, name):
        head = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, self.w, self.h, 32, 8 | 0x20)
        body = bytearray()
        for r, g, b, a in self.px:
            body += bytes((b, g, r, a))
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(head + body)

    def write_png(self, name):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                raw += bytes(self.px[y * self.w + x])

        def chunk(kind, data):
            c = struct.pack(">I", len(data)) + kind + data
            return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(png)


ACCENT = (23, 162, 230, 255)
DEEP = (14, 115, 179, 255)
WHITE = (233, 237, 245, 255)
DARK = (17, 23, 37, 255)


def brand():
    c = Canvas(96, 32)
    # Two slanted bars and a dot: a simple mark in the theme's blue.
    c.shape(lambda x, y: 0 <= y < 32 and 4 + y * 0.4 <= x < 22 + y * 0.4, ACCENT)
    c.shape(lambda x, y: 0 <= y < 32 and 28 + y * 0.4 <= x < 46 + y * 0.4, DEEP)
    c.circle(72, 16, 10, WHITE)
    c.circle(72, 16, 5, ACCENT)
    c.write_tga("brand_genesis.tga")
    c.write_tga("brand_mark.tga")


def pad():
    c = Canvas(320, 180)
    body = (40, 48, 64, 255)
    c.rounded(20, 40, 300, 150, 48, body)
    c.circle(80, 95, 50, body)
    c.circle(240, 95, 50, body)
    # D-pad
    c.rect(58, 86, 102, 104, (90, 98, 116, 255))
    c.rect(71, 73, 89, 117, (90, 98, 116, 255))
    # Face buttons A B C and X Y Z
    for i, x in enumerate((205, 235, 265)):
        c.circle(x, 108 - i * 6, 11, ACCENT)
        c.circle(x, 78 - i * 6, 7, (120, 130, 150, 255))
    c.rounded(140, 98, 180, 108, 4, (120, 130, 150, 255))
    c.write_tga("pad_genesis.tga")
    c.write_tga("pad.tga")


def boxart():
    w, h = 192, 264
    c = Canvas(w, h)
    for y in range(h):
        t = y / h
        for x in range(w):
            c.px[y * w + x] = [int(14 + 20 * t), int(24 + 60 * (1 - t)), int(48 + 90 * (1 - t)), 255]
    for i in range(7):
        c.circle(40 + i * 22, 200 - (i % 3) * 30, 6 + (i % 4) * 3, (23, 162, 230, 120))
    c.shape(lambda x, y: y > 210 + 18 * math.sin(x / 25.0), (10, 16, 28, 255))
    c.rounded(16, 16, w - 16, 62, 8, (9, 12, 20, 200))
    c.rect(28, 30, 120, 38, WHITE)
    c.rect(28, 44, 90, 50, ACCENT)
    c.write_tga("boxart.tga")


def verdicts():
    for name, col in (("verdict_ok.tga", (70, 227, 155, 255)), ("verdict_warn.tga", (245, 178, 60, 255)),
                      ("verdict_bad.tga", (230, 70, 70, 255)), ("verdict_none.tga", (127, 139, 164, 255))):
        c = Canvas(32, 32)
        c.circle(16, 16, 14, col)
        c.circle(16, 16, 6, (255, 255, 255, 230))
        c.write_tga(name)


def memcard():
    c = Canvas(32, 40)
    c.rounded(2, 2, 30, 38, 4, (90, 98, 116, 255))
    c.rect(6, 6, 26, 18, ACCENT)
    c.write_tga("memcard.tga")


def flags():
    cw, ch = 16, 12
    c = Canvas(cw * 26, ch * 26)

    def cell(code):
        return (ord(code[1]) - 65) * cw, (ord(code[0]) - 65) * ch

    def vertical(code, cols):
        x0, y0 = cell(code)
        n = len(cols)
        for i, col in enumerate(cols):
            c.rect(x0 + i * cw // n, y0, x0 + (i + 1) * cw // n, y0 + ch, col + (255,))

    def horizontal(code, cols):
        x0, y0 = cell(code)
        n = len(cols)
        for i, col in enumerate(cols):
            c.rect(x0, y0 + i * ch // n, x0 + cw, y0 + (i + 1) * ch // n, col + (255,))

    red, white, blue = (206, 17, 38), (255, 255, 255), (0, 35, 149)
    vertical("FR", [blue, white, red])
    vertical("IT", [(0, 146, 70), white, red])
    vertical("BE", [(0, 0, 0), (253, 218, 36), red])
    vertical("IE", [(22, 155, 98), white, (255, 136, 62)])
    horizontal("DE", [(0, 0, 0), (221, 0, 0), (255, 206, 0)])
    horizontal("NL", [(174, 28, 40), white, (33, 70, 139)])
    horizontal("RU", [white, (0, 57, 166), (213, 43, 30)])
    horizontal("AT", [red, white, red])
    x0, y0 = cell("JP")
    c.rect(x0, y0, x0 + cw, y0 + ch, white + (255,))
    c.circle(x0 + cw / 2, y0 + ch / 2, 3.6, (188, 0, 45, 255))
    x0, y0 = cell("US")
    for i in range(6):
        c.rect(x0, y0 + i * 2, x0 + cw, y0 + i * 2 + 1, red + (255,))
        c.rect(x0, y0 + i * 2 + 1, x0 + cw, y0 + i * 2 + 2, white + (255,))
    c.rect(x0, y0, x0 + 7, y0 + 6, (60, 59, 110, 255))
    c.write_png("flags.png")


if __name__ == "__main__":
    os.makedirs(HERE, exist_ok=True)
    brand()
    pad()
    boxart()
    verdicts()
    memcard()
    flags()
