#!/usr/bin/env python3
"""Writes every picture of the interface under assets/sprites: the skin (rounded panels, buttons,
bars and tiles as nine-slice sprites with their borders, in one palette), the icons of every
control and action, the level, mode and promotion pictures, and the app icon.

Shapes are signed-distance functions sampled per pixel, so edges are smooth and the output is the
same byte for byte on every run. Python 3 standard library only:

    python3 tools/gen_ui_art.py [--out DIR]     (DIR stands for assets/; the default is assets/)
"""
import argparse
import concurrent.futures
import json
import math
import os
import struct
import zlib

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))

# One palette for the whole game (the scenes tint white skin pieces with these).
PALETTE = {
    "ink": (0.07, 0.09, 0.13),
    "panel": (0.11, 0.14, 0.20),
    "accent": (0.96, 0.56, 0.10),
    "blue": (0.18, 0.42, 0.82),
    "green": (0.20, 0.66, 0.34),
    "grey": (0.36, 0.39, 0.45),
    "gold": (0.98, 0.78, 0.18),
    "red": (0.86, 0.24, 0.20),
    "white": (1.0, 1.0, 1.0),
}


# ---- pictures -------------------------------------------------------------------------------

def png_bytes(w, h, pixels):
    """pixels: list of rows of (r, g, b, a) floats 0..1."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((int(round(max(0.0, min(1.0, r)) * 255)), int(round(max(0.0, min(1.0, g)) * 255)),
                          int(round(max(0.0, min(1.0, b)) * 255)), int(round(max(0.0, min(1.0, a)) * 255))))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def write(rel, data):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


class Canvas:
    """Straight-alpha RGBA canvas, painted back to front with coverage from distance fields."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0.0, 0.0, 0.0, 0.0)] * w for _ in range(h)]

    def paint(self, sdf, color, alpha=1.0, soft=0.75, box=None):
        """Fill where sdf(x, y) < 0; `soft` pixels of anti-aliasing (more for shadows)."""
        if box is None and hasattr(sdf, "bbox"):
            m = 2 * soft + 2
            box = (sdf.bbox[0] - m, sdf.bbox[1] - m, sdf.bbox[2] + m, sdf.bbox[3] + m)
        x0, y0, x1, y1 = box if box else (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        cr, cg, cb = color
        for y in range(y0, y1):
            row = self.px[y]
            for x in range(x0, x1):
                d = sdf(x + 0.5, y + 0.5)
                cov = 0.5 - d / (2 * soft)
                if cov <= 0:
                    continue
                a = alpha * min(1.0, cov)
                r, g, b, da = row[x]
                oa = a + da * (1 - a)
                if oa <= 0:
                    continue
                row[x] = ((cr * a + r * da * (1 - a)) / oa, (cg * a + g * da * (1 - a)) / oa,
                          (cb * a + b * da * (1 - a)) / oa, oa)

    def shade(self, fn):
        """Multiply the colour of every painted pixel by fn(x, y) (gradients, bevels)."""
        for y in range(self.h):
            row = self.px[y]
            for x in range(self.w):
                r, g, b, a = row[x]
                if a > 0:
                    k = fn(x + 0.5, y + 0.5)
                    row[x] = (r * k, g * k, b * k, a)

    def save(self, rel, border=None):
        write(rel, png_bytes(self.w, self.h, self.px))
        if border is not None:  # left, bottom, right, top in pixels: the sprite is drawn nine-sliced
            write(rel[:-4] + ".json", (json.dumps({"border": border}) + "\n").encode())


# ---- distance functions (pixels; negative inside) ---------------------------------------------

# Every shape carries the box it lies in (`bbox`), so painting looks at those pixels only.
def bounded(f, x0, y0, x1, y1):
    f.bbox = (x0, y0, x1, y1)
    return f


def circle(cx, cy, r):
    return bounded(lambda x, y: math.hypot(x - cx, y - cy) - r, cx - r, cy - r, cx + r, cy + r)


def ring(cx, cy, r, half):
    return bounded(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - half, cx - r - half, cy - r - half,
                   cx + r + half, cy + r + half)


def rbox(cx, cy, hw, hh, rad):
    def f(x, y):
        qx, qy = abs(x - cx) - hw + rad, abs(y - cy) - hh + rad
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - rad
    return bounded(f, cx - hw, cy - hh, cx + hw, cy + hh)


def seg(ax, ay, bx, by, r):
    def f(x, y):
        px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy or 1)))
        return math.hypot(px - dx * t, py - dy * t) - r
    return bounded(f, min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r)


