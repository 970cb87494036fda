"""Scenery the scene generators share: textured ground, roads with pavements and crossings, city
blocks, parks, fences, street furniture and the harbour's cranes and container stacks. All of it is
marked static (it never moves) and is visual only: what vehicles collide with is built by the
generators themselves, so dressing never blocks a route."""

from scene_json import WHITE, material, obj, rnd

ROAD_WIDTH = 14
PAVEMENT = 3.0


def look(name, texture, tiling, color=WHITE, **extra):
    return material(name, color, texture=f"textures/{texture}.png", tiling=rnd(tiling), **extra)


def textured_box(size, mat):
    return {"type": "MeshRenderer", "mesh": {"shape": "box", "size": rnd(size)}, "materials": [mat]}


def model(mesh, mat=None):
    return {"type": "MeshRenderer", "mesh": f"meshes/{mesh}.obj", "materials": [mat or material("Model", WHITE)]}


def slab(name, size, position, mat, rotation=None):
    """A flat textured piece on the ground."""
    return obj(name, [textured_box(size, mat)], position=position, rotation=rotation, static=True)


def road(name, center, length, along_z, y=0.02):
    """A two-lane road; its texture runs along the road (one tile per road width)."""
    size = [ROAD_WIDTH, 0.04, length]
    return slab(name, size, [center[0], y, center[1]], look("Road", "road", [1, length / ROAD_WIDTH]),
                rotation=None if along_z else [0, 90, 0])


def pavements(name, center, length, along_z, cuts):
    """Pavements on both sides of a road, broken where `cuts` (positions along the road) cross it."""
    half = length / 2
    start = (center[1] if along_z else center[0]) - half
    end = start + length
    edges = [start] + sorted(c for c in cuts if start < c < end) + [end]
    pieces = []
    k = 0
    for a, b in zip(edges, edges[1:]):
        a2 = a + (ROAD_WIDTH / 2 + PAVEMENT if a != start else 0)
        b2 = b - (ROAD_WIDTH / 2 + PAVEMENT if b != end else 0)
        if b2 - a2 < 2:
            continue
        mid, run = (a2 + b2) / 2, b2 - a2
        for side in (-1, 1):
            off = side * (ROAD_WIDTH / 2 + PAVEMENT / 2)
            pos = [center[0] + off, 0.05, mid] if along_z else [mid, 0.05, center[1] + off]
            size = [PAVEMENT, 0.1, run] if along_z else [run, 0.1, PAVEMENT]
            pieces.append(slab(f"{name}Walk{k}", size, pos, look("Pavement", "pavement",
                                                                 [PAVEMENT / 2, run / 2] if along_z else
                                                                 [run / 2, PAVEMENT / 2])))
            k += 1
    return pieces


def junction(name, x, z):
    """A plain square where two roads cross (no lane lines), zebra crossings on its four arms,
    and traffic lights at two corners."""
    kids = [slab("Square", [ROAD_WIDTH, 0.04, ROAD_WIDTH], [0, 0.03, 0], look("Asphalt", "asphalt", [3.5, 3.5]))]
    for i, (dx, dz, yaw) in enumerate(((0, 9.5, 0), (0, -9.5, 0), (9.5, 0, 90), (-9.5, 0, 90))):
        kids.append(slab(f"Crossing{i}", [ROAD_WIDTH, 0.04, 4], [dx, 0.031, dz], look("Crossing", "crossing",
                                                                                        [1, 1]), rotation=[0, yaw, 0]))
    for i, (dx, dz, yaw) in enumerate(((8.2, 8.2, 180), (-8.2, -8.2, 0))):
        kids.append(obj(f"Lights{i}", [model("traffic_light")], position=[dx, 0.1, dz], rotation=[0, yaw, 0],
                        static=True))
    return obj(name, children=kids, position=[x, 0, z], static=True)


FACADE_STYLES = ["facade_brick", "facade_office", "facade_plaster", "facade_modern"]


def block_look(i, w, h, d=None):
    """Facade material of building i: one texture tile per 4 m bay and 3.2 m floor."""
    d = d or w
    return look("Facade", FACADE_STYLES[i % len(FACADE_STYLES)], [max(1, round(w / 4)), max(1, round(h / 3.2))])


def roof(w, h, d, i):
    """Children that sit on a building of height h whose origin is its centre: the roof, a
    parapet and, on some, a plant room."""
    kids = [slab("Roof", [w - 0.6, 0.2, d - 0.6], [0, h / 2 + 0.1, 0], look("Roof", "roof", [w / 4, d / 4]))]
    trim = material("Parapet", [0.75, 0.74, 0.7, 1])
    for k, (sx, sz, px, pz) in enumerate(((w, 0.4, 0, d / 2 - 0.2), (w, 0.4, 0, -d / 2 + 0.2),
                                          (0.4, d, w / 2 - 0.2, 0), (0.4, d, -w / 2 + 0.2, 0))):
        kids.append(slab(f"Parapet{k}", [sx, 0.8, sz], [px, h / 2 + 0.4, pz], trim))
    if i % 3 == 0:
        kids.append(slab("PlantRoom", [w * 0.3, 2.2, d * 0.25], [w * 0.15, h / 2 + 1.1, -d * 0.1],
                         material("Plant", [0.6, 0.62, 0.64, 1])))
    return kids


def tree(name, position, i):
    kind = ["tree_round", "tree_pine", "tree_round_b"][i % 3]
    return obj(name, [model(kind)], position=position, rotation=[0, (i * 47) % 360, 0], static=True)


def lamp(name, position, yaw):
    return obj(name, [model("street_lamp")], position=position, rotation=[0, yaw, 0], static=True)


def fence_line(name, a, b, gaps=()):
    """Fence panels (4 m) from a to b along x or z, leaving out panels whose centre falls in a gap
    (lo, hi) along that axis."""
    along_x = a[1] == b[1]
    lo, hi = (min(a[0], b[0]), max(a[0], b[0])) if along_x else (min(a[1], b[1]), max(a[1], b[1]))
    panels = []
    n = int((hi - lo) // 4)
    for k in range(n):
        c = lo + 2 + 4 * k
        if any(g0 <= c <= g1 for g0, g1 in gaps):
            continue
        pos = [c, 0, a[1]] if along_x else [a[0], 0, c]
        panels.append(obj(f"Panel{k}", [model("fence")], position=pos, rotation=None if along_x else [0, 90, 0],
                          static=True))
    return obj(name, children=panels, static=True)


CONTAINER_COLOURS = ["red", "blue", "green", "yellow", "grey"]


def container_stack(name, position, rows, cols, seed, yaw=0):
    """Containers in rows (along x, 2.6 m apart) and columns (along z, 6.4 m apart), one to three
    high, colours and heights varying with the seed."""
    kids = []
    k = 0
    for r in range(rows):
        for c in range(cols):
            high = 1 + (r * 5 + c * 3 + seed) % 3
            for t in range(high):
                colour = CONTAINER_COLOURS[(seed + 7 * k + 3 * t) % len(CONTAINER_COLOURS)]
                kids.append(obj(f"C{k}", [model(f"container_{colour}",
                                                look("Container", "container", [1 / 3, 1 / 2.6]))],
                                position=[r * 2.6, t * 2.6, c * 6.4], static=True))
                k += 1
    return obj(name, children=kids, position=position, rotation=[0, yaw, 0], static=True)
