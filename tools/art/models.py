"""The game's low-poly models, in each vehicle's or prop's own frame: metres, y up, front +z,
standing on y = 0. Parts the game paints (car bodies, truck cabs) are white in the vertex colours,
so the material's colour gives the paint; trims carry their own colours under a white material."""

import math

from art.meshkit import Mesh

PAINT = (1, 1, 1)
GLASS = (0.12, 0.17, 0.24)
TYRE = (0.09, 0.09, 0.1)
RIM = (0.78, 0.79, 0.82)
HUB = (0.45, 0.46, 0.5)
BUMPER = (0.16, 0.16, 0.18)
CHROME = (0.82, 0.83, 0.86)
HEADLIGHT = (1.0, 0.96, 0.82)
TAIL = (0.85, 0.08, 0.06)
INDICATOR = (1.0, 0.6, 0.1)
PLATE = (0.95, 0.95, 0.9)
STEEL = (0.42, 0.44, 0.48)
DARK_STEEL = (0.24, 0.25, 0.28)
YELLOW = (0.95, 0.75, 0.1)
RUBBER = (0.07, 0.07, 0.08)


# ---------------------------------------------------------------------------------------------
# Wheels: axle along x, centred on the origin (the vehicle kit turns and spins them).
# ---------------------------------------------------------------------------------------------

def wheel(radius, width, spokes, segments=16):
    m = Mesh()
    m.cylinder((0, 0, 0), radius, width, TYRE, axis="x", segments=segments, cap_color=TYRE)
    rim_r = radius * 0.68
    for side in (-1, 1):
        x = side * (width / 2 + 0.005)
        # Rim disc and hub a hair outside the tyre wall.
        m.cylinder((x, 0, 0), rim_r, 0.012, RIM, axis="x", segments=segments)
        m.cylinder((x + side * 0.012, 0, 0), rim_r * 0.28, 0.03, HUB, axis="x", segments=8)
        # Spokes: dark slots between bright arms show the wheel turning.
        for s in range(spokes):
            a = 2 * math.pi * s / spokes
            ca, sa = math.cos(a), math.sin(a)
            w = rim_r * 0.16
            r0, r1 = rim_r * 0.3, rim_r * 0.95
            px, py = -sa * w, ca * w
            prof = [(ca * r0 - px, sa * r0 - py), (ca * r1 - px, sa * r1 - py),
                    (ca * r1 + px, sa * r1 + py), (ca * r0 + px, sa * r0 + py)]
            prof = [(z, y) for z, y in prof]
            x0 = x + side * 0.006
            m.extrude_x(prof, min(x0, x0 + side * 0.02), max(x0, x0 + side * 0.02), HUB)
    return m


# ---------------------------------------------------------------------------------------------
# Cars: body (painted), trim (glass, lights, bumpers, mirrors), brake lights (lit when braking).
# Wheels sit at x +-0.85, z +-1.3, radius 0.35 for every body type.
# ---------------------------------------------------------------------------------------------

CAR_TYPES = {
    # lower body side profile (z, y), glasshouse (z, y), half widths: body, glasshouse
    "hatchback": dict(
        lower=[(-1.85, 0.3), (1.85, 0.3), (1.92, 0.55), (1.75, 0.8), (0.75, 0.9), (-1.72, 0.95), (-1.9, 0.7)],
        glass=[(0.75, 0.9), (0.0, 1.42), (-1.45, 1.42), (-1.72, 0.95)], roof=(0.0, -1.45, 1.42),
        front=1.92, rear=-1.9, lamp_y=0.72, tail_y=0.8),
    "saloon": dict(
        lower=[(-2.15, 0.3), (2.15, 0.3), (2.22, 0.55), (2.05, 0.78), (0.9, 0.88), (-1.3, 0.9), (-2.1, 0.86),
               (-2.22, 0.6)],
        glass=[(0.9, 0.88), (0.1, 1.38), (-0.9, 1.38), (-1.45, 0.9)], roof=(0.1, -0.9, 1.38),
        front=2.22, rear=-2.22, lamp_y=0.68, tail_y=0.76),
    "suv": dict(
        lower=[(-2.1, 0.42), (2.1, 0.42), (2.16, 0.72), (2.0, 1.0), (1.0, 1.1), (-2.05, 1.12), (-2.16, 0.8)],
        glass=[(1.0, 1.1), (0.35, 1.66), (-1.88, 1.66), (-2.05, 1.12)], roof=(0.35, -1.88, 1.66),
        front=2.16, rear=-2.16, lamp_y=0.9, tail_y=1.0),
    "pickup": dict(
        lower=[(-2.25, 0.36), (2.25, 0.36), (2.3, 0.66), (2.12, 0.96), (1.0, 1.02), (-2.25, 1.02)],
        glass=[(1.0, 1.02), (0.35, 1.6), (-0.55, 1.6), (-0.62, 1.02)], roof=(0.35, -0.55, 1.6),
        front=2.3, rear=-2.25, lamp_y=0.82, tail_y=0.85),
    "van": dict(
        lower=[(-2.28, 0.36), (2.28, 0.36), (2.33, 0.7), (2.15, 1.02), (1.45, 1.15), (-2.28, 1.15)],
        upper=[(1.45, 1.15), (0.95, 1.98), (-2.28, 1.98), (-2.28, 1.15)], glass=None, roof=None, front=2.33, rear=-2.28, lamp_y=0.85, tail_y=1.1),
}
CAR_HALF_WIDTH = 0.9