def poly(pts):
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]

    @lambda f: bounded(f, min(xs), min(ys), max(xs), max(ys))
    def f(x, y):
        d = min((x - px) ** 2 + (y - py) ** 2 for px, py in pts)
        s = 1
        n = len(pts)
        for i in range(n):
            ax, ay = pts[i]
            bx, by = pts[i - 1]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey or 1)))
            d = min(d, (wx - ex * t) ** 2 + (wy - ey * t) ** 2)
            c1, c2, c3 = y >= ay, y < by, ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                s = -s
        return s * math.sqrt(d)
    return f


def union(*fs):
    boxes = [f.bbox for f in fs]
    return bounded(lambda x, y: min(f(x, y) for f in fs), min(b[0] for b in boxes), min(b[1] for b in boxes),
                   max(b[2] for b in boxes), max(b[3] for b in boxes))


def cut(a, b):
    return bounded(lambda x, y: max(a(x, y), -b(x, y)), *a.bbox)


def arc(cx, cy, r, a0, a1, half, steps=24):
    """A thick circular arc from angle a0 to a1 (degrees, counter-clockwise on screen)."""
    pts = [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
            cy - r * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]
    return union(*[seg(*pts[i], *pts[i + 1], half) for i in range(steps)])


def arrow_head(tipx, tipy, angle, size):
    """A triangle pointing along `angle` (degrees, screen counter-clockwise) with its tip at tip."""
    a = math.radians(angle)
    dx, dy = math.cos(a), -math.sin(a)
    bx, by = tipx - dx * size, tipy - dy * size
    nx, ny = -dy, dx
    return poly([(tipx, tipy), (bx + nx * size * 0.7, by + ny * size * 0.7), (bx - nx * size * 0.7, by - ny * size * 0.7)])


# ---- skin ---------------------------------------------------------------------------------------

def skin():
    white = PALETTE["white"]

    def piece(rel, size, radius, shadow, shade=None, inset=0, alpha=1.0):
        c = Canvas(size, size)
        m = shadow + 2
        if shadow:
            c.paint(rbox(size / 2, size / 2 + shadow * 0.5, size / 2 - m + 1, size / 2 - m + 1, radius + 2),
                    (0, 0, 0), alpha=0.35, soft=shadow)
        c.paint(rbox(size / 2, size / 2 + inset, size / 2 - m, size / 2 - m, radius), white, alpha=alpha)
        if shade:
            c.shade(shade)
        b = m + radius + 2
        c.save(rel, [b, b, b, b])

    top = 10
    # Buttons: a soft top-lit face, a darker lower lip; pressed sits lower without the lip;
    # disabled is flat.
    def lit(x, y):
        t = (y - top) / (96 - 2 * top)
        return 1.08 - 0.22 * t if t < 0.86 else 0.78
    piece("sprites/ui/button.png", 96, 22, 6, shade=lit)
    piece("sprites/ui/button_pressed.png", 96, 22, 3, shade=lambda x, y: 0.82 - 0.08 * (y / 96), inset=2)
    piece("sprites/ui/button_disabled.png", 96, 22, 0, shade=lambda x, y: 0.72, alpha=0.8)
    # Panels: a large radius and a deeper shadow; a faint top sheen.
    piece("sprites/ui/panel.png", 128, 30, 10, shade=lambda x, y: 1.0 + 0.08 * max(0.0, 1 - y / 40))
    # Pills: fully round ends, for the HUD groups and badges.
    piece("sprites/ui/pill.png", 64, 26, 3)
    # Progress bars: the track is a dark inset groove, the fill a bright round-ended bar.
    c = Canvas(48, 48)
    c.paint(rbox(24, 24, 22, 22, 16), white)
    c.shade(lambda x, y: 0.55 + 0.25 * (y / 48))
    c.save("sprites/ui/bar_track.png", [18, 18, 18, 18])
    c = Canvas(48, 48)
    c.paint(rbox(24, 24, 20, 20, 14), white)
    c.shade(lambda x, y: 1.1 - 0.3 * (y / 48))
    c.save("sprites/ui/bar_fill.png", [16, 16, 16, 16])
    # Level tile frame: a thin light rim around the picture, and the highlight of the chosen tile.
    c = Canvas(96, 96)
    c.paint(cut(rbox(48, 48, 44, 44, 18), rbox(48, 48, 38, 38, 13)), white)
    c.save("sprites/ui/tile_frame.png", [24, 24, 24, 24])
    c = Canvas(96, 96)
    c.paint(rbox(48, 48, 46, 46, 20), (0, 0, 0), alpha=0.0)
    c.paint(cut(rbox(48, 48, 46, 46, 20), rbox(48, 48, 37, 37, 12)), white, soft=1.5)
    c.save("sprites/ui/tile_selected.png", [26, 26, 26, 26])
    # A toggle's box: the frame always shows, the check shows when on.
    c = Canvas(96, 96)
    c.paint(cut(rbox(48, 48, 40, 40, 16), rbox(48, 48, 31, 31, 9)), white)
    c.save("sprites/ui/toggle_box.png")
    # The soft round shadow behind round buttons, and a dim full-screen veil under modals.
    c = Canvas(128, 128)
    c.paint(circle(64, 66, 54), (0, 0, 0), alpha=0.35, soft=6)
    c.paint(circle(64, 64, 52), white)
    c.shade(lambda x, y: 1.08 - 0.2 * (y / 128))
    c.save("sprites/ui/round_button.png")


