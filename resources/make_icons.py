#!/usr/bin/env python3
"""Draws the estimate window's small toolbar pictures (one flat style) as PNG files."""
import struct, sys, zlib, math, os

W = H = 24

def png(path, px, w=W, h=H):
    raw = b''.join(b'\x00' + bytes(c for p in px[y * w:(y + 1) * w] for c in p) for y in range(h))
    def chunk(t, d):
        return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(data)

class Canvas:
    def __init__(self, w=W, h=H):
        self.w, self.h = w, h
        self.px = [(0, 0, 0, 0)] * (w * h)
    def dot(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = c
    def rect(self, x0, y0, x1, y1, c, fill=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                if edge:
                    self.dot(x, y, c)
                elif fill:
                    self.dot(x, y, fill)
    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.dot(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)
    def circle(self, cx, cy, r, c, fill=None):
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot(x - cx, y - cy)
                if abs(d - r) < 0.6:
                    self.dot(x, y, c)
                elif fill and d < r:
                    self.dot(x, y, fill)

INK = (40, 60, 110, 255)
BLUE = (70, 120, 200, 255)
PALE = (225, 235, 250, 255)
RED = (200, 60, 50, 255)
GREEN = (60, 150, 80, 255)
YELLOW = (240, 200, 70, 255)

def page(c):
    c.rect(5, 2, 18, 21, INK, PALE)
    c.line(15, 2, 18, 5, INK)

def draw(name):
    c = Canvas()
    if name == 'new':
        page(c); c.line(12, 8, 12, 16, GREEN); c.line(8, 12, 16, 12, GREEN)
    elif name == 'open':
        c.rect(2, 7, 21, 19, INK, YELLOW); c.rect(2, 5, 9, 7, INK, YELLOW)
    elif name == 'save':
        c.rect(3, 3, 20, 20, INK, BLUE); c.rect(7, 3, 16, 9, INK, PALE); c.rect(6, 13, 17, 20, INK, PALE)
    elif name == 'print':
        c.rect(6, 2, 17, 9, INK, PALE); c.rect(2, 9, 21, 17, INK, BLUE); c.rect(6, 14, 17, 21, INK, PALE)
    elif name == 'address':
        c.rect(4, 2, 19, 21, INK, PALE); c.circle(12, 9, 3, INK, BLUE); c.line(7, 17, 17, 17, INK)
    elif name == 'quickbid':
        c.rect(3, 3, 20, 20, INK, PALE)
        for y in (8, 12, 16):
            c.line(5, y, 18, y, BLUE)
    elif name == 'documents':
        c.rect(3, 5, 14, 21, INK, PALE); c.rect(8, 2, 19, 18, INK, PALE); c.line(10, 7, 17, 7, BLUE); c.line(10, 11, 17, 11, BLUE)
    elif name == 'writer':
        page(c); c.line(8, 18, 17, 7, RED); c.line(9, 19, 18, 8, RED)
    elif name == 'designer':
        page(c); c.rect(8, 6, 15, 10, BLUE, BLUE); c.line(8, 14, 15, 14, INK); c.line(8, 17, 15, 17, INK)
    elif name == 'map':
        c.rect(2, 4, 21, 19, INK, PALE); c.line(2, 12, 21, 9, GREEN); c.circle(14, 10, 3, RED, RED)
    elif name == 'options':
        c.circle(12, 12, 7, INK, BLUE); c.circle(12, 12, 3, INK, PALE)
    elif name == 'email':
        c.rect(2, 6, 21, 18, INK, PALE); c.line(2, 6, 11, 13, INK); c.line(21, 6, 12, 13, INK)
    elif name == 'pricepersq':
        c.circle(12, 12, 9, INK, YELLOW); c.line(12, 5, 12, 19, INK); c.line(9, 8, 15, 8, INK); c.line(9, 16, 15, 16, INK)
    elif name == 'numbers':
        c.rect(3, 3, 20, 20, INK, PALE)
        for x in (9, 14):
            c.line(x, 3, x, 20, BLUE)
        for y in (9, 14):
            c.line(3, y, 20, y, BLUE)
    elif name == 'measurements':
        c.rect(2, 9, 21, 15, INK, YELLOW)
        for x in range(5, 21, 3):
            c.line(x, 9, x, 11, INK)
    elif name == 'home':
        c.line(3, 12, 12, 3, INK); c.line(12, 3, 21, 12, INK); c.rect(6, 12, 17, 20, INK, PALE); c.rect(10, 15, 13, 20, INK, BLUE)
    elif name == 'copyprice':
        c.line(4, 12, 18, 12, GREEN); c.line(14, 8, 18, 12, GREEN); c.line(14, 16, 18, 12, GREEN)
    return c

def roofplan():
    c = Canvas(60, 40)
    c.rect(4, 8, 55, 35, INK, PALE)
    c.line(4, 8, 16, 21, INK); c.line(55, 8, 43, 21, INK); c.line(4, 35, 16, 21, INK); c.line(55, 35, 43, 21, INK)
    c.line(16, 21, 43, 21, RED)
    return c

if __name__ == '__main__':
    out = sys.argv[1]
    for n in ['new', 'open', 'save', 'print', 'address', 'quickbid', 'documents', 'writer', 'designer', 'map',
              'options', 'email', 'pricepersq', 'numbers', 'measurements', 'home', 'copyprice']:
        c = draw(n)
        png(os.path.join(out, 'toolbar', n + '.png'), c.px)
    r = roofplan()
    png(os.path.join(out, 'bitmaps', '249.png'), r.px, r.w, r.h)