def car(kind):
    t = CAR_TYPES[kind]
    body, trim, brake = Mesh(), Mesh(), Mesh()
    w = CAR_HALF_WIDTH
    body.extrude_x(t["lower"], -w, w, PAINT)  # a profile is convex, so a van's nose and box are two
    if "upper" in t:
        body.extrude_x(t["upper"], -w, w, PAINT)
    if t["glass"]:
        trim.extrude_x(t["glass"], -w + 0.1, w - 0.1, GLASS)
        z0, z1, y = t["roof"]
        body.box((0, y + 0.03, (z0 + z1) / 2), (2 * w - 0.16, 0.07, abs(z0 - z1) + 0.08), PAINT)
    else:
        # The van's windows sit on its painted box: windscreen on the slope, side windows forward.
        trim.poly([(-w + 0.08, 1.205, 1.429), (w - 0.08, 1.205, 1.429), (w - 0.08, 1.902, 1.009),
                   (-w + 0.08, 1.902, 1.009)], GLASS)
        for side in (-1, 1):
            trim.box((side * (w + 0.005), 1.55, 0.55), (0.01, 0.6, 0.85), GLASS)
            trim.box((side * (w + 0.005), 1.55, -0.9), (0.01, 0.5, 1.8), GLASS)
    if kind == "pickup":
        # Open bed: floor and walls behind the cab.
        trim.box((0, 1.04, -1.45), (2 * w - 0.16, 0.04, 1.55), BUMPER)
        for side in (-1, 1):
            body.box((side * (w - 0.04), 1.2, -1.42), (0.08, 0.32, 1.66), PAINT)
        body.box((0, 1.2, -2.21), (2 * w, 0.32, 0.08), PAINT)
        body.box((0, 1.2, -0.66), (2 * w, 0.32, 0.08), PAINT)
    if kind == "suv":
        for side in (-1, 1):
            trim.box((side * 0.62, 1.74, -0.75), (0.05, 0.05, 2.2), BUMPER)
    front, rear = t["front"], t["rear"]
    # Bumpers, grille, lamps, plates.
    trim.box((0, 0.42, front - 0.05), (2 * w + 0.04, 0.2, 0.14), BUMPER)
    trim.box((0, 0.42, rear + 0.05), (2 * w + 0.04, 0.2, 0.14), BUMPER)
    ly, ty = t["lamp_y"], t["tail_y"]
    trim.box((0, ly - 0.08, front - 0.02), (0.8, 0.14, 0.06), BUMPER)
    trim.box((0, 0.42, front + 0.03), (0.5, 0.11, 0.02), PLATE)
    trim.box((0, 0.42, rear - 0.03), (0.5, 0.11, 0.02), PLATE)
    for side in (-1, 1):
        trim.box((side * (w - 0.2), ly, front - 0.02), (0.32, 0.12, 0.08), HEADLIGHT)
        trim.box((side * (w - 0.04), ly, front - 0.1), (0.06, 0.08, 0.14), INDICATOR)
        brake.box((side * (w - 0.16), ty, rear + 0.02), (0.28, 0.14, 0.06), TAIL)
        # Mirrors at the base of the windscreen.
        mz = t["glass"][0][0] - 0.15 if t["glass"] else 1.3
        my = (t["glass"][0][1] + 0.12) if t["glass"] else 1.25
        trim.box((side * (w + 0.1), my, mz), (0.18, 0.12, 0.08), BUMPER)
        # Door lines and handles.
        trim.box((side * (w + 0.004), ly + 0.12, 0.1), (0.01, 0.04, 0.18), CHROME)
    return body, trim, brake