# ---- icons: white glyphs on clear, tinted by the scene -----------------------------------------

S = 128  # icon size


_share = [0, 1, 0]  # this process draws icon number n when n % parts == part: part, parts, n


def mine():
    part, parts, n = _share
    _share[2] += 1
    return n % parts == part


def icon(name, *shapes):
    if not mine():
        return
    c = Canvas(S, S)
    for s in shapes:
        c.paint(s, PALETTE["white"])
    c.save(f"sprites/icons/{name}.png")


def steering_wheel_shape(cx, cy, r):
    return union(ring(cx, cy, r, r * 0.11), circle(cx, cy, r * 0.2),
                 seg(cx - r, cy, cx + r, cy, r * 0.09), seg(cx, cy, cx, cy + r, r * 0.1))


def ship_wheel_shape(cx, cy, r):
    parts = [ring(cx, cy, r * 0.72, r * 0.08), circle(cx, cy, r * 0.18)]
    for k in range(8):
        a = math.radians(k * 45 + 22.5)
        parts.append(seg(cx, cy, cx + math.cos(a) * r * 0.92, cy + math.sin(a) * r * 0.92, r * 0.06))
        parts.append(circle(cx + math.cos(a) * r * 0.95, cy + math.sin(a) * r * 0.95, r * 0.1))
    return union(*parts)


def speaker():
    return poly([(22, 50), (40, 50), (64, 28), (64, 100), (40, 78), (22, 78)])


def cross(cx, cy, r, w):
    return union(seg(cx - r, cy - r, cx + r, cy + r, w), seg(cx - r, cy + r, cx + r, cy - r, w))


def note():
    return union(circle(44, 92, 14), circle(88, 82, 14), seg(56, 92, 56, 30, 5), seg(100, 82, 100, 22, 5),
                 poly([(51, 24), (105, 14), (105, 32), (51, 42)]))


def star(cx, cy, r):
    pts = []
    for k in range(10):
        rr = r if k % 2 == 0 else r * 0.45
        a = math.radians(90 + k * 36)
        pts.append((cx + rr * math.cos(a), cy - rr * math.sin(a)))
    return poly(pts)


def gear(cx, cy, r):
    teeth = [rbox(0, 0, 0, 0, 0)]
    parts = [circle(cx, cy, r * 0.72)]
    for k in range(8):
        a = math.radians(k * 45)
        parts.append(seg(cx + math.cos(a) * r * 0.6, cy + math.sin(a) * r * 0.6,
                         cx + math.cos(a) * r * 0.92, cy + math.sin(a) * r * 0.92, r * 0.14))
    del teeth
    return cut(union(*parts), circle(cx, cy, r * 0.3))


