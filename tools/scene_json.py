"""Small builders of the scene-file shapes both scene generators write (see design.md, "Scene
file format"): references, bound calls and audio sources."""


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
