#!/usr/bin/env python3
"""Fails when a committed generated asset is stale: runs every generator into a temporary folder
and compares each file it writes with the one under assets/. Run by ctest; after a generator
change, rerun the generator (without --out) and commit what it wrote."""

import filecmp
import os
import subprocess
import sys
import tempfile

TOOLS = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(TOOLS, "..", "assets")
# Every tool that writes under assets/; each takes --out.
GENERATORS = ["make_gameplay_scene.py", "gen_main_menu.py", "gen_ui_art.py", "make_art.py"]


def main():
    stale = []
    with tempfile.TemporaryDirectory() as tmp:
        for tool in GENERATORS:
            out = os.path.join(tmp, tool)
            subprocess.run([sys.executable, os.path.join(TOOLS, tool), "--out", out], check=True)
            for folder, _, files in os.walk(out):
                for name in files:
                    fresh = os.path.join(folder, name)
                    rel = os.path.relpath(fresh, out)
                    committed = os.path.join(ASSETS, rel)
                    if not os.path.exists(committed):
                        stale.append(f"assets/{rel}: missing (written by tools/{tool})")
                    elif not filecmp.cmp(fresh, committed, shallow=False):
                        stale.append(f"assets/{rel}: stale (rerun tools/{tool})")
    for line in stale:
        print(line)
    print(f"{len(stale)} generated file(s) out of date" if stale else "generated assets are up to date")
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
