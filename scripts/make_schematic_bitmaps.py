#!/usr/bin/env python3
"""Draws the monochrome strips of the instrument schematics and writes them,
with the schematics' texts, to resources/schematic.rc. Run it from anywhere:
    python3 scripts/make_schematic_bitmaps.py

A strip is frames of equal size side by side: the state frames, the base
frame (when the control has one), then the overlay frames; controls drawn
with a highlighted look have a second row of the same frames. Black pixels
('#') take the control's colour in the base frame, are combined with it by
exclusive or in the state frame (so a pixel black in both comes out black)
and take the overlay's colour in an overlay frame.
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'resources', 'schematic.rc')

# Port directions around a key's first cell: 0 up-left ... 8 down-right.
DIRS = {0: (-1, -1), 1: (0, -1), 2: (1, -1), 3: (-1, 0), 4: (0, 0), 5: (1, 0), 6: (-1, 1), 7: (0, 1), 8: (1, 1)}


class Frame:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0] * w for _ in range(h)]

    def set(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = 1

    def rect(self, x0, y0, x1, y1):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y)

    def line(self, x0, y0, x1, y1, t=2):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            x = x0 + (x1 - x0) * i / n
            y = y0 + (y1 - y0) * i / n
            for dy in range(t):
                for dx in range(t):
                    self.set(int(round(x)) + dx, int(round(y)) + dy)

    def disk(self, cx, cy, r):
        for y in range(self.h):
            for x in range(self.w):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.set(x, y)

    def ring(self, cx, cy, r, t=1.2):
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if r - t <= d <= r:
                    self.set(x, y)


def strip(frames, two_rows=False):
    rows = []
    h = frames[0].h
    for y in range(h):
        rows.append(''.join(''.join('#' if f.px[y][x] else '.' for x in range(f.w)) for f in frames))
    if two_rows:
        rows = rows + rows
    return rows


BITMAPS = {}


def add(bid, frames, two_rows=False):
    BITMAPS[bid] = strip(frames, two_rows)


# ---------------------------------------------------------------- pipes
# One cell each: an empty state frame and the pipe in the base frame.

def pipe(bid, *ends, extra=None):
    base = Frame(8, 8)
    for e in ends:
        dx, dy = DIRS[e]
        base.line(3, 3, 3 + dx * 4, 3 + dy * 4)
    if extra:
        extra(base)
    add(bid, [Frame(8, 8), base])


pipe(3015, 3, 5)          # _ = horizontal run
pipe(3013, 1, 7)          # ! vertical run
pipe(3017, 3, 7)          # + west and south
pipe(3020, 5, 7)          # ] east and south
pipe(3016, 3, 1)          # west and north
pipe(3019, 1, 5)          # / north and east
pipe(3002, 3, 5, 1)       # tee west, east, north
pipe(3004, 1, 7, 5)       # tee north, south, east
pipe(3006, 1, 7, 3)       # tee north, south, west
pipe(3011, 4)             # a joint
pipe(3111, 3, 5, extra=lambda f: f.rect(3, 1, 4, 6))        # a restriction across the run
pipe(3116, 1, extra=lambda f: f.rect(1, 5, 6, 6))           # an outlet closing a run from above
pipe(3117, 7, extra=lambda f: f.rect(1, 1, 6, 2))           # a vent on top of a run
pipe(2075, 3, extra=lambda f: (f.line(4, 1, 6, 3, 1), f.line(4, 6, 6, 4, 1)))  # an exhaust arrow


# ---------------------------------------------------------------- pictures

def picture(bid, w, h, draw):
    f = Frame(w, h)
    draw(f)
    add(bid, [f])


picture(1030, 8, 8, lambda f: f.rect(2, 0, 5, 7))                        # oven wall
picture(3129, 16, 16, lambda f: (f.rect(2, 8, 13, 9), f.rect(6, 0, 9, 8), f.line(2, 10, 5, 15, 1),
                                 f.line(13, 10, 10, 15, 1)))              # vent
picture(3101, 8, 8, lambda f: (f.rect(1, 1, 6, 6), f.rect(3, 3, 4, 4)))   # septum
picture(3130, 16, 8, lambda f: (f.line(0, 3, 11, 3, 2), f.line(10, 0, 15, 4, 1), f.line(10, 7, 15, 4, 1)))


# ---------------------------------------------------------------- valves

def valve(bid, states, two_rows, overlay_ports, size=24):
    """A round valve: the disk in the valve's colour with a black rim; each
    state marks its position with a notch; each overlay is a channel from the
    rim in the direction of the port whose gas colours it to the centre (a
    dot in the centre for the default colour, a ring for black)."""
    c = size / 2
    frames = []
    for s in range(states):
        f = Frame(size, size)
        f.ring(c, c, c)
        ang = math.pi * (0.75 + 0.5 * s)
        f.disk(c + math.cos(ang) * (c - 3), c + math.sin(ang) * (c - 3), 1.5)
        frames.append(f)
    base = Frame(size, size)
    base.disk(c, c, c)
    frames.append(base)
    for p in overlay_ports:
        f = Frame(size, size)
        if p == -1:
            f.disk(c, c, 2)
        elif p == -2:
            f.ring(c, c, 4, 1.5)
        else:
            dx, dy = DIRS[p]
            n = math.hypot(dx, dy) or 1
            ex, ey = c - 1 + dx / n * (c - 2), c - 1 + dy / n * (c - 2)
            f.line(int(c - 1), int(c - 1), int(round(ex)), int(round(ey)), 2)
        frames.append(f)
    add(bid, frames, two_rows)


valve(1044, 2, True, [])
valve(1045, 2, True, [])
valve(3000, 2, True, [3, -2, 4, 4])
valve(3001, 2, True, [4, -2, 8, 4])
valve(3112, 3, True, [1, 1, -1, 6, 1, 5, 6, 2])
valve(3113, 3, True, [1, 3, 1, 3, -1])
valve(3114, 2, False, [6, 5, 3, 6, 3, 5])
valve(3122, 3, True, [3, 6, 6, 3, 8, 5])
valve(3123, 3, True, [7, 3, 7, 3])
valve(3119, 3, True, [8, 3, 8, 3, -1])
valve(3124, 3, True, [3, -1, 3])
valve(3126, 3, True, [3, -1, 3])
valve(3125, 3, True, [1, 3, 1, 3, -1])
valve(3121, 3, True, [3, -1, 3, -1])


# ---------------------------------------------------------------- instruments

def reflux():
    w, h = 16, 72
    state = Frame(w, h)
    state.rect(4, 0, 4, 50)
    state.rect(11, 0, 11, 50)
    state.ring(8, 60, 8)
    heat_left, heat_right, gas = Frame(w, h), Frame(w, h), Frame(w, h)
    for y in range(4, 48, 6):
        heat_left.rect(1, y, 3, y + 2)
        heat_right.rect(12, y, 14, y + 2)
    gas.rect(7, 0, 8, 56)
    gas.disk(8, 60, 5)
    add(3127, [state, heat_left, heat_right, gas])


def sample_tube(bid, base_frame, overlays):
    w, h = 16, 24
    state = Frame(w, h)
    state.rect(2, 0, 2, 16)
    state.rect(13, 0, 13, 16)
    state.ring(8, 17, 6)
    frames = [state]
    if base_frame:
        b = Frame(w, h)
        b.rect(4, 0, 11, 16)
        b.disk(8, 17, 4)
        frames.append(b)
    for side in range(overlays):
        f = Frame(w, h)
        x = 5 if side == 0 else 9
        f.rect(x, 0, x + 1, 18)
        frames.append(f)
    add(bid, frames)


def detector():
    w, h = 48, 32
    state = Frame(w, h)
    state.rect(0, 0, 47, 0)
    state.rect(0, 31, 47, 31)
    state.rect(0, 0, 0, 31)
    state.rect(47, 0, 47, 31)
    base = Frame(w, h)
    base.rect(1, 1, 46, 30)
    left, right = Frame(w, h), Frame(w, h)
    left.rect(4, 2, 5, 29)
    right.rect(42, 2, 43, 29)
    add(3128, [state, base, left, right], True)


def port_piece(bid, w, h, overlays, state_draw=None):
    state = Frame(w, h)
    if state_draw:
        state_draw(state)
    frames = [state]
    for draw in overlays:
        f = Frame(w, h)
        draw(f)
        frames.append(f)
    add(bid, frames)


reflux()
sample_tube(3118, True, 1)
sample_tube(3131, False, 2)
detector()
# Crossing: the horizontal run through both cells, the vertical one hopping over it.
port_piece(3008, 16, 8, [lambda f: f.rect(0, 3, 7, 4), lambda f: (f.rect(3, 0, 4, 1), f.rect(3, 6, 4, 7),
                                                                   f.rect(2, 1, 5, 2), f.rect(2, 5, 5, 6)),
                         lambda f: f.rect(8, 3, 15, 4)])
# The pipe group at the Novk analysis valve: up, right, down-right.
port_piece(3110, 16, 16, [lambda f: f.rect(3, 0, 4, 4), lambda f: f.rect(3, 3, 15, 4),
                          lambda f: f.line(4, 5, 14, 15, 2)])
# Blend tee: the station line and the blend gas joining from above right.
port_piece(3115, 16, 8, [lambda f: f.rect(0, 3, 15, 4), lambda f: f.line(8, 3, 14, 0, 2)])
# Reference detector: one channel from above.
port_piece(3120, 16, 24, [lambda f: f.rect(7, 0, 8, 20)],
           state_draw=lambda f: (f.rect(0, 4, 15, 4), f.rect(0, 23, 15, 23), f.rect(0, 4, 0, 23),
                                 f.rect(15, 4, 15, 23)))


# ---------------------------------------------------------------- line overlays
# Masks of whole schematics: 2 x 2 black blocks mark the lines the window
# draws over the controls (the heated boxes of each model).

def mask(bid, rects):
    w = max(r[2] for r in rects) + 2
    h = max(r[3] for r in rects) + 2
    f = Frame(w, h)
    for (x0, y0, x1, y1) in rects:
        f.rect(x0, y0, x1, y0 + 1)
        f.rect(x0, y1, x1, y1 + 1)
        f.rect(x0, y0, x0 + 1, y1)
        f.rect(x1, y0, x1 + 1, y1)
    add(bid, [f])


def cells(c0, r0, c1, r1):
    return (8 * c0 + 2, 8 * r0 + 2, 8 * c1 + 5, 8 * r1 + 5)


mask(3133, [cells(30, 11, 41, 21)])                      # Novk valve oven
mask(3134, [cells(22, 4, 44, 28)])                       # Ruvk valve oven
mask(3132, [cells(16, 7, 25, 28)])                       # Ruvk blending manifold
mask(3135, [cells(36, 4, 56, 23)])                       # Tvor valve oven


# ---------------------------------------------------------------- output

TEXTS = [
    (21011, 'Blend MFC'),
    (22888, "No control"),
    (22889, "Hold"),
    (22890, "Hold"),
]


def main():
    out = ['// The pictures and texts of the instrument schematics. Written by',
           '// scripts/make_schematic_bitmaps.py; edit the script, not this file.', '',
           'STRINGTABLE', 'BEGIN']
    for i, t in TEXTS:
        out.append('    %d   "%s"' % (i, t))
    out += ['END', '']
    for bid in sorted(BITMAPS):
        out.append('%d MONOBITMAP' % bid)
        out.append('BEGIN')
        for r in BITMAPS[bid]:
            out.append('    "%s"' % r)
        out.append('END')
        out.append('')
    with open(OUT, 'w') as f:
        f.write('\n'.join(out))


main()
