#!/usr/bin/env python3
"""Draws the update window's two pictures: the download arrow (bitmap 103,
58 by 124) and the update badge (bitmap 104, 51 by 39), as PNG files."""
import math, struct, sys, zlib, os


def png(path, px, w, h):
    raw = b''.join(b'\x00' + bytes(c for p in px[y * w:(y + 1) * w] for c in p) for y in range(h))
    def chunk(t, d):
        return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(data)


WHITE = (255, 255, 255)
BLUE = (36, 94, 220)
LIGHT = (150, 185, 245)
GREEN = (0, 170, 60)


def arrow():
    w, h = 58, 124
    px = [WHITE] * (w * h)
    for y in range(h):
        for x in range(w):
            shaft = 19 <= x <= 38 and 4 <= y <= 78
            head = 78 <= y <= 112 and abs(x - 28.5) <= (112 - y) * 0.85
            if shaft or head:
                t = y / h
                px[y * w + x] = tuple(int(LIGHT[i] * (1 - t) + BLUE[i] * t) for i in range(3))
    for x in range(4, 54):
        for y in (118, 119, 120):
            px[y * w + x] = BLUE
    return px, w, h


def badge():
    w, h = 51, 39
    px = [WHITE] * (w * h)
    cx, cy, r = 19.5, 19.5, 17
    for y in range(h):
        for x in range(w):
            d = math.hypot(x - cx, y - cy)
            if d <= r:
                px[y * w + x] = BLUE if d > r - 2 else LIGHT
    # a green tick beside the disc
    for i in range(14):
        for t in range(3):
            px[min(h - 1, 24 + i // 2 + t) * w + 30 + i // 2] = GREEN
            px[min(h - 1, 31 - i + t) * w + 37 + i] = GREEN if 37 + i < w else WHITE
    return px, w, h


if __name__ == '__main__':
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), 'bitmaps')
    png(os.path.join(out, '103.png'), *arrow())
    png(os.path.join(out, '104.png'), *badge())
