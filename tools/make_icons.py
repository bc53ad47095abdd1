#!/usr/bin/env python3
"""Draws the page picker's tree icons into res/ (or the folder given as the first argument).

site_house.ico (a house: the web site), site_page.ico (a blank page with a folded corner) and
site_folder.ico (a yellow folder), each holding 16, 24 and 32 pixel images in 32-bit colour with
an alpha channel. The shapes are laid out on a 32-unit grid and scaled to each size; every pixel
is sampled 8 x 8 times so that edges are smooth at every size; outlines are one pixel wide at
every size. The committed .ico files are this script's output (a test compares them).
"""
import struct
import sys
from pathlib import Path

SIZES = (16, 24, 32)
SAMPLES = 8  # per pixel and axis


def inside(poly, x, y):
    # Even-odd rule over the polygon's edges.
    result = False
    n = len(poly)
    for i in range(n):
        (x1, y1), (x2, y2) = poly[i], poly[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            result = not result
    return result


def edge_distance(poly, x, y):
    best = float("inf")
    n = len(poly)
    for i in range(n):
        (x1, y1), (x2, y2) = poly[i], poly[(i + 1) % n]
        dx, dy = x2 - x1, y2 - y1
        length2 = dx * dx + dy * dy
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / length2))
        px, py = x1 + t * dx - x, y1 + t * dy - y
        best = min(best, (px * px + py * py) ** 0.5)
    return best


def rect(x1, y1, x2, y2):
    return [(x1, y1), (x2, y1), (x2, y2), (x1, y2)]


class Shape:
    """A polygon on the 32-unit grid with a fill colour and an optional one-pixel outline."""

    def __init__(self, poly, fill, outline=None):
        self.poly, self.fill, self.outline = poly, fill, outline

    def colour_at(self, x, y, pixel):
        # x, y on the grid; pixel is the grid length of one pixel at the size being drawn.
        if not inside(self.poly, x, y):
            return None
        if self.outline and edge_distance(self.poly, x, y) < pixel:
            return self.outline
        return self.fill


HOUSE = [
    Shape(rect(20.5, 4.5, 25.5, 14), (0xA8, 0x32, 0x26), (0x6E, 0x1E, 0x16)),  # chimney
    Shape(rect(6, 14, 26, 29.5), (0xF6, 0xEA, 0xD0), (0x7A, 0x5A, 0x3A)),  # walls
    Shape([(16, 2.5), (30.5, 16.5), (1.5, 16.5)], (0xC8, 0x3C, 0x2C), (0x7A, 0x22, 0x18)),  # roof
    Shape(rect(13, 20, 19, 29.5), (0x8B, 0x5A, 0x2B), (0x5A, 0x38, 0x18)),  # door
    Shape(rect(20.5, 18.5, 24.5, 22.5), (0x9C, 0xCF, 0xF5), (0x5A, 0x38, 0x18)),  # window
]

PAGE = [
    Shape([(5.5, 1.5), (19, 1.5), (26.5, 9), (26.5, 30.5), (5.5, 30.5)], (0xFF, 0xFF, 0xFF), (0x70, 0x78, 0x84)),
    Shape([(19, 1.5), (19, 9), (26.5, 9)], (0xD4, 0xD9, 0xE0), (0x70, 0x78, 0x84)),  # the folded corner
]

FOLDER = [
    Shape([(1.5, 5.5), (12, 5.5), (14.5, 9), (30.5, 9), (30.5, 27.5), (1.5, 27.5)], (0xE0, 0xA4, 0x1C), (0x9A, 0x6A, 0x08)),
    Shape([(1.5, 12.5), (30.5, 12.5), (30.5, 27.5), (1.5, 27.5)], (0xFF, 0xD4, 0x4C), (0x9A, 0x6A, 0x08)),
]


def render(shapes, size):
    """Rows of (r, g, b, a), top row first; colour not premultiplied."""
    scale = 32 / size
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) * scale
                    y = (py + (sy + 0.5) / SAMPLES) * scale
                    colour = None
                    for shape in shapes:  # later shapes lie on top
                        colour = shape.colour_at(x, y, scale) or colour
                    if colour:
                        r, g, b, covered = r + colour[0], g + colour[1], b + colour[2], covered + 1
            if covered:
                row.append((round(r / covered), round(g / covered), round(b / covered),
                            round(255 * covered / SAMPLES ** 2)))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def icon_image(rows):
    """One image of an .ico file: a BITMAPINFOHEADER of double height, the 32-bit colour rows and
    the 1-bit mask (set where the pixel is fully transparent), both bottom-up."""
    size = len(rows)
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for r, g, b, a in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return header + colour + bytes(mask)


def write_ico(path, shapes):
    images = [icon_image(render(shapes, size)) for size in SIZES]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, image in zip(SIZES, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    for image in images:
        out += image
    path.write_bytes(bytes(out))


if __name__ == "__main__":
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "res"
    folder.mkdir(parents=True, exist_ok=True)
    write_ico(folder / "site_house.ico", HOUSE)
    write_ico(folder / "site_page.ico", PAGE)
    write_ico(folder / "site_folder.ico", FOLDER)
