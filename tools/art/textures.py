"""The game's textures as PNG bytes, from fixed seeds. Each tile repeats seamlessly; the scenes
give each material its tiling in metres (noted per texture)."""

import math
import random

from scene_json import png_rows


def _clamp(v):
    return 0 if v < 0 else 255 if v > 255 else int(v)


class Canvas:
    def __init__(self, size, base, seed):
        self.w = self.h = size
        self.px = [list(base) + ([255] if len(base) == 3 else []) for _ in range(size * size)]
        self.rnd = random.Random(seed)

    def noise(self, amount, mono=True):
        """Grain, seeded: the same on every run."""
        for p in self.px:
            d = self.rnd.uniform(-amount, amount)
            if mono:
                p[0], p[1], p[2] = p[0] + d, p[1] + d, p[2] + d
            else:
                p[0] += d
                p[1] += self.rnd.uniform(-amount, amount)
                p[2] += self.rnd.uniform(-amount, amount)

    def blotches(self, count, radius, amount):
        """Soft darker or lighter patches that wrap around the edges."""
        for _ in range(count):
            cx, cy = self.rnd.uniform(0, self.w), self.rnd.uniform(0, self.h)
            r = self.rnd.uniform(radius * 0.5, radius)
            d = self.rnd.uniform(-amount, amount)
            for y in range(int(cy - r), int(cy + r) + 1):
                for x in range(int(cx - r), int(cx + r) + 1):
                    f = 1 - math.hypot(x - cx, y - cy) / r
                    if f > 0:
                        p = self.px[(y % self.h) * self.w + (x % self.w)]
                        for k in range(3):
                            p[k] += d * f

    def rect(self, x0, y0, x1, y1, color, alpha=None):
        for y in range(max(0, int(y0)), min(self.h, int(y1))):
            for x in range(max(0, int(x0)), min(self.w, int(x1))):
                p = self.px[y * self.w + x]
                if alpha is None:
                    p[0], p[1], p[2] = color[0], color[1], color[2]
                    if len(color) > 3:
                        p[3] = color[3]
                else:
                    for k in range(3):
                        p[k] = p[k] * (1 - alpha) + color[k] * alpha

    def png(self):
        rows = bytearray()
        for y in range(self.h):
            rows.append(0)
            for p in self.px[y * self.w:(y + 1) * self.w]:
                rows += bytes((_clamp(p[0]), _clamp(p[1]), _clamp(p[2]), _clamp(p[3])))
        return png_rows(self.w, self.h, bytes(rows))


def asphalt(seed=11):
    """Plain asphalt; one tile is 4 m."""
    c = Canvas(128, (78, 80, 84), seed)
    c.blotches(10, 30, 8)
    c.noise(14)
    return c


def road(seed=12):
    """A two-lane road across u (one tile 12 m wide, 12 m along v): kerbs, edge lines, dashed
    centre line."""
    c = asphalt(seed)
    s = c.w / 12.0  # pixels per metre
    c.rect(0, 0, 0.35 * s, c.h, (170, 170, 165))  # kerb stones
    c.rect(c.w - 0.35 * s, 0, c.w, c.h, (170, 170, 165))
    for y in range(0, c.h, int(1.0 * s)):
        c.rect(0, y, 0.35 * s, y + 1, (120, 120, 118))
        c.rect(c.w - 0.35 * s, y, c.w, y + 1, (120, 120, 118))
    c.rect(0.6 * s, 0, 0.75 * s, c.h, (235, 235, 228), alpha=0.9)  # edge lines
    c.rect(c.w - 0.75 * s, 0, c.w - 0.6 * s, c.h, (235, 235, 228), alpha=0.9)
    mid = c.w / 2
    c.rect(mid - 0.08 * s, 0, mid + 0.08 * s, c.h / 2, (240, 235, 220), alpha=0.92)
    c.noise(6)
    return c


