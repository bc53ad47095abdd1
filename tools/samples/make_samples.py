#!/usr/bin/env python3
"""Write the demo pictures of the tile wall: samples/sample-1.png ... sample-6.png.

Each picture is a small 350 x 250 RGB image drawn from a formula (gradients,
bands, rings, stripes), so the set is reproducible and needs nothing beyond
the Python standard library. Usage:

    python3 tools/samples/make_samples.py [OUTPUT_DIR]

OUTPUT_DIR defaults to the samples/ folder at the top of the repository.
"""

import math
import os
import struct
import sys
import zlib

WIDTH = 350
HEIGHT = 250


def lerp(a, b, t):
    return a + (b - a) * t


def mix(c1, c2, t):
    t = 0.0 if t < 0.0 else 1.0 if t > 1.0 else t
    return tuple(lerp(x, y, t) for x, y in zip(c1, c2))


def ramp(stops, t):
    """Colour at t (0..1) along a list of (position, (r, g, b)) stops."""
    if t <= stops[0][0]:
        return stops[0][1]
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        if t <= p1:
            return mix(c0, c1, (t - p0) / (p1 - p0))
    return stops[-1][1]


def smooth(edge0, edge1, x):
    t = (x - edge0) / (edge1 - edge0)
    t = 0.0 if t < 0.0 else 1.0 if t > 1.0 else t
    return t * t * (3 - 2 * t)


# --- the six pictures: each function maps (x, y) in pixels to (r, g, b) ----

def sunset(x, y):
    """Warm sky over a dark sea, with a soft sun."""
    u, v = x / WIDTH, y / HEIGHT
    sky = ramp([(0.0, (46, 26, 92)), (0.45, (214, 78, 110)), (0.68, (252, 170, 92))], v)
    d = math.hypot(x - WIDTH * 0.62, y - HEIGHT * 0.62)
    sky = mix(sky, (255, 226, 150), 1 - smooth(34, 40, d))
    if v > 0.68:
        sea = ramp([(0.68, (92, 44, 96)), (1.0, (24, 14, 48))], v)
        glint = 0.5 + 0.5 * math.sin(y * 0.9 + 3 * math.sin(u * 9))
        near_sun = 1 - smooth(20, 70, abs(x - WIDTH * 0.62))
        return mix(sea, (250, 180, 110), 0.5 * glint * near_sun)
    return sky


def waves(x, y):
    """Layered blue waves."""
    u = x / WIDTH
    colours = [(196, 234, 246), (120, 196, 228), (58, 146, 204), (28, 96, 168), (14, 52, 112)]
    for i, colour in enumerate(colours):
        crest = HEIGHT * (0.18 + 0.19 * i) + 14 * math.sin(u * 2 * math.pi * (1.2 + 0.3 * i) + i)
        if y < crest:
            return colour
    return (8, 30, 70)


def rings(x, y):
    """Concentric green rings around an off-centre point."""
    d = math.hypot(x - WIDTH * 0.3, y - HEIGHT * 0.4)
    band = int(d // 22)
    base = ramp([(0.0, (222, 240, 190)), (0.5, (110, 178, 96)), (1.0, (28, 78, 52))], min(band / 12.0, 1.0))
    edge = d - band * 22
    if edge < 2.5:
        return mix(base, (250, 252, 236), 0.35)
    return base


def diamonds(x, y):
    """Lavender and rose diamond lattice."""
    size = 35.0
    a = (x + y) / size
    b = (x - y) / size
    cell = (int(math.floor(a)) + int(math.floor(b))) % 2
    t = y / HEIGHT
    light = ramp([(0.0, (236, 214, 246)), (1.0, (206, 170, 230))], t)
    dark = ramp([(0.0, (178, 120, 196)), (1.0, (120, 72, 160))], t)
    colour = light if cell == 0 else dark
    fa, fb = a - math.floor(a), b - math.floor(b)
    if min(fa, 1 - fa) < 0.05 or min(fb, 1 - fb) < 0.05:
        return (246, 226, 236)
    return colour


def stripes(x, y):
    """Diagonal teal and sand stripes over a horizontal gradient."""
    u = x / WIDTH
    stripe = int((x * 0.8 + y) // 28) % 3
    palette = [
        mix((22, 120, 128), (16, 84, 104), u),
        mix((92, 190, 176), (60, 160, 168), u),
        mix((240, 220, 176), (226, 196, 150), u),
    ]
    return palette[stripe]


def burst(x, y):
    """Golden rays around a bright centre."""
    cx, cy = WIDTH * 0.5, HEIGHT * 0.55
    ang = math.atan2(y - cy, x - cx)
    d = math.hypot(x - cx, y - cy)
    ray = int(((ang + math.pi) / (2 * math.pi)) * 16) % 2
    outer = (232, 128, 30) if ray else (246, 168, 44)
    centre = (255, 242, 190)
    colour = mix(centre, outer, smooth(20, 90, d))
    return mix(colour, (150, 58, 24), smooth(150, 240, d))


PICTURES = [sunset, waves, rings, diamonds, stripes, burst]


# --- PNG writing --------------------------------------------------------------

def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filter_row(row, prev):
    """Pick the PNG filter that gives the smallest sum of residuals for a row."""
    bpp = 3
    n = len(row)
    candidates = []
    candidates.append((0, bytes(row)))
    sub = bytes((row[i] - (row[i - bpp] if i >= bpp else 0)) & 0xFF for i in range(n))
    candidates.append((1, sub))
    up = bytes((row[i] - prev[i]) & 0xFF for i in range(n))
    candidates.append((2, up))
    pae = bytes((row[i] - paeth(row[i - bpp] if i >= bpp else 0, prev[i],
                                prev[i - bpp] if i >= bpp else 0)) & 0xFF for i in range(n))
    candidates.append((4, pae))

    def cost(data):
        return sum(v if v < 128 else 256 - v for v in data)

    kind, data = min(candidates, key=lambda c: cost(c[1]))
    return bytes([kind]) + data


def chunk(tag, data):
    body = tag + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png_bytes(pixel):
    raw = bytearray()
    prev = bytes(WIDTH * 3)
    for y in range(HEIGHT):
        row = bytearray()
        for x in range(WIDTH):
            r, g, b = pixel(x + 0.5, y + 0.5)
            row += bytes((int(round(r)), int(round(g)), int(round(b))))
        raw += filter_row(row, prev)
        prev = bytes(row)
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = argv[1] if len(argv) > 1 else os.path.join(here, "..", "..", "samples")
    os.makedirs(out_dir, exist_ok=True)
    for number, picture in enumerate(PICTURES, start=1):
        path = os.path.join(out_dir, "sample-%d.png" % number)
        data = png_bytes(picture)
        with open(path, "wb") as f:
            f.write(data)
        print("%s  %d bytes" % (os.path.normpath(path), len(data)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
