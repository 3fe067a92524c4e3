"""Draws the e-mail windows' small pictures (run by hand; the PNGs are kept).

128/129: a computer with a smiling or a frowning face; 158-161: the address
list's views; 102: the idea bulb; camera: the capture button.
"""
import struct
import zlib
import math


def png(path, w, h, pixel):
    rows = b"".join(b"\0" + b"".join(struct.pack("BBBB", *pixel(x, y)) for x in range(w))
                    for y in range(h))
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def computer(path, face):
    def px(x, y):
        if 4 <= x < 28 and 3 <= y < 21:
            if 6 <= x < 26 and 5 <= y < 19:
                dx, dy = x - 16, y - 12
                if (dx, dy) in ((-3, -3), (3, -3)):
                    return (0, 0, 0, 255)
                if face(dx, dy):
                    return (0, 0, 0, 255)
                return (255, 230, 120, 255) if face is smile else (255, 120, 120, 255)
            return (90, 90, 110, 255)
        if 12 <= x < 20 and 21 <= y < 25 or 8 <= x < 24 and 25 <= y < 28:
            return (90, 90, 110, 255)
        return (0, 0, 0, 0)
    png(path, 32, 32, px)


def smile(dx, dy):
    return dy == 2 and abs(dx) <= 3 or dy == 1 and abs(dx) == 4


def frown(dx, dy):
    return dy == 2 and abs(dx) <= 3 or dy == 3 and abs(dx) == 4


def view(path, color):
    def px(x, y):
        if (x - 10) ** 2 + (y - 6) ** 2 <= 16:
            return color + (255,)
        if 3 <= x < 17 and 11 <= y < 19 and (x - 10) ** 2 / 49 + (y - 19) ** 2 / 64 <= 1:
            return color + (255,)
        return (0, 0, 0, 0)
    png(path, 20, 20, px)


def bulb(path):
    def px(x, y):
        if (x - 24) ** 2 + (y - 20) ** 2 <= 196:
            return (255, 220, 40, 255)
        if 18 <= x < 30 and 33 <= y < 42:
            return (130, 130, 130, 255) if y % 3 else (90, 90, 90, 255)
        return (0, 0, 0, 0)
    png(path, 48, 48, px)


def camera(path):
    def px(x, y):
        if 4 <= x < 44 and 10 <= y < 34:
            if (x - 24) ** 2 + (y - 22) ** 2 <= 64:
                return (40, 40, 60, 255) if (x - 24) ** 2 + (y - 22) ** 2 > 16 else (120, 160, 220, 255)
            return (70, 70, 80, 255)
        if 16 <= x < 30 and 6 <= y < 10:
            return (70, 70, 80, 255)
        return (0, 0, 0, 0)
    png(path, 48, 40, px)


computer("128.png", smile)
computer("129.png", frown)
view("158.png", (200, 120, 0))
view("159.png", (0, 150, 60))
view("160.png", (0, 90, 200))
view("161.png", (150, 40, 150))
bulb("102.png")
camera("camera.png")