def crossing(seed=13):
    """Zebra crossing over a 12 m road (u across, v one tile 4 m)."""
    c = asphalt(seed)
    s = c.w / 12.0
    for k in range(7):
        x = (1.0 + k * 1.5) * s
        c.rect(x, 0.6 * s, x + 0.8 * s, c.h - 0.6 * s, (238, 238, 232), alpha=0.92)
    c.noise(6)
    return c


def pavement(seed=14):
    """Square paving slabs, 0.5 m; one tile is 2 m."""
    c = Canvas(128, (176, 172, 164), seed)
    cell = c.w // 4
    for j in range(4):
        for i in range(4):
            tone = c.rnd.uniform(-10, 10)
            c.rect(i * cell + 1, j * cell + 1, (i + 1) * cell - 1, (j + 1) * cell - 1,
                   (176 + tone, 172 + tone, 164 + tone))
    c.noise(8)
    return c


def grass(seed=15):
    c = Canvas(128, (84, 128, 62), seed)
    c.blotches(14, 26, 14)
    c.noise(16, mono=False)
    return c


def concrete(seed=16):
    """Concrete slabs of 4 m with joints; one tile is 8 m."""
    c = Canvas(128, (160, 160, 156), seed)
    c.blotches(10, 30, 10)
    for k in (0, 64):
        c.rect(k, 0, k + 1, c.h, (110, 110, 108))
        c.rect(0, k, c.w, k + 1, (110, 110, 108))
    c.noise(10)
    return c


FACADES = {
    # wall colour, window colour, frame colour, window (x0, y0, x1, y1 in a 4 m x 3.2 m bay)
    "facade_brick": ((150, 78, 60), (52, 70, 92), (225, 220, 210), (0.9, 0.9, 3.1, 2.4)),
    "facade_office": ((196, 200, 206), (70, 104, 140), (110, 115, 124), (0.2, 0.6, 3.8, 2.9)),
    "facade_plaster": ((226, 206, 160), (58, 76, 98), (250, 248, 240), (1.1, 0.9, 2.9, 2.5)),
    "facade_modern": ((70, 78, 90), (110, 160, 200), (40, 44, 50), (0.1, 0.4, 3.9, 3.0)),
}


