#!/usr/bin/env python3
"""Draws the program's icons (resources/icons/*.png): 32x32 RGBA pictures of
simple shapes on a rounded square, one colour per instrument family.

The shapes are tested point by point on a 4x4 grid inside every pixel, which
gives smooth edges without an image library. Run it from anywhere:
    python3 scripts/make_icons.py
"""
import math
import os
import struct
import zlib

SIZE = 32
GRID = 4  # samples per pixel and axis


def hex_rgb(h):
    return tuple(int(h[i:i + 2], 16) for i in (1, 3, 5))


# --- shapes: callables (x, y) -> inside --------------------------------------

def rrect(x0, y0, x1, y1, r):
    def f(x, y):
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return f


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = 0.0 if dx == dy == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy))


def polyline(points, width):
    half = width / 2.0
    segs = list(zip(points, points[1:]))

    def f(x, y):
        return any(segment_distance(x, y, a[0], a[1], b[0], b[1]) <= half for a, b in segs)
    return f


def polygon(points):
    def f(x, y):
        inside = False
        n = len(points)
        for i in range(n):
            (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                inside = not inside
        return inside
    return f


def clip(shape, box):
    return lambda x, y: shape(x, y) and box(x, y)


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


# --- paint ---------------------------------------------------------------------

class Canvas:
    def __init__(self):
        self.px = [[(0.0, 0.0, 0.0, 0.0) for _ in range(SIZE)] for _ in range(SIZE)]

    def fill(self, shape, colour, alpha=1.0):
        """colour: "#rrggbb" or a callable (x, y) -> (r, g, b)."""
        for j in range(SIZE):
            for i in range(SIZE):
                hits = 0
                for sj in range(GRID):
                    for si in range(GRID):
                        if shape(i + (si + 0.5) / GRID, j + (sj + 0.5) / GRID):
                            hits += 1
                if not hits:
                    continue
                a = alpha * hits / (GRID * GRID)
                c = colour(i + 0.5, j + 0.5) if callable(colour) else hex_rgb(colour)
                r0, g0, b0, a0 = self.px[j][i]
                out = a + a0 * (1 - a)
                mix = lambda s, d: (s * a + d * a0 * (1 - a)) / out
                self.px[j][i] = (mix(c[0], r0), mix(c[1], g0), mix(c[2], b0), out)

    def png(self):
        rows = b""
        for row in self.px:
            rows += b"\x00" + b"".join(
                bytes((round(r), round(g), round(b), round(a * 255))) for r, g, b, a in row)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
        ihdr = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(rows, 9)) +
                chunk(b"IEND", b""))


def tile(top, bottom):
    """The rounded square every icon stands on: a vertical gradient with a darker rim."""
    c = Canvas()
    t, b = hex_rgb(top), hex_rgb(bottom)
    rim = tuple(v * 0.7 for v in b)
    c.fill(rrect(1, 1, 31, 31, 6), lambda x, y: rim)
    grad = lambda x, y: tuple(t[k] + (b[k] - t[k]) * (y - 2) / 28 for k in range(3))
    c.fill(rrect(2, 2, 30, 30, 5), grad)
    # a soft highlight on the upper half
    c.fill(rrect(3, 3, 29, 14, 4), "#ffffff", 0.10)
    return c


def axes(c):
    c.fill(polyline([(6, 6), (6, 26), (27, 26)], 1.6), "#ffffff", 0.85)


# --- the icons -----------------------------------------------------------------

def gas_adsorption():
    # gas molecules settling on a solid surface, a second layer forming
    c = tile("#3a7fd0", "#1a4f8f")
    c.fill(rrect(4, 21, 28, 27.5, 1.5), "#d3d8df")
    c.fill(rrect(4, 25.5, 28, 27.5, 1), "#aab1bb")
    for x in (7, 11.5, 16, 20.5, 25):
        c.fill(circle(x, 18.6, 2.3), "#8fe6ff")
    for x in (9.25, 13.75, 18.25):
        c.fill(circle(x, 14.6, 2.3), "#8fe6ff", 0.9)
    for x, y in ((11, 7), (20, 9.5), (25, 5.5)):
        c.fill(circle(x, y, 2.0), "#ffffff", 0.9)
    return c


def static_chemisorption():
    # molecules bonded to a metal particle on its support
    c = tile("#f0923a", "#b95a12")
    c.fill(rrect(4, 23, 28, 27.5, 1.5), "#d3d8df")
    c.fill(clip(ellipse(16, 23, 8.5, 7.5), lambda x, y: y <= 23), "#ffd54a")
    c.fill(clip(ellipse(14, 20, 3, 2), lambda x, y: True), "#fff3b8", 0.7)
    for (ax, ay), (bx, by) in (((10.5, 18.5), (7, 11)), ((16, 15.5), (16, 8)), ((21.5, 18.5), (25, 11))):
        c.fill(polyline([(ax, ay), (bx, by)], 1.4), "#ffffff")
        c.fill(circle(bx, by, 2.5), "#ffffff")
        c.fill(circle(bx, by, 1.3), "#e0463a")
    return c