def icons(part=0, parts=1):
    _share[:] = [part, parts, 0]
    m = S / 2
    icon("pause", rbox(46, m, 10, 36, 5), rbox(82, m, 10, 36, 5))
    icon("camera", cut(union(rbox(m, 70, 48, 32, 10), rbox(46, 34, 14, 8, 4)), circle(m, 70, 21)), circle(m, 70, 12))
    icon("horn", poly([(20, 52), (44, 52), (100, 22), (100, 106), (44, 76), (20, 76)]), rbox(108, m, 6, 30, 3))
    # Reset: an open circle with an arrow head, round a vehicle-less dot.
    icon("reset", arc(m, m, 38, 60, 330, 8), arrow_head(m + 38 * math.cos(math.radians(60)) + 4,
                                                        m - 38 * math.sin(math.radians(60)) - 8, 170, 22))
    icon("restart", arc(m, m, 38, 100, 390, 9), arrow_head(m + 38 * math.cos(math.radians(100)) - 2,
                                                           m - 38 * math.sin(math.radians(100)), 190, 24))
    # Handbrake: the "(P)" dashboard lamp.
    p_letter = union(seg(54, 40, 54, 88, 7), arc(62, 54, 14, -90, 90, 7), seg(54, 40, 62, 40, 7), seg(54, 68, 62, 68, 7))
    icon("handbrake", ring(m, m, 34, 6), arc(m, m, 50, 130, 230, 5), arc(m, m, 50, -50, 50, 5), p_letter)
    # Pedals: the tall gas pedal and the wide brake pedal, both ribbed.
    gas = cut(rbox(m, m, 26, 50, 10), union(*[rbox(m, 30 + 17 * k, 16, 3, 2) for k in range(5)]))
    icon("gas", gas)
    brake = cut(rbox(m, 68, 48, 30, 10), union(*[rbox(m, 52 + 16 * k, 36, 3, 2) for k in range(3)]))
    icon("brake", brake, rbox(m, 28, 8, 12, 3))
    icon("left", poly([(26, m), (92, 18), (92, 110)]))
    icon("right", poly([(102, m), (36, 18), (36, 110)]))
    icon("steering_wheel", steering_wheel_shape(m, m, 52))
    icon("ship_wheel", ship_wheel_shape(m, m, 58))
    icon("lock", cut(arc(m, 52, 26, 0, 180, 8), rbox(0, 0, 0, 0, 0)), cut(rbox(m, 82, 40, 30, 8), circle(m, 78, 8)))
    icon("tick", union(seg(26, 66, 52, 92, 12), seg(52, 92, 104, 34, 12)))
    icon("coin", cut(circle(m, m, 54), ring(m, m, 42, 4)), )
    icon("star", star(m, m + 4, 58))
    icon("sound_on", speaker(), arc(68, m, 22, -45, 45, 5), arc(68, m, 40, -45, 45, 5))
    icon("sound_off", speaker(), cross(96, m, 16, 6))
    icon("music_on", note())
    icon("music_off", note(), seg(18, 18, 110, 110, 7))
    icon("video", cut(rbox(m, m, 54, 40, 14), poly([(50, 40), (50, 88), (90, m)])))
    icon("back", seg(34, m, 100, m, 9), arrow_head(20, m, 180, 34))
    icon("next", poly([(30, 20), (74, m), (30, 108)]), poly([(62, 20), (106, m), (62, 108)]))
    icon("home", poly([(m, 14), (116, 62), (100, 62), (100, 112), (28, 112), (28, 62), (12, 62)]))
    icon("settings", gear(m, m, 58))
    icon("rate", star(m, m + 4, 58))
    icon("exit", cut(rbox(44, m, 30, 50, 6), rbox(44, m, 20, 40, 3)), seg(60, m, 104, m, 8),
         arrow_head(120, m, 0, 24))
    icon("close", cross(m, m, 34, 10))
    icon("play", poly([(36, 16), (112, m), (36, 112)]))
    icon("clock", ring(m, m, 48, 8), seg(m, m, m, 32, 7), seg(m, m, 86, m + 12, 7))
    icon("privacy", poly([(m, 10), (112, 30), (106, 78), (m, 118), (22, 78), (16, 30)]))
    icon("cart", union(seg(12, 26, 30, 26, 6), seg(30, 26, 44, 86, 6), seg(44, 86, 104, 86, 6),
                       poly([(36, 40), (116, 40), (106, 76), (44, 76)])), circle(52, 106, 10), circle(98, 106, 10))

    # The coin is drawn in gold on its own (the cash counters show it untinted).
    if not mine():
        return
    c = Canvas(S, S)
    c.paint(circle(m, m + 3, 56), (0.55, 0.36, 0.05))
    c.paint(circle(m, m, 56), PALETTE["gold"])
    c.paint(ring(m, m, 42, 4), (0.8, 0.55, 0.08))
    c.paint(union(rbox(m, m, 7, 26, 3), rbox(m, m - 20, 18, 5, 3), rbox(m, m + 20, 18, 5, 3)), (0.8, 0.55, 0.08))
    c.save("sprites/icons/coin_gold.png")


