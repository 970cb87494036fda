#!/usr/bin/env python3
"""Writes the game's models (assets/meshes/*.obj) and textures (assets/textures/*.png), made by
our own code from a fixed seed: the same script always writes the same bytes, so the output is
committed next to it. Regenerate after any change:  python3 tools/make_art.py [--out DIR]"""

from art import models, textures
from scene_json import output_from_args


def main():
    out = output_from_args("Writes the game's models and textures.")
    for name, mesh in models.catalogue().items():
        out.write_bytes(f"meshes/{name}.obj", mesh.obj_text(name).encode())
    for name, picture in textures.catalogue().items():
        out.write_bytes(f"textures/{name}.png", picture)


if __name__ == "__main__":
    main()