# ---------------------------------------------------------------------------------------------
# Trucks and the two-deck car transporter. Truck frame: cab over z 5.6 .. 8.2, decks over
# z -7.5 .. 5.5, lower deck top at y 1.5, upper deck top at y 3.7 (the game's colliders).
# ---------------------------------------------------------------------------------------------

TRUCK_NAMES = ["hauler", "roadrunner", "ironback", "longliner", "titan"]
LOWER_DECK_TOP = 1.5
UPPER_DECK_TOP = 3.7
DECK_Z = (-7.5, 5.5)


def _mirrors(trim, z, y, reach=1.45):
    for side in (-1, 1):
        trim.box((side * (reach - 0.12), y + 0.15, z), (0.24, 0.05, 0.05), BUMPER)
        trim.box((side * reach, y, z), (0.08, 0.45, 0.18), BUMPER)


def _cab_front(trim, front_z, base_y, w, lamp_y, grille_w=1.5, grille_h=0.7, bars=5, grille_y=None):
    gy = grille_y if grille_y is not None else base_y + 0.6
    trim.box((0, gy, front_z + 0.02), (grille_w, grille_h, 0.05), BUMPER)
    for b in range(bars):
        y = gy - grille_h / 2 + grille_h * (b + 0.5) / bars
        trim.box((0, y, front_z + 0.05), (grille_w - 0.1, 0.05, 0.03), CHROME)
    trim.box((0, base_y + 0.12, front_z + 0.08), (2 * w + 0.1, 0.3, 0.22), BUMPER)
    for side in (-1, 1):
        trim.box((side * (w - 0.3), lamp_y, front_z + 0.06), (0.38, 0.2, 0.06), HEADLIGHT)
        trim.box((side * (w - 0.05), lamp_y, front_z + 0.02), (0.1, 0.14, 0.1), INDICATOR)


