#!/usr/bin/env python3
"""Writes packaging/veltrane.png: the launcher icon, 256 x 256 RGBA.

The game as its starting scene shows it: the white character standing on
the green ground under the blue sky, a blue cube and a red platform beside
it, on a rounded square. Drawn shape by shape with four samples a pixel
along each axis for smooth edges.

Usage: python3 tools/make_icon.py [OUTPUT]   (standard library only)
"""
import struct
import sys
import zlib

SIZE = 256
SAMPLES = 4
SKY = (0, 54, 102)
GROUND = (99, 117, 82)
WHITE = (235, 235, 235)
CUBE = (88, 108, 200)
PLATFORM = (184, 92, 90)


def rounded_square(x, y, radius=40):
    """Whether (x, y) lies in the icon's rounded square."""
    cx = min(max(x, radius), SIZE - radius)
    cy = min(max(y, radius), SIZE - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


# Back to front: ground, cube on its platform, the character.
SHAPES = [
    (box(0, 170, SIZE, SIZE), GROUND),
    (box(150, 96, 214, 146), CUBE),
    (box(136, 146, 228, 164), PLATFORM),
    (disc(96, 70, 17), WHITE),                 # head
    (box(78, 92, 114, 150), WHITE),            # torso
    (box(68, 94, 76, 140), WHITE),             # arms
    (box(116, 94, 124, 140), WHITE),
    (box(80, 150, 94, 206), WHITE),            # legs
    (box(98, 150, 112, 206), WHITE),
]


def colour_at(x, y):
    """The colour under a sample, or None outside the icon."""
    if not rounded_square(x, y):
        return None
    colour = SKY
    for inside, shape_colour in SHAPES:
        if inside(x, y):
            colour = shape_colour
    return colour


def pixel(px, py):
    """A pixel's RGBA, averaged over its samples."""
    totals = [0, 0, 0]
    covered = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            colour = colour_at(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
            if colour is None:
                continue
            covered += 1
            for i in range(3):
                totals[i] += colour[i]
    if covered == 0:
        return (0, 0, 0, 0)
    return tuple(round(t / covered) for t in totals) + (round(255 * covered / SAMPLES ** 2),)


def png(rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(value for p in row for value in p) for row in rows)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else "packaging/veltrane.png"
    rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    with open(output, "wb") as f:
        f.write(png(rows))


if __name__ == "__main__":
    main()
