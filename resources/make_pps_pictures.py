#!/usr/bin/env python3
"""Draws the price-per-square worksheet's pictures (toolbar strips, felt
letters, calculator sign and the tab decorations) as PNG files."""
import os, struct, sys, zlib

def png(path, w, h, px):
    raw = b''.join(b'\x00' + bytes(c for p in px[y * w:(y + 1) * w] for c in p) for y in range(h))
    def chunk(t, d):
        return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(data)

class Canvas:
    def __init__(self, w, h, back):
        self.w, self.h = w, h
        self.px = [back] * (w * h)
    def dot(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = c
    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y, c)
    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.dot(x, y0, c); self.dot(x, y1, c)
        for y in range(y0, y1 + 1):
            self.dot(x0, y, c); self.dot(x1, y, c)
    def save(self, path):
        png(path, self.w, self.h, self.px)

def gradient(w, h, top, bottom):
    c = Canvas(w, h, top)
    for y in range(h):
        t = y / max(1, h - 1)
        col = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
        c.fill(0, y, w - 1, y, col)
    return c

# 5 x 7 glyphs of the felt letters
GLYPHS = {
    'A': ['01110', '10001', '10001', '11111', '10001', '10001', '10001'],
    'B': ['11110', '10001', '10001', '11110', '10001', '10001', '11110'],
    'C': ['01111', '10000', '10000', '10000', '10000', '10000', '01111'],
    'D': ['11110', '10001', '10001', '10001', '10001', '10001', '11110'],
    'E': ['11111', '10000', '10000', '11110', '10000', '10000', '11111'],
    'F': ['11111', '10000', '10000', '11110', '10000', '10000', '10000'],
    'G': ['01111', '10000', '10000', '10011', '10001', '10001', '01111'],
    'H': ['10001', '10001', '10001', '11111', '10001', '10001', '10001'],
}

def letter(ch):
    c = Canvas(13, 13, (255, 255, 255))
    purple = (128, 0, 128)
    for y, row in enumerate(GLYPHS[ch]):
        for x, bit in enumerate(row):
            if bit == '1':
                c.dot(4 + x, 3 + y, purple)
    return c

def calculator():
    c = Canvas(18, 17, (235, 235, 235))
    c.fill(3, 1, 14, 15, (90, 90, 110))
    c.fill(5, 3, 12, 5, (200, 230, 200))
    for row in range(3):
        for col in range(3):
            c.fill(5 + col * 3, 7 + row * 3, 6 + col * 3, 8 + row * 3, (240, 240, 240))
    return c

def decoration(w, h, colour):
    c = gradient(w, h, (250, 250, 245), (225, 228, 235))
    c.frame(0, 0, w - 1, h - 1, colour)
    c.fill(w // 4, h // 3, 3 * w // 4, 2 * h // 3, colour)
    return c

def help_button():
    c = Canvas(24, 24, (240, 240, 240))
    blue = (40, 90, 180)
    for y in range(24):
        for x in range(24):
            if (x - 11.5) ** 2 + (y - 11.5) ** 2 <= 110:
                c.dot(x, y, blue)
    mark = ['0111110', '1100011', '0000011', '0001110', '0011000', '0000000', '0011000']
    for y, row in enumerate(mark):
        for x, bit in enumerate(row):
            if bit == '1':
                c.fill(5 + 2 * x, 5 + 2 * y, 6 + 2 * x, 6 + 2 * y, (255, 255, 255))
    return c

def main(out):
    os.makedirs(out, exist_ok=True)
    gradient(1138, 87, (250, 250, 240), (214, 223, 247)).save(os.path.join(out, '125.png'))
    gradient(1049, 76, (250, 248, 235), (206, 214, 172)).save(os.path.join(out, '126.png'))
    gradient(1129, 84, (250, 250, 252), (200, 200, 212)).save(os.path.join(out, '127.png'))
    for i, ch in enumerate('ABCDEFGH'):
        letter(ch).save(os.path.join(out, '%d.png' % (218 + i)))
    calculator().save(os.path.join(out, '227.png'))
    sizes = {228: (436, 36, (60, 90, 160)), 234: (252, 87, (150, 90, 40)), 233: (37, 96, (40, 40, 40)),
             235: (200, 107, (120, 120, 130)), 236: (110, 93, (30, 130, 60)), 237: (180, 135, (160, 60, 40)),
             232: (53, 91, (60, 60, 160)), 238: (114, 97, (140, 100, 60))}
    for number, (w, h, colour) in sizes.items():
        decoration(w, h, colour).save(os.path.join(out, '%d.png' % number))
    help_button().save(os.path.join(os.path.dirname(out), 'toolbar', 'ppshelp.png'))

if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), 'bitmaps'))