def mercury_porosimetry():
    # mercury pressed from a pool into a pore of the solid
    c = tile("#8357c0", "#4f2d7a")
    c.fill(rrect(4, 14, 13.5, 28, 1.2), "#d9c49a")
    c.fill(rrect(18.5, 14, 28, 28, 1.2), "#d9c49a")
    silver = lambda x, y: tuple(250 - 70 * max(0.0, min(1.0, (x - 4) / 24)) for _ in range(3))
    mercury = lambda x, y: rrect(4, 4.5, 28, 12.5, 3)(x, y) or rrect(13.8, 9, 18.2, 24, 2.2)(x, y)
    c.fill(lambda x, y: any(mercury(x + dx, y + dy) for dx, dy in ((0.8, 0), (-0.8, 0), (0, 0.8), (0, -0.8))),
           "#3b3f46")
    c.fill(mercury, silver)
    c.fill(rrect(6.5, 6, 17, 7.6, 0.75), "#ffffff", 0.85)
    c.fill(rrect(14.9, 12.5, 15.9, 21, 0.5), "#ffffff", 0.7)
    return c


def dynamic_chemisorption():
    # a detector peak over time
    c = tile("#3cad5e", "#1f7238")
    axes(c)
    pts = [(7 + k * 0.5, 25 - 17 * math.exp(-((7 + k * 0.5 - 16) / 3.6) ** 2)) for k in range(41)]
    c.fill(polygon(pts + [(27, 25.2), (7, 25.2)]), "#ffe36a", 0.35)
    c.fill(polyline(pts, 2.2), "#ffe36a")
    return c


def particle_sizing():
    # particles of several sizes
    c = tile("#1ba6ad", "#0b6a70")
    for x, y, r in ((11.5, 12.5, 6), (22.5, 9.5, 4), (21.5, 20.5, 3.4), (10, 24, 2.8), (26, 25.5, 2.2),
                    (16.5, 26.5, 1.6)):
        c.fill(circle(x, y, r), "#0a5459")
        c.fill(circle(x, y, r - 0.9), "#e8fbfc")
        c.fill(circle(x - r * 0.35, y - r * 0.35, r * 0.3), "#ffffff", 0.9)
    return c


def pycnometry():
    # the sample cell: a glass cylinder with granules
    c = tile("#c9425a", "#8a1f33")
    glass = "#e3f1f8"
    c.fill(rrect(10, 9, 22, 26, 0.5), glass)
    c.fill(ellipse(16, 26, 6, 2.2), glass)
    for x, y in ((12.5, 24), (15.5, 25), (18.5, 24), (20, 21.5), (14, 21.5), (17, 22)):
        c.fill(circle(x, y, 1.5), "#6b4a32")
    c.fill(ellipse(16, 9, 6, 2.2), "#b9d3e0")
    c.fill(rrect(9, 4.5, 23, 8.5, 1.5), "#4a4f57")
    c.fill(rrect(11, 10.5, 12.3, 20, 0.6), "#ffffff", 0.8)
    return c


def breakthrough():
    # the outlet concentration rising once the bed is loaded
    c = tile("#d24f9c", "#8d2a66")
    axes(c)
    pts = [(7 + k * 0.5, 25 - 17 / (1 + math.exp(-(7 + k * 0.5 - 17) / 1.6))) for k in range(41)]
    c.fill(polyline(pts, 2.2), "#ffffff")
    c.fill(polyline([(7, 8), (27, 8)], 0.9), "#ffffff", 0.45)
    return c


def other():
    # a report sheet
    c = tile("#8c949c", "#5c636a")
    sheet = polygon([(9, 5), (19.5, 5), (24, 9.5), (24, 27), (9, 27)])
    c.fill(sheet, "#fbfbfb")
    c.fill(polygon([(19.5, 5), (24, 9.5), (19.5, 9.5)]), "#c9ced4")
    for y in (13, 17, 21):
        c.fill(rrect(11.5, y, 21.5, y + 1.4, 0.6), "#7a828a")
    return c


ICONS = {
    "gas-adsorption.png": gas_adsorption,
    "static-chemisorption.png": static_chemisorption,
    "mercury-porosimetry.png": mercury_porosimetry,
    "dynamic-chemisorption.png": dynamic_chemisorption,
    "particle-sizing.png": particle_sizing,
    "pycnometry.png": pycnometry,
    "breakthrough.png": breakthrough,
    "other.png": other,
}


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "icons")
    os.makedirs(out, exist_ok=True)
    for name, draw in ICONS.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(draw().png())


if __name__ == "__main__":
    main()
