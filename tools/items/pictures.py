#!/usr/bin/env python3
"""Draws the inventory pictures of the items (assets/sprites/objetos/NAME.png): a flat
silhouette of each item on a transparent square, made of boxes, discs and bars. Run it again
after changing a shape; the pictures are committed."""
import math
import os
import struct
import zlib

SIZE = 128
OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sprites", "objetos")


def png(path, pixels):
    raw = b"".join(b"\0" + bytes(row) for row in pixels)

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    head = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# Shapes are signed distances in pixels (negative inside).
def box(cx, cy, hw, hh, angle=0.0):
    c, s = math.cos(angle), math.sin(angle)

    def d(x, y):
        x, y = x - cx, y - cy
        x, y = c * x + s * y, -s * x + c * y
        qx, qy = abs(x) - hw, abs(y) - hh
        out = math.hypot(max(qx, 0), max(qy, 0))
        return out + min(max(qx, qy), 0)
    return d


def disc(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, w):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - w / 2


def draw(parts):
    """parts: (shape, rgb) drawn in order, each with a dark outline."""
    img = [[0] * (SIZE * 4) for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            px, py = x + 0.5, y + 0.5
            r = g = b = a = 0.0
            for shape, rgb in parts:
                d = shape(px, py)
                cover = min(max(0.5 - d, 0), 1)
                edge = min(max(0.5 - (d + 3), 0), 1)  # inside by more than 3 px: the fill
                if cover <= 0:
                    continue
                col = [c * edge + 0.12 * (1 - edge) for c in rgb]
                r, g, b = (r * (1 - cover) + col[0] * cover, g * (1 - cover) + col[1] * cover,
                           b * (1 - cover) + col[2] * cover)
                a = a + cover * (1 - a)
            img[y][x * 4:x * 4 + 4] = [int(r * 255), int(g * 255), int(b * 255), int(a * 255)]
    return img


WOOD, METAL, DARK, GOLD = (0.55, 0.36, 0.2), (0.62, 0.64, 0.68), (0.25, 0.25, 0.28), (0.9, 0.72, 0.2)
PAPER, GLASS, STONE = (0.9, 0.86, 0.74), (0.55, 0.75, 0.6), (0.58, 0.58, 0.56)

PICTURES = {
    "lampara": [(box(64, 24, 18, 8), DARK), (box(64, 66, 26, 34), (0.95, 0.75, 0.35)),
                (box(64, 108, 32, 8), DARK)],
    "revolver": [(box(58, 52, 40, 10), METAL), (disc(70, 60, 14), DARK),
                 (box(86, 84, 10, 24, -0.35), WOOD)],
    "rifle": [(box(64, 64, 58, 6, -0.6), METAL), (box(36, 86, 22, 10, -0.6), WOOD)],
    "municion": [(box(64, 70, 40, 28), (0.7, 0.55, 0.3)), (box(64, 50, 40, 8), (0.5, 0.1, 0.1))],
    "analgesicos": [(box(64, 72, 26, 36), (0.9, 0.9, 0.92)), (box(64, 30, 28, 9), (0.8, 0.2, 0.2))],
    "cruz": [(box(64, 64, 9, 50), WOOD), (box(64, 44, 34, 9), WOOD)],
    "piedra": [(disc(64, 70, 40), STONE)],
    "llave": [(ring(38, 64, 18, 10), GOLD), (box(80, 64, 34, 6), GOLD), (box(104, 74, 5, 10), GOLD)],
    "clavos": [(box(44, 64, 4, 40, 0.3), METAL), (box(64, 64, 4, 40), METAL),
               (box(84, 64, 4, 40, -0.3), METAL)],
    "vinilo": [(disc(64, 64, 50), DARK), (disc(64, 64, 14), (0.8, 0.3, 0.25))],
    "martillo": [(box(64, 76, 7, 42), WOOD), (box(64, 30, 32, 11), METAL)],
    "cuerda": [(ring(64, 64, 36, 10), (0.75, 0.62, 0.4)), (ring(64, 64, 20, 10), (0.75, 0.62, 0.4))],
    "foto": [(box(64, 64, 46, 36), PAPER), (box(64, 60, 34, 22), (0.45, 0.4, 0.35))],
    "botella": [(box(64, 80, 22, 36), GLASS), (box(64, 28, 8, 20), GLASS)],
    "saco": [(disc(64, 76, 40), (0.6, 0.5, 0.35)), (box(64, 30, 14, 10), (0.5, 0.4, 0.28))],
    "estatuilla": [(disc(64, 34, 14), GOLD), (box(64, 76, 20, 32), GOLD), (box(64, 112, 30, 7), GOLD)],
    "tabaco": [(box(64, 64, 20, 46, 0.5), (0.45, 0.3, 0.12)), (box(64, 64, 24, 6, 0.5), (0.7, 0.6, 0.3))],
}

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, parts in PICTURES.items():
        png(os.path.join(OUT, name + ".png"), draw(parts))
        print(name)