# ---- pictures: levels, modes, promotions, the driving wheels, the app icon ---------------------

def sky_ground(c, sky_top, sky_bottom, ground, horizon):
    for y in range(c.h):
        for x in range(c.w):
            if y < horizon:
                t = y / horizon
                col = [a + (b - a) * t for a, b in zip(sky_top, sky_bottom)]
            else:
                t = (y - horizon) / max(1, c.h - horizon)
                col = [g * (1 - 0.35 * t) for g in ground]
            c.px[y][x] = (col[0], col[1], col[2], 1.0)


def truck_shape(x, y, s):
    """A car transporter seen from the side, its nose to the right, at (x, y) = rear bottom."""
    return union(rbox(x + 70 * s, y - 30 * s, 70 * s, 8 * s, 3 * s), rbox(x + 60 * s, y - 52 * s, 60 * s, 4 * s, 2 * s),
                 rbox(x + 160 * s, y - 38 * s, 22 * s, 26 * s, 6 * s))


def wheels(x, y, s, xs):
    return union(*[circle(x + k * s, y - 14 * s, 11 * s) for k in xs])


def car_shape(x, y, s):
    return union(rbox(x + 28 * s, y - 12 * s, 28 * s, 8 * s, 5 * s), rbox(x + 26 * s, y - 24 * s, 15 * s, 8 * s, 5 * s))


def city(c, horizon, seed, tone):
    k = seed
    x = 0
    while x < c.w:
        k = (k * 1103515245 + 12345) & 0x7FFFFFFF
        w = 18 + k % 30
        h = 30 + (k >> 8) % 70
        shade = 0.75 + ((k >> 16) % 20) / 100
        col = tuple(v * shade for v in tone)
        c.paint(rbox(x + w / 2, horizon - h / 2, w / 2, h / 2, 1), col, box=(x - 2, horizon - h - 2, x + w + 2, horizon))
        x += w + 4


def level_picture(k):
    c = Canvas(320, 180)
    harbour = k > 10
    hue = (k - 1) / 19
    sky_top = (0.25 + 0.5 * hue, 0.45, 0.85 - 0.4 * hue) if not harbour else (0.3, 0.55, 0.9)
    sky_bottom = (0.95, 0.75 - 0.3 * hue, 0.55) if not harbour else (0.8, 0.9, 0.98)
    ground = (0.25, 0.27, 0.3) if not harbour else (0.12, 0.35, 0.6)
    horizon = 110
    sky_ground(c, sky_top, sky_bottom, ground, horizon)
    city(c, horizon, 17 * k, (0.4, 0.42, 0.5))
    if harbour:
        c.paint(rbox(0, 140, 140, 30, 0), (0.42, 0.42, 0.45))  # the quay
        c.paint(poly([(170, 150), (310, 150), (296, 172), (186, 172)]), (0.75, 0.2, 0.18))  # the ship's hull
        c.paint(rbox(240, 134, 40, 16, 3), (0.92, 0.92, 0.95))
        c.paint(truck_shape(10, 140, 0.55), (0.96, 0.56, 0.1))
        c.paint(wheels(10, 140, 0.55, (24, 70, 150)), (0.08, 0.08, 0.1))
    else:
        c.paint(rbox(160, 150, 170, 14, 0), (0.16, 0.16, 0.18))  # the road
        for i in range(8):
            c.paint(rbox(20 + 42 * i, 150, 12, 2, 1), (0.95, 0.9, 0.6))
        c.paint(truck_shape(40, 146, 1.0), (0.96, 0.56, 0.1))
        c.paint(car_shape(52, 116, 0.8), (0.2, 0.5, 0.9))
        c.paint(car_shape(108, 116, 0.8), (0.9, 0.25, 0.2))
        c.paint(wheels(40, 146, 1.0, (24, 70, 150, 176)), (0.08, 0.08, 0.1))
    c.save(f"sprites/levels/level{k:02d}.png")