def truck_cab(index):
    """Cab of truck `index`: painted shell and its trim; each of the five looks different."""
    paint, trim = Mesh(), Mesh()
    w = 1.28
    if index == 0:  # flat-fronted cab-over, the classic
        paint.box((0, 2.25, 6.9), (2 * w, 2.7, 2.5), PAINT)
        paint.box((0, 3.66, 6.8), (2 * w - 0.1, 0.12, 2.2), PAINT)
        trim.poly([(-w + 0.12, 2.45, 8.16), (w - 0.12, 2.45, 8.16), (w - 0.12, 3.4, 8.16), (-w + 0.12, 3.4, 8.16)],
                  GLASS)
        _cab_front(trim, 8.15, 0.9, w, 1.35)
        _mirrors(trim, 7.9, 2.9)
    elif index == 1:  # long-nose conventional with chrome stacks
        paint.box((0, 2.3, 6.15), (2 * w, 2.8, 1.5), PAINT)
        paint.extrude_x([(6.9, 0.95), (8.25, 0.95), (8.25, 2.05), (6.9, 2.35)], -1.0, 1.0, PAINT)
        for side in (-1, 1):
            paint.box((side * 1.12, 1.35, 7.6), (0.3, 0.12, 1.4), PAINT)  # fenders
            trim.cylinder((side * 1.1, 3.2, 5.5), 0.1, 2.6, CHROME, axis="y", segments=8)
        trim.poly([(-w + 0.1, 2.5, 6.91), (w - 0.1, 2.5, 6.91), (w - 0.15, 3.45, 6.75), (-w + 0.15, 3.45, 6.75)],
                  GLASS)
        trim.box((0, 1.5, 8.28), (1.2, 0.95, 0.05), CHROME)
        for b in range(6):
            trim.box((-0.5 + 0.2 * b, 1.5, 8.31), (0.05, 0.85, 0.03), BUMPER)
        trim.box((0, 0.95, 8.35), (2 * w + 0.1, 0.3, 0.2), CHROME)
        for side in (-1, 1):
            trim.cylinder((side * 0.85, 1.75, 8.27), 0.14, 0.06, HEADLIGHT, axis="z", segments=10)
        _mirrors(trim, 6.8, 2.8)
    elif index == 2:  # high-roof sleeper with an aero fairing
        paint.box((0, 2.3, 6.9), (2 * w, 2.8, 2.5), PAINT)
        paint.extrude_x([(5.7, 3.7), (7.3, 3.7), (6.9, 4.5), (5.7, 4.6)], -w + 0.05, w - 0.05, PAINT)
        trim.poly([(-w + 0.1, 2.4, 8.16), (w - 0.1, 2.4, 8.16), (w - 0.1, 3.45, 8.16), (-w + 0.1, 3.45, 8.16)],
                  GLASS)
        trim.box((0, 3.6, 8.22), (2 * w - 0.1, 0.18, 0.14), BUMPER)  # sun visor
        _cab_front(trim, 8.15, 0.9, w, 1.3, grille_w=2.0, grille_h=0.5, bars=3)
        for side in (-1, 1):
            paint.box((side * (w + 0.02), 1.0, 4.6), (0.05, 0.55, 2.0), PAINT)  # side skirts
        _mirrors(trim, 7.9, 2.9)
    elif index == 3:  # heavy hauler: bull bar, light bar, twin stacks
        paint.box((0, 2.3, 6.9), (2 * w, 2.8, 2.5), PAINT)
        trim.poly([(-w + 0.1, 2.5, 8.16), (w - 0.1, 2.5, 8.16), (w - 0.1, 3.35, 8.16), (-w + 0.1, 3.35, 8.16)],
                  GLASS)
        _cab_front(trim, 8.15, 0.9, w, 1.4, grille_w=1.8, grille_h=0.9, bars=6)
        for x in (-1.0, -0.5, 0, 0.5, 1.0):
            trim.box((x, 3.8, 7.9), (0.3, 0.14, 0.14), INDICATOR)
        trim.box((0, 3.75, 7.9), (2.3, 0.06, 0.1), BUMPER)
        for x in (-1.05, 1.05):
            trim.box((x, 1.3, 8.4), (0.1, 1.0, 0.1), CHROME)
        trim.box((0, 1.75, 8.4), (2.2, 0.1, 0.1), CHROME)
        trim.box((0, 1.0, 8.4), (2.2, 0.1, 0.1), CHROME)
        for side in (-1, 1):
            trim.cylinder((side * 1.15, 3.4, 5.5), 0.12, 3.0, CHROME, axis="y", segments=8)
        _mirrors(trim, 7.9, 2.9, reach=1.5)
    else:  # wide, chamfered cab with a wraparound screen
        paint.extrude_x([(5.6, 0.9), (8.2, 0.9), (8.25, 2.2), (7.9, 3.55), (5.6, 3.7)], -w - 0.02, w + 0.02,
                        PAINT)
        trim.poly([(-w + 0.05, 2.3, 8.22), (w - 0.05, 2.3, 8.22), (w - 0.05, 3.45, 7.93), (-w + 0.05, 3.45, 7.93)],
                  GLASS)
        for side in (-1, 1):
            trim.box((side * (w + 0.03), 2.85, 7.4), (0.02, 0.9, 1.1), GLASS)
        trim.box((0, 3.62, 7.6), (2 * w - 0.2, 0.08, 0.7), BUMPER)
        _cab_front(trim, 8.22, 0.9, w, 1.3, grille_w=2.2, grille_h=0.6, bars=4, grille_y=1.7)
        _mirrors(trim, 7.7, 2.9)
    # Every cab: side windows, door handle, steps, fuel tank.
    for side in (-1, 1):
        if index != 4:
            trim.box((side * (w + 0.01), 2.9, 7.25), (0.02, 0.75, 1.0), GLASS)
        trim.box((side * (w - 0.1), 0.75, 6.8), (0.3, 0.08, 0.7), DARK_STEEL)
        trim.cylinder((side * 1.05, 0.95, 4.6), 0.32, 1.3, CHROME, axis="z", segments=10)
    return paint, trim


