#!/usr/bin/env python3
"""Draws the editor's own button pictures, for the buttons the desktop's icon
theme has no fitting icon for (same flat style as the estimate window's)."""
import os, sys
from make_icons import Canvas, png, INK, BLUE, PALE, RED, YELLOW

def draw(name):
    c = Canvas()
    if name == 'insert-table':
        c.rect(2, 4, 21, 19, INK, PALE)
        c.rect(2, 4, 21, 8, INK, BLUE)
        for x in (8, 15):
            c.line(x, 4, x, 19, INK)
        for y in (12, 16):
            c.line(2, y, 21, y, INK)
    elif name == 'format-list-unordered':
        for y in (5, 11, 17):
            c.circle(4, y + 1, 1.6, INK, INK)
            c.line(9, y + 1, 21, y + 1, INK)
            c.line(9, y + 2, 21, y + 2, INK)
    elif name == 'format-painter':
        c.rect(3, 2, 18, 8, INK, YELLOW)
        c.line(18, 5, 21, 5, INK); c.line(21, 5, 21, 11, INK); c.line(21, 11, 11, 11, INK)
        c.rect(10, 11, 12, 21, INK, BLUE)
    elif name == 'format-text-highlight':
        c.rect(3, 17, 20, 21, INK, YELLOW)
        c.line(8, 15, 15, 3, INK); c.line(11, 15, 18, 3, INK); c.line(8, 15, 11, 15, INK); c.line(15, 3, 18, 3, INK)
        c.line(9, 15, 16, 3, BLUE)
    elif name == 'format-text-color':
        c.line(5, 15, 11, 2, INK); c.line(6, 15, 12, 2, INK)
        c.line(12, 2, 18, 15, INK); c.line(13, 2, 19, 15, INK)
        c.line(8, 10, 16, 10, INK)
        c.rect(3, 18, 20, 21, RED, RED)
    elif name == 'insert-text-image':
        c.rect(2, 2, 21, 21, INK, PALE)
        c.line(6, 6, 17, 6, INK); c.line(6, 7, 17, 7, INK); c.line(11, 6, 11, 17, INK); c.line(12, 6, 12, 17, INK)
        c.line(3, 20, 9, 14, BLUE); c.line(9, 14, 14, 19, BLUE); c.line(14, 19, 17, 16, BLUE); c.line(17, 16, 20, 19, BLUE)
    return c

NAMES = ['insert-table', 'format-list-unordered', 'format-painter', 'format-text-highlight', 'format-text-color',
         'insert-text-image']

if __name__ == '__main__':
    out = sys.argv[1]
    for n in NAMES:
        png(os.path.join(out, 'editor', n + '.png'), draw(n).px)