def mode_picture(name, harbour):
    c = Canvas(480, 270)
    sky_ground(c, (0.3, 0.5, 0.9), (0.95, 0.8, 0.6), (0.12, 0.35, 0.6) if harbour else (0.25, 0.27, 0.3), 170)
    city(c, 170, 99 if harbour else 7, (0.42, 0.44, 0.52))
    if harbour:
        c.paint(poly([(120, 200), (470, 200), (440, 250), (150, 250)]), (0.75, 0.2, 0.18))
        c.paint(rbox(330, 180, 70, 22, 4), (0.92, 0.92, 0.95))
        c.paint(rbox(0, 220, 110, 50, 0), (0.42, 0.42, 0.45))
    else:
        c.paint(rbox(240, 225, 260, 22, 0), (0.16, 0.16, 0.18))
        c.paint(truck_shape(70, 222, 1.5), (0.96, 0.56, 0.1))
        c.paint(car_shape(90, 177, 1.2), (0.2, 0.5, 0.9))
        c.paint(car_shape(175, 177, 1.2), (0.9, 0.25, 0.2))
        c.paint(wheels(70, 222, 1.5, (24, 70, 150, 176)), (0.08, 0.08, 0.1))
    c.save(f"sprites/menu/{name}.png")


def promo_picture(i):
    """Posters of the other games of the studio: a big shape on a bright ground, room at the bottom
    for the caption the scene writes over it."""
    grounds = [((0.95, 0.45, 0.2), (0.5, 0.1, 0.2)), ((0.2, 0.75, 0.45), (0.05, 0.3, 0.3)),
               ((0.3, 0.5, 0.95), (0.1, 0.1, 0.4)), ((0.95, 0.8, 0.25), (0.7, 0.35, 0.05))]
    top, bottom = grounds[i]
    c = Canvas(480, 270)
    for y in range(270):
        t = y / 270
        col = [a + (b - a) * t for a, b in zip(top, bottom)]
        for x in range(480):
            c.px[y][x] = (col[0], col[1], col[2], 1.0)
    white = (1, 1, 1)
    if i == 0:  # a city bus
        c.paint(rbox(240, 120, 170, 55, 18), white)
        for k in range(6):
            c.paint(rbox(110 + 52 * k, 105, 20, 18, 4), (0.2, 0.3, 0.5))
        c.paint(union(circle(140, 178, 22), circle(340, 178, 22)), (0.1, 0.1, 0.12))
    elif i == 1:  # a tractor
        c.paint(union(rbox(200, 130, 90, 35, 8), rbox(170, 80, 40, 40, 6)), white)
        c.paint(union(circle(140, 175, 48), circle(300, 185, 28)), (0.1, 0.1, 0.12))
    elif i == 2:  # a plane
        c.paint(union(rbox(240, 120, 170, 22, 20), poly([(200, 110), (290, 110), (230, 40)]),
                      poly([(200, 130), (290, 130), (230, 200)]), poly([(70, 110), (100, 110), (80, 60)])), white)
    else:  # a bike
        c.paint(union(ring(150, 170, 50, 8), ring(330, 170, 50, 8), seg(150, 170, 240, 100, 8), seg(240, 100, 330, 170, 8),
                      seg(240, 100, 260, 60, 8)), white)
    c.save(f"sprites/promo/promo{i}.png")


def wheel_pictures():
    c = Canvas(256, 256)
    c.paint(circle(128, 132, 120), (0, 0, 0), alpha=0.35, soft=6)
    c.paint(steering_wheel_shape(128, 128, 112), (0.16, 0.16, 0.18))
    c.paint(ring(128, 128, 112, 6), (0.3, 0.3, 0.34))
    c.paint(circle(128, 128, 16), (0.96, 0.56, 0.1))
    c.save("sprites/gameplay/steering_wheel.png")
    c = Canvas(256, 256)
    c.paint(ship_wheel_shape(128, 128, 120), (0.55, 0.33, 0.13))
    c.paint(circle(128, 128, 16), (0.85, 0.68, 0.25))
    c.save("sprites/gameplay/ship_wheel.png")