LANE = 4.0          # clear width between the deck rails (the game's deck colliders)
RAIL = 0.15         # rail thickness
RAIL_HEIGHT = 0.7   # above the deck


def transporter():
    """The two-deck car transporter: frame, decks as wide as the lane between their rails, posts,
    rear light bar; the painted posts and headboard are in `paint`, steel in `steel`, tail lamps in
    `brake`."""
    paint, steel, brake = Mesh(), Mesh(), Mesh()
    z0, z1 = DECK_Z
    zc, zl = (z0 + z1) / 2, z1 - z0
    rx = LANE / 2 + RAIL / 2
    steel.box((0, 1.0, -0.5), (1.2, 0.5, 15.0), DARK_STEEL)  # frame rails
    for top in (LOWER_DECK_TOP, UPPER_DECK_TOP):
        steel.box((0, top - 0.1, zc), (LANE, 0.2, zl), STEEL)
        # Tread strips the cars drive on, and rails along both edges.
        for x in (-0.85, 0.85):
            steel.box((x, top + 0.01, zc), (0.5, 0.02, zl - 0.2), DARK_STEEL)
        for side in (-1, 1):
            steel.box((side * rx, top + RAIL_HEIGHT - 0.05, zc), (RAIL, 0.1, zl), YELLOW)
            steel.box((side * rx, top + 0.25, zc), (RAIL, 0.08, zl), STEEL)
            for k in range(9):
                steel.box((side * rx, top + RAIL_HEIGHT / 2, z0 + 0.3 + k * (zl - 0.6) / 8),
                          (RAIL * 0.6, RAIL_HEIGHT, 0.06), STEEL)
    for side in (-1, 1):
        for z in (-7.2, -3.5, 0.2, 5.2):
            paint.box((side * (rx + 0.18), (LOWER_DECK_TOP + UPPER_DECK_TOP) / 2, z), (0.16, 2.4, 0.2), PAINT)
        # Side guard under the lower deck.
        steel.box((side * 1.3, 0.85, -2.4), (0.05, 0.25, 5.5), YELLOW)
    paint.box((0, 2.6, 5.55), (LANE, 2.2, 0.1), PAINT)  # headboard behind the cab
    steel.box((0, 0.75, -7.85), (2.6, 0.25, 0.12), BUMPER)  # under-run bar
    for side in (-1, 1):
        brake.box((side * 1.0, 0.75, -7.93), (0.35, 0.14, 0.04), TAIL)
        steel.box((side * 1.25, 1.0, 4.0), (0.3, 0.6, 1.8), BUMPER)  # mudguards
        steel.box((side * 1.25, 1.0, -4.3), (0.3, 0.6, 3.2), BUMPER)
    return paint, steel, brake


# ---------------------------------------------------------------------------------------------
# The forklift and the ships.
# ---------------------------------------------------------------------------------------------

def forklift():
    m = Mesh()
    m.box((0, 0.75, 0), (1.2, 0.9, 2.0), YELLOW)
    m.box((0, 0.8, -0.95), (1.2, 1.0, 0.4), DARK_STEEL)  # counterweight
    m.box((0, 1.4, -0.1), (0.6, 0.1, 0.6), RUBBER)  # seat
    for x in (-0.55, 0.55):
        m.box((x, 1.55, 0.55), (0.07, 1.5, 0.07), DARK_STEEL)
        m.box((x, 1.55, -0.6), (0.07, 1.5, 0.07), DARK_STEEL)
        m.box((x, 1.5, 1.08), (0.1, 3.0, 0.1), DARK_STEEL)  # mast
    m.box((0, 2.32, 0), (1.2, 0.06, 1.3), DARK_STEEL)  # guard
    m.box((0, 0.4, 1.15), (1.1, 0.5, 0.06), DARK_STEEL)
    for x in (-0.3, 0.3):
        m.box((x, 0.12, 1.75), (0.12, 0.05, 1.2), STEEL)  # forks
    for x, z, r in ((-0.6, 0.6, 0.3), (0.6, 0.6, 0.3), (-0.6, -0.6, 0.25), (0.6, -0.6, 0.25)):
        m.cylinder((x, r, z), r, 0.22, TYRE, axis="x", segments=10, cap_color=HUB)
    return m


