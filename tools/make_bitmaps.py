#!/usr/bin/env python3
"""Draws the module's toolbar bitmaps into res/: a grid of blue squares turned by an angle, on white.

toolbar.bmp is 16 x 16 at 24 bits per pixel (resource 32535); toolbar_large.bmp is 32 x 32 with a
256-colour palette (resource 32537). Run it again only to change the pictures.
"""
import math
import struct
from pathlib import Path

ANGLE = math.radians(25)


def inside_tile(x, y, size, cells):
    # Turn the pixel centre back by the angle around the middle, then test the grid cell.
    cx = cy = size / 2
    dx, dy = x + 0.5 - cx, y + 0.5 - cy
    rx = dx * math.cos(ANGLE) + dy * math.sin(ANGLE) + cx
    ry = -dx * math.sin(ANGLE) + dy * math.cos(ANGLE) + cy
    cell = size / cells
    margin = size * 0.12
    if not (margin <= rx < size - margin and margin <= ry < size - margin):
        return None
    gx = (rx - margin) / ((size - 2 * margin) / cells)
    gy = (ry - margin) / ((size - 2 * margin) / cells)
    fx, fy = gx - int(gx), gy - int(gy)
    if 0.14 < fx < 0.86 and 0.14 < fy < 0.86:
        return (int(gx) + int(gy)) % 2
    return None


def pixels(size, cells):
    blues = [(0x1E, 0x5E, 0xD8), (0x4A, 0x90, 0xF0)]  # (r, g, b)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            t = inside_tile(x, y, size, cells)
            row.append((255, 255, 255) if t is None else blues[t])
        rows.append(row)
    return rows


def write_bmp24(path, rows):
    h, w = len(rows), len(rows[0])
    stride = (w * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        data += line + b"\0" * (stride - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    path.write_bytes(b"BM" + struct.pack("<IHHI", 14 + len(header) + len(data), 0, 0, 54) + header + data)


def write_bmp8(path, rows):
    h, w = len(rows), len(rows[0])
    palette = sorted({p for row in rows for p in row})
    palette += [(0, 0, 0)] * (256 - len(palette))
    index = {p: i for i, p in enumerate(palette)}
    stride = (w + 3) & ~3
    data = bytearray()
    for row in reversed(rows):
        line = bytes(index[p] for p in row)
        data += line + b"\0" * (stride - len(line))
    pal = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    header = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 0, len(data), 2835, 2835, 256, 0)
    offset = 14 + len(header) + len(pal)
    path.write_bytes(b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset) + header + pal + data)


if __name__ == "__main__":
    res = Path(__file__).resolve().parent.parent / "res"
    write_bmp24(res / "toolbar.bmp", pixels(16, 3))
    write_bmp8(res / "toolbar_large.bmp", pixels(32, 4))