def stick_pictures():
    """The on-foot touch pads: a ring the thumb drags in, with a knob that follows it. The knob's
    centre reaches the ring at full tilt, so the ring is drawn at the edge of the pad's square.
    The walking stick shows chevrons for the four ways; the camera pad curved arrows for turning."""
    white, ink = PALETTE["white"], PALETTE["ink"]
    n, m = 256, 128

    def base(c, outline_alpha):
        c.paint(circle(m, m, 120), ink, alpha=0.34)
        c.paint(ring(m, m, 118, 4), white, alpha=outline_alpha)
        c.paint(ring(m, m, 64, 2), white, alpha=0.22)

    c = Canvas(n, n)
    base(c, 0.9)
    for angle in (0, 90, 180, 270):
        a = math.radians(angle)
        dx, dy = math.cos(a), -math.sin(a)
        c.paint(union(seg(m + dx * 96 - dy * 14, m + dy * 96 + dx * 14, m + dx * 106, m + dy * 106, 4),
                      seg(m + dx * 96 + dy * 14, m + dy * 96 - dx * 14, m + dx * 106, m + dy * 106, 4)),
                white, alpha=0.8)
    c.save("sprites/ui/stick_base.png")

    c = Canvas(n, n)
    base(c, 0.7)
    for a0, a1 in ((35, 145), (215, 325)):
        c.paint(arc(m, m, 92, a0 + 8, a1 - 8, 4), white, alpha=0.75)
        for end, turn in ((a0, -90), (a1, 90)):
            e = math.radians(end)
            c.paint(arrow_head(m + 92 * math.cos(e), m - 92 * math.sin(e), end + turn, 14), white, alpha=0.75)
    c.save("sprites/ui/look_pad.png")

    c = Canvas(m, m)
    c.paint(circle(64, 67, 56), (0, 0, 0), alpha=0.35, soft=5)
    c.paint(circle(64, 64, 54), white)
    c.shade(lambda x, y: 1.06 - 0.24 * (y / m))
    c.paint(ring(64, 64, 52, 3), (0.72, 0.75, 0.8))
    c.paint(ring(64, 64, 32, 2.5), (0.8, 0.83, 0.88))
    c.save("sprites/ui/stick_knob.png")


def app_icon():
    c = Canvas(128, 128)
    c.paint(rbox(64, 64, 62, 62, 26), PALETTE["accent"])
    c.shade(lambda x, y: 1.1 - 0.3 * (y / 128))
    c.paint(truck_shape(8, 96, 0.58), (1, 1, 1))
    c.paint(car_shape(16, 74, 0.55), (0.18, 0.42, 0.82))
    c.paint(car_shape(52, 74, 0.55), (0.18, 0.42, 0.82))
    c.paint(wheels(8, 96, 0.58, (24, 70, 150, 176)), (0.08, 0.08, 0.1))
    c.save("sprites/ui/app_icon.png")


def run(job):
    fn, args, out = job
    global ASSETS
    ASSETS = out
    fn(*args)


def main():
    global ASSETS
    parser = argparse.ArgumentParser(description="Writes the interface's pictures.")
    parser.add_argument("--out", default=ASSETS, help="folder to write into, in place of assets/ (default)")
    out = parser.parse_args().out
    jobs = [(skin, (), out), (wheel_pictures, (), out), (stick_pictures, (), out), (app_icon, (), out),
            (mode_picture, ("mode_truck", False), out), (mode_picture, ("mode_harbour", True), out)]
    jobs += [(icons, (k, 8), out) for k in range(8)]
    jobs += [(level_picture, (k,), out) for k in range(1, 21)]
    jobs += [(promo_picture, (i,), out) for i in range(4)]
    # Each picture is drawn on its own, so they are drawn side by side; the bytes do not depend on it.
    with concurrent.futures.ProcessPoolExecutor() as pool:
        list(pool.map(run, jobs))
    # The older lock picture name stays valid for scenes that name it.
    with open(os.path.join(out, "sprites/icons/lock.png"), "rb") as f:
        data = f.read()
    ASSETS = out
    write("sprites/ui/lock.png", data)


if __name__ == "__main__":
    main()