def hull(length, beam, depth, hull_color, deck_color, bow=14.0, stern_round=3.0):
    """A ship's hull from keel (y = -depth) to deck (y = 0), bow toward +z."""
    m = Mesh()
    h = length / 2
    top = [(-beam / 2, -h + stern_round), (-beam / 2 + stern_round * 0.4, -h), (beam / 2 - stern_round * 0.4, -h),
           (beam / 2, -h + stern_round), (beam / 2, h - bow), (beam * 0.18, h - 1.5), (0, h), (-beam * 0.18, h - 1.5),
           (-beam / 2, h - bow)]
    shrink = 0.8
    bottom = [(x * shrink, z * 0.96 if z > 0 else z * 0.98) for x, z in top]
    for i in range(len(top)):
        j = (i + 1) % len(top)
        a, b = top[i], top[j]
        c, d = bottom[j], bottom[i]
        m.poly([(a[0], 0, a[1]), (d[0], -depth, d[1]), (c[0], -depth, c[1]), (b[0], 0, b[1])], hull_color,
               uvs=[(i * 10, depth), (i * 10, 0), (i * 10 + 10, 0), (i * 10 + 10, depth)])
    deck = [(x, 0, z) for x, z in reversed(top)]
    m.poly(deck, deck_color)
    m.poly([(x, -depth, z) for x, z in bottom], hull_color)
    # Bulwark along the deck edge.
    for i in range(len(top)):
        j = (i + 1) % len(top)
        a, b = top[i], top[j]
        m.poly([(a[0], 0, a[1]), (b[0], 0, b[1]), (b[0], 0.9, b[1]), (a[0], 0.9, a[1])], hull_color)
        m.poly([(b[0], 0, b[1]), (a[0], 0, a[1]), (a[0], 0.9, a[1]), (b[0], 0.9, b[1])], hull_color)
    return m


def bridge(m, z, beam, floors, color=(0.95, 0.95, 0.93)):
    """Superstructure with window bands, at deck height 0 around `z`."""
    for f in range(floors):
        y = 1.4 + f * 2.6
        w = beam * (0.8 - 0.05 * f)
        m.box((0, y, z), (w, 2.6, 7.0 - 0.5 * f), color)
        m.box((0, y + 0.4, z + (7.0 - 0.5 * f) / 2 + 0.01), (w - 0.6, 0.9, 0.02), GLASS)
        for side in (-1, 1):
            m.box((side * (w / 2 + 0.01), y + 0.4, z), (0.02, 0.9, 6.0 - 0.5 * f), GLASS)
    top = 1.4 + floors * 2.6 - 1.3
    m.box((0, top + 0.15, z), (beam * 0.95, 0.3, 3.0), color)  # bridge wings
    m.box((0, top + 2.0, z - 2.0), (1.6, 3.5, 2.2), (0.8, 0.2, 0.15))  # funnel
    m.box((0, top + 3.8, z - 2.0), (1.7, 0.3, 2.3), RUBBER)


def cargo_ship(hull_color=(0.15, 0.22, 0.38), containers=True):
    """The scenery cargo ship: 80 m hull, bridge aft, container rows forward."""
    m = hull(80, 16, 6, hull_color, (0.5, 0.15, 0.12))
    bridge(m, -30, 16, 4)
    if containers:
        colours = [(0.75, 0.2, 0.15), (0.15, 0.4, 0.7), (0.2, 0.55, 0.3), (0.85, 0.6, 0.1), (0.6, 0.6, 0.62)]
        k = 0
        for row in range(5):
            for col in range(5):
                for tier in range(1 + (row + col) % 3):
                    c = colours[(k * 7 + tier * 3) % len(colours)]
                    m.box((-5.0 + col * 2.5, 1.3 + tier * 2.6, -14 + row * 6.4), (2.4, 2.55, 6.0), c)
                    k += 1
    return m


def car_ferry():
    """The drivable ship: the same hull with an open car deck and the bridge forward."""
    m = hull(80, 16, 6, (0.85, 0.85, 0.88), (0.35, 0.37, 0.4))
    bridge(m, 28, 16, 3, color=(0.95, 0.95, 0.93))
    for side in (-1, 1):
        m.box((side * 7.2, 1.2, -10), (0.3, 2.4, 50), (0.85, 0.85, 0.88))  # car deck sides
    m.box((0, 0.02, -10), (3.0, 0.02, 50), YELLOW)  # lane marking
    return m


