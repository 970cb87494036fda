"""Builders of the scene-file shapes the scene generators write (see design.md, "Scene file
format"): objects and prefab instances, references and bound calls, meshes and colliders, canvas
pieces, audio sources, and the PNG, WAV and JSON files they write into an output folder."""

import argparse
import json
import math
import os
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
ASSETS = os.path.join(ROOT, "assets")

WHITE = [1, 1, 1, 1]
BLACK = [0, 0, 0, 1]
DARK = [0.08, 0.1, 0.14, 0.92]
BLUE = [0.18, 0.4, 0.75, 1]
ACCENT = [0.95, 0.55, 0.1, 1]
CENTRE = 4  # a text's alignment in its box: middle centre (the default is upper left)


# ---- objects ----

def rnd(v):
    """Three decimals keep the files short and stable across platforms' float printing."""
    return [round(x, 3) for x in v]


def _pose(o, active, tag, position, rotation, scale, static):
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if static:
        o["static"] = True
    if position is not None:
        o["position"] = rnd(position)
    if rotation is not None:
        o["rotation"] = rnd(rotation)
    if scale is not None:
        o["scale"] = rnd(scale)


def obj(name, components=None, children=None, active=True, tag=None, position=None, rotation=None,
        scale=None, static=False):
    """A scene object; `static` marks scenery that never moves (the renderer merges it)."""
    o = {"name": name}
    _pose(o, active, tag, position, rotation, scale, static)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def inst(prefab, name, position=None, rotation=None, active=True, overrides=None, tag=None, static=False):
    """An instance of a prefab, with overrides by path inside it."""
    o = {"prefab": prefab, "name": name}
    _pose(o, active, tag, position, rotation, None, static)
    if overrides:
        o["overrides"] = overrides
    return o


def world_offset(origin, yaw_deg, local):
    """World position of a point given in the frame of an object at `origin` turned by `yaw_deg`."""
    a = math.radians(yaw_deg)
    x, y, z = local
    return [origin[0] + x * math.cos(a) + z * math.sin(a), origin[1] + y,
            origin[2] - x * math.sin(a) + z * math.cos(a)]


# ---- references and calls ----

def ref(path, component=None, index=None):
    """A reference to the object at `path`, or to its `index`-th `component`."""
    r = {"ref": path}
    if component:
        r["component"] = component
    if index is not None:
        r["index"] = index
    return r


def call(path, component, method, arg=None):
    """A bound call, as a button's onClick holds it."""
    c = {"ref": path, "component": component, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def source(clip=None, loop=False, volume=1.0, **fields):
    """An audio source that waits to be played (fields: other AudioSource settings)."""
    s = {"type": "AudioSource", "playOnAwake": False, "loop": loop, "volume": volume, **fields}
    if clip:
        s["clip"] = clip
    return s


# ---- meshes and colliders ----

def material(name, color, **look):
    """A material: colour, and optional texture, tiling, wrap, transparent, emissive."""
    m = {"name": name, "color": color}
    m.update({k: v for k, v in look.items() if v is not None})
    return m


def mesh(shape, size, color, material_name="Paint"):
    """A procedural shape (box, sphere, cylinder, capsule, plane) in one colour."""
    return {"type": "MeshRenderer", "mesh": {"shape": shape, "size": rnd(size)},
            "materials": [{"name": material_name, "color": color}]}


def box(size, color, material_name="Paint"):
    return mesh("box", size, color, material_name)


def model(path, materials):
    """A mesh file under assets/ (meshes/*.obj) with its materials."""
    return {"type": "MeshRenderer", "mesh": path, "materials": materials}


def collider(size, center=(0, 0, 0), trigger=False):
    c = {"type": "BoxCollider", "size": rnd(size)}
    if any(center):
        c["center"] = rnd(center)
    if trigger:
        c["isTrigger"] = True
    return c


# ---- canvas ----

def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def image(color=WHITE, sprite=None, raycast=True):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    if not raycast:
        c["raycastTarget"] = False
    return c


# The interface's skin and faces (tools/gen_ui_art.py draws the pictures; the font is Debian's).
BOLD = "DejaVuSans-Bold.ttf"
SKIN = "sprites/ui"


def text(value, size=36, color=WHITE, align=None, bold=False, **extra):
    """A text; `extra` sets further Text fields (countUp, cursor)."""
    t = {"type": "Text", "text": value, "fontSize": size, "color": color}
    if align is not None:
        t["alignment"] = align
    t["raycastTarget"] = False
    if bold:
        t["font"] = BOLD
    t.update(extra)
    return t


def label(value, size=36, pos=(0, 0), box=(400, 80), name="Label", anchor=(0.5, 0.5), color=WHITE, align=None,
          bold=False, **extra):
    return obj(name, [rect(pos, box, anchor), text(value, size, color, align, bold, **extra)])


def icon(name, size, pos=(0, 0), color=WHITE, obj_name="Icon", anchor=(0.5, 0.5), active=True):
    """One of the interface's icons (sprites/icons), tinted."""
    return obj(obj_name, [rect(pos, (size, size), anchor), image(color, f"sprites/icons/{name}.png", raycast=False)],
               active=active)


def button(name, pos, size, caption, on_click=None, color=BLUE, active=True, anchor=(0.5, 0.5), sprite=None,
           extra=None, children=None, events=None, align=CENTRE, glyph=None, caption_size=34):
    """A button on the skin's rounded face (or on `sprite`, a picture), tinted `color`: a bold
    caption, an icon (`glyph`), or the icon at the left of the caption. `events` adds pointer
    bindings beside onClick."""
    btn = {"type": "Button"}
    if on_click is not None:
        btn["onClick"] = on_click
    btn.update(events or {})
    w, h = size
    kids = []
    if glyph and caption:
        kids.append(icon(glyph, h * 0.5, pos=(-w / 2 + h * 0.5, 0)))
        kids.append(label(caption, caption_size, pos=(h * 0.35, 0), box=(w - h * 0.95, h), align=align, bold=True))
    elif glyph:
        kids.append(icon(glyph, min(w, h) * 0.58))
    elif caption:
        kids.append(label(caption, caption_size, box=size, align=align, bold=True))
    kids += children or []
    face = image(color, sprite or f"{SKIN}/button.png")
    return obj(name, [rect(pos, size, anchor), face, btn] + (extra or []), kids, active=active)


# ---- files ----

def png(width, height, pixel):
    """RGBA picture from pixel(x, y) -> (r, g, b, a), 0..255."""
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    return png_rows(width, height, rows)


def png_rows(width, height, rows):
    """RGBA picture from its filtered rows (a 0 filter byte, then 4 bytes a pixel, per row)."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


class Output:
    """Files written under one folder (assets/ by default; a temporary one for the staleness check)."""

    def __init__(self, root):
        self.root = root

    def write_bytes(self, rel, data):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)

    def write_json(self, rel, doc):
        self.write_bytes(rel, (json.dumps(doc, indent=1) + "\n").encode())


def output_from_args(description):
    """The generator's command line: `--out DIR` chooses the folder that stands for assets/."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--out", default=ASSETS, help="folder to write into, in place of assets/ (default)")
    return Output(parser.parse_args().out)