def facade(name, seed):
    """One bay (4 m wide, one 3.2 m floor) with its window; lit and dark panes vary by seed."""
    wall, glass, frame, (x0, y0, x1, y1) = FACADES[name]
    c = Canvas(128, wall, seed)
    s = c.w / 4.0
    t = c.h / 3.2
    c.noise(7)
    if name == "facade_brick":
        for row in range(0, c.h, 6):
            c.rect(0, row, c.w, row + 1, (120, 64, 50))
            off = 0 if (row // 6) % 2 else 12
            for x in range(off, c.w, 24):
                c.rect(x, row, x + 1, row + 6, (120, 64, 50))
    # Image rows run top down: a window's sill is at the bottom of the bay.
    c.rect(x0 * s - 3, c.h - y1 * t - 3, x1 * s + 3, c.h - y0 * t + 3, frame)
    c.rect(x0 * s, c.h - y1 * t, x1 * s, c.h - y0 * t, glass)
    # A reflection band and a mullion.
    c.rect(x0 * s, c.h - y1 * t, x1 * s, c.h - y1 * t + (y1 - y0) * t * 0.25, (255, 255, 255), alpha=0.18)
    c.rect((x0 + x1) / 2 * s - 1, c.h - y1 * t, (x0 + x1) / 2 * s + 2, c.h - y0 * t, frame)
    c.rect(0, c.h - 0.12 * t, c.w, c.h, tuple(v * 0.8 for v in wall))  # floor band
    return c


def roof(seed=17):
    """Gravel roof; one tile is 4 m."""
    c = Canvas(128, (92, 92, 96), seed)
    c.noise(26)
    c.blotches(8, 24, 10)
    return c


def water(seed=18):
    """Sea with soft wave crests; one tile is 16 m (the scroller's offset moves it)."""
    c = Canvas(128, (34, 92, 132), seed)
    for y in range(c.h):
        for x in range(c.w):
            v = (math.sin(2 * math.pi * (x / 64 + y / 128)) + math.sin(2 * math.pi * (x / 128 - 2 * y / 128))) * 0.5
            p = c.px[y * c.w + x]
            d = 22 * max(0, v) ** 3
            p[0] += d
            p[1] += d
            p[2] += d * 0.8
    c.noise(5)
    return c


def hull(seed=19):
    """Painted steel plates with weld seams; one tile is 10 m."""
    c = Canvas(128, (255, 255, 255), seed)
    for k in range(0, c.w, 32):
        c.rect(k, 0, k + 1, c.h, (200, 200, 205))
    for k in range(0, c.h, 43):
        c.rect(0, k, c.w, k + 1, (200, 200, 205))
    c.blotches(12, 20, 10)
    c.noise(5)
    return c


def deck(seed=20):
    """Ship's deck steel with a tread pattern; one tile is 4 m."""
    c = Canvas(128, (120, 112, 100), seed)
    for y in range(4, c.h, 8):
        for x in range((y // 8 % 2) * 4, c.w, 8):
            c.rect(x, y, x + 3, y + 1, (150, 142, 128))
    c.noise(8)
    return c


def container(seed=21):
    """Corrugated side of a container (white: the material gives the colour); one tile is 3 m."""
    c = Canvas(128, (255, 255, 255), seed)
    for x in range(c.w):
        v = math.sin(2 * math.pi * x / 16)
        shade = 205 + 40 * v
        c.rect(x, 0, x + 1, c.h, (shade, shade, shade))
    c.rect(0, 0, c.w, 4, (170, 170, 170))
    c.rect(0, c.h - 4, c.w, c.h, (170, 170, 170))
    c.blotches(6, 18, 12)
    c.noise(4)
    return c


def park_marker(seed=22):
    """The open park point's glowing ground marking: a bright frame with corner chevrons on
    a faint fill, clamped (alpha blends it over the ground)."""
    c = Canvas(128, (255, 230, 90, 40), seed)
    edge = 10
    c.rect(0, 0, c.w, edge, (255, 236, 120, 255))
    c.rect(0, c.h - edge, c.w, c.h, (255, 236, 120, 255))
    c.rect(0, 0, edge, c.h, (255, 236, 120, 255))
    c.rect(c.w - edge, 0, c.w, c.h, (255, 236, 120, 255))
    for k in range(3):  # an arrow of chevrons toward +v (the park point's forward)
        y = 30 + k * 24
        for i in range(16):
            c.rect(64 - 24 + i * 1.5, y + i, 64 - 24 + i * 1.5 + 6, y + i + 4, (255, 250, 200, 230))
            c.rect(64 + 24 - i * 1.5 - 6, y + i, 64 + 24 - i * 1.5, y + i + 4, (255, 250, 200, 230))
    return c


def beam(seed=23):
    """The light beam over an open park point: fades out upward (v runs up the tube)."""
    c = Canvas(16, (255, 240, 150, 0), seed)
    for y in range(c.h):
        a = 170 * (y / (c.h - 1)) ** 1.5  # image rows top down: the bottom row is the brightest
        c.rect(0, y, c.w, y + 1, (255, 240, 150, a))
    return c


def catalogue():
    out = {
        "asphalt": asphalt(), "road": road(), "crossing": crossing(), "pavement": pavement(), "grass": grass(),
        "concrete": concrete(), "roof": roof(), "water": water(), "hull": hull(), "deck": deck(),
        "container": container(), "park_marker": park_marker(), "beam": beam(),
    }
    for i, name in enumerate(FACADES):
        out[name] = facade(name, 30 + i)
    return {name: canvas.png() for name, canvas in out.items()}