# ---------------------------------------------------------------------------------------------
# Street furniture and the harbour.
# ---------------------------------------------------------------------------------------------

def tree(kind, seed):
    m = Mesh()
    trunk = (0.4, 0.28, 0.16)
    if kind == "round":
        m.cylinder((0, 1.2, 0), 0.18, 2.4, trunk, axis="y", segments=6)
        greens = [(0.25, 0.5, 0.2), (0.3, 0.58, 0.22), (0.22, 0.45, 0.18)]
        for i, (x, y, z, r) in enumerate(((0, 3.3, 0, 1.5), (0.7, 3.0, 0.3, 1.0), (-0.6, 3.7, -0.3, 1.0),
                                         (0.1, 4.2, 0.5, 0.9))):
            g = greens[(i + seed) % 3]
            m.cylinder((x, y, z), r, r * 1.3, g, axis="y", segments=7)
            m.cone_y((x, y + r * 0.65, z), r, r * 0.7, g, segments=7)
            m.cone_y((x, y - r * 0.65, z), r, -r * 0.5, g, segments=7)
    else:
        m.cylinder((0, 0.8, 0), 0.16, 1.6, trunk, axis="y", segments=6)
        for i in range(3):
            m.cone_y((0, 1.2 + i * 1.3, 0), 1.6 - 0.4 * i, 2.2, (0.16, 0.38 + 0.03 * i, 0.2), segments=8)
    return m


def street_lamp():
    m = Mesh()
    m.cylinder((0, 0.15, 0), 0.22, 0.3, DARK_STEEL, axis="y", segments=8)
    m.cylinder((0, 3.5, 0), 0.08, 7.0, DARK_STEEL, axis="y", segments=8)
    m.box((0, 7.0, 0.7), (0.12, 0.12, 1.5), DARK_STEEL)
    m.box((0, 6.9, 1.35), (0.5, 0.18, 0.8), DARK_STEEL)
    m.box((0, 6.79, 1.35), (0.4, 0.04, 0.66), HEADLIGHT)
    return m


def traffic_light():
    m = Mesh()
    m.cylinder((0, 2.0, 0), 0.07, 4.0, DARK_STEEL, axis="y", segments=8)
    m.box((0, 4.6, 0), (0.4, 1.2, 0.3), RUBBER)
    for i, c in enumerate(((0.9, 0.1, 0.1), (0.95, 0.7, 0.1), (0.1, 0.85, 0.3))):
        m.cylinder((0, 5.0 - i * 0.38, 0.16), 0.12, 0.04, c, axis="z", segments=10)
        m.box((0, 5.13 - i * 0.38, 0.22), (0.3, 0.03, 0.12), RUBBER)
    return m


def fence(length=4.0):
    """One fence panel along x, posts at both ends."""
    m = Mesh()
    for x in (-length / 2, length / 2):
        m.box((x, 0.9, 0), (0.1, 1.8, 0.1), DARK_STEEL)
    for y in (0.15, 1.7):
        m.box((0, y, 0), (length, 0.06, 0.06), STEEL)
    for k in range(int(length / 0.25)):
        m.box((-length / 2 + 0.125 + k * 0.25, 0.92, 0), (0.025, 1.55, 0.025), STEEL)
    return m


def harbour_crane():
    """A quayside gantry crane: legs straddling the quay edge, boom out over the water (+x)."""
    m = Mesh()
    red, white = (0.82, 0.22, 0.14), (0.92, 0.92, 0.9)
    for x in (-6, 6):
        for z in (-5, 5):
            m.box((x, 12, z), (0.9, 24, 0.9), red if (x + z) % 2 == 0 else white)
        m.box((x, 1.0, 0), (1.2, 2.0, 12), DARK_STEEL)  # bogies
    for z in (-5, 5):
        m.box((0, 24.5, z), (13, 1.2, 1.0), red)
        m.box((0, 12, z), (12, 0.6, 0.6), white)
    m.box((12, 26, 0), (46, 1.4, 3.0), red)  # boom
    m.box((-8, 30, 0), (2.0, 8, 2.0), white)  # A-frame
    m.box((0, 26.8, 0), (4.0, 2.6, 3.4), white)  # machinery house
    m.box((6, 24.6, 0), (2.4, 2.0, 2.4), GLASS)  # cabin
    m.box((14, 20, 0), (0.1, 10, 0.1), RUBBER)  # hoist rope
    m.box((14, 15, 0), (3, 0.5, 6), YELLOW)  # spreader
    return m


