#!/usr/bin/env python3
"""Draws the Document Manager's cell pictures and its grid pointer as PNG files:
173 the printed tick (16x16), 179 the stored document, a page under a magnifier
(22x15), 182 the create square (13x13), DocGridPointer a pointing hand (16x16)."""
import os, sys
from make_icons import Canvas, png, INK, BLUE, PALE

TICK = (30, 80, 200, 255)
WHITE = (255, 255, 255, 255)
BLACK = (0, 0, 0, 255)

def tick():
    c = Canvas(16, 16)
    for dx in (0, 1):
        c.line(3 + dx, 8, 6 + dx, 12, TICK)
        c.line(6 + dx, 12, 13 + dx, 3, TICK)
    return c

def see():
    c = Canvas(22, 15)
    c.rect(2, 0, 12, 14, INK, PALE)
    for y in (3, 6, 9):
        c.line(4, y, 10, y, BLUE)
    c.circle(14, 7, 4, INK, WHITE)
    c.line(17, 10, 21, 14, INK)
    c.line(16, 10, 20, 14, INK)
    return c

def create():
    c = Canvas(13, 13)
    c.rect(1, 1, 11, 11, INK, BLUE)
    return c

def pointer():
    c = Canvas(16, 16)
    c.rect(5, 0, 8, 9, BLACK, WHITE)       # finger
    c.rect(3, 7, 13, 15, BLACK, WHITE)     # hand
    c.line(9, 7, 9, 10, BLACK)
    c.line(11, 7, 11, 10, BLACK)
    return c

if __name__ == '__main__':
    out = os.path.join(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(__file__), 'bitmaps')
    for name, c in (('173', tick()), ('179', see()), ('182', create()), ('DocGridPointer', pointer())):
        png(os.path.join(out, name + '.png'), c.px, c.w, c.h)
