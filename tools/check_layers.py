#!/usr/bin/env python3
"""Third-party headers stay inside the code that wraps them.

Our own folders are kept apart by the build (each target sees only the folders it links); this
check covers the libraries whose headers sit on the compiler's default path, where the build
cannot hide them: SDL, OpenGL ES and EGL, OpenAL, Bullet and SQLite. Exit status 1 lists every
include outside the places allowed to make it.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

# Library -> (pattern of an #include target, source paths allowed to include it).
RULES = {
    "SDL": (r"^SDL", ["src/platform/render/", "src/platform/input/sdl/", "app/"]),
    "OpenGL ES / EGL": (r"^(GLES\d?|EGL|KHR)/", ["src/platform/render/", "app/"]),
    "OpenAL": (r"^AL/", ["src/platform/audio/openal/"]),
    "Bullet": (r"^(bt|Bullet|LinearMath/|BulletCollision/|BulletDynamics/|bullet/)|platform/physics/(BulletWorld|PhysicsShapes)\.h$",
               ["src/platform/physics/", "src/platform/vehicle/", "bench/"]),
    "SQLite": (r"^sqlite3\.h$", ["src/platform/engine/", "tests/platform/engine/", "fuzz/"]),
}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def main() -> int:
    faults = []
    for top in ("src", "app", "tests", "bench", "fuzz"):
        for path in sorted((ROOT / top).rglob("*")):
            if path.suffix not in (".h", ".hpp", ".cpp", ".cc", ".in"):
                continue
            rel = path.relative_to(ROOT).as_posix()
            for n, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                for lib, (pattern, allowed) in RULES.items():
                    if re.search(pattern, m.group(1)) and not any(rel.startswith(a) for a in allowed):
                        faults.append(f"{rel}:{n}: includes {m.group(1)} ({lib} belongs to {', '.join(allowed)})")
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