def container(color):
    m = Mesh()
    m.box((0, 1.3, 0), (2.44, 2.59, 6.06), color)
    for x in (-1.2, 1.2):
        for z in (-3.0, 3.0):
            m.box((x, 1.3, z), (0.1, 2.6, 0.1), DARK_STEEL)
    return m


def turntable():
    m = Mesh()
    m.cylinder((0, 0.1, 0), 8.0, 0.2, (0.2, 0.22, 0.26), axis="y", segments=40)
    m.cylinder((0, 0.21, 0), 7.4, 0.02, (0.32, 0.34, 0.4), axis="y", segments=40)
    m.cylinder((0, 0.23, 0), 7.0, 0.02, (0.2, 0.22, 0.26), axis="y", segments=40)
    for k in range(8):
        a = k * math.pi / 4
        m.add(_stripe(), offset=(math.cos(a) * 7.2, 0.235, math.sin(a) * 7.2), yaw_deg=-math.degrees(a))
    return m


def _stripe():
    s = Mesh()
    s.box((0, 0, 0), (0.4, 0.01, 0.6), (0.95, 0.55, 0.1))
    return s


def arch():
    """The menu's banner arch over the road: two pillars and a beam carrying the banner."""
    m = Mesh()
    for x in (-5.2, 5.2):
        m.box((x, 3.6, 0), (0.6, 7.2, 0.6), (0.9, 0.9, 0.9))
        m.box((x, 0.2, 0), (1.0, 0.4, 1.0), DARK_STEEL)
    m.box((0, 7.4, 0), (11.2, 0.5, 0.5), (0.9, 0.9, 0.9))
    return m


def park_beam():
    """An open tube of light over a park point (drawn blended and glowing)."""
    m = Mesh()
    m.cylinder((0, 15, 0), 1.0, 30, (1, 1, 1), axis="y", segments=16, caps=False)
    return m


def catalogue():
    """Every model by its file name under assets/meshes."""
    out = {"wheel_car": wheel(0.35, 0.24, 5), "wheel_truck": wheel(0.55, 0.42, 8)}
    for kind in CAR_TYPES:
        body, trim, brake = car(kind)
        out[f"car_{kind}"], out[f"car_{kind}_trim"], out[f"car_{kind}_brake"] = body, trim, brake
    for i, name in enumerate(TRUCK_NAMES):
        out[f"truck_{name}_cab"], out[f"truck_{name}_trim"] = truck_cab(i)
    out["transporter_paint"], out["transporter"], out["transporter_brake"] = transporter()
    # Traffic cars carry their paint in the vertex colours: body, trim and lamps are one model.
    for name, kind, paint in (("traffic_van", "van", (0.9, 0.9, 0.85)), ("traffic_taxi", "saloon", (0.95, 0.8, 0.1))):
        body, trim, brake = car(kind)
        out[name] = body.recolored(PAINT, paint).add(trim).add(brake)
    out["forklift"] = forklift()
    out["cargo_ship"] = cargo_ship()
    out["car_ferry"] = car_ferry()
    out["tree_round"], out["tree_round_b"], out["tree_pine"] = tree("round", 0), tree("round", 1), tree("pine", 0)
    out["street_lamp"] = street_lamp()
    out["traffic_light"] = traffic_light()
    out["fence"] = fence()
    out["harbour_crane"] = harbour_crane()
    for name, c in (("red", (0.72, 0.2, 0.14)), ("blue", (0.15, 0.38, 0.68)), ("green", (0.2, 0.52, 0.3)),
                    ("yellow", (0.88, 0.66, 0.12)), ("grey", (0.6, 0.6, 0.62))):
        out[f"container_{name}"] = container(c)
    out["turntable"] = turntable()
    out["arch"] = arch()
    out["park_beam"] = park_beam()
    return out
