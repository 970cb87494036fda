"""The level table of both modes (assets/config/levels.json), as the scene generators read it. The
game compiles the same file into its level catalogue, so a level's kind, car count, countdown and
spot are written once."""

import json
import os

TABLE_PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "config", "levels.json")
KINDS = ("load", "drive", "unload", "ship")


def load(path=TABLE_PATH):
    with open(path, encoding="utf-8") as f:
        table = json.load(f)
    for mode in table["modes"]:
        for n, row in enumerate(mode["levels"], start=1):
            if row["kind"] not in KINDS:
                raise ValueError(f"{path}: {mode['name']} level {n}: unknown kind {row['kind']!r}")
    return table


TABLE = load()
MODE0 = TABLE["modes"][0]["levels"]  # truck mode, level 1 first
MODE1 = TABLE["modes"][1]["levels"]  # harbour mode


def levels_of(rows, kind):
    """Level numbers (1-based) of the given kind, in order."""
    return [n for n, row in enumerate(rows, start=1) if row["kind"] == kind]


def game_time():
    """GameTime serves both modes (the harbour reads its first entries), so each entry is the
    longest countdown either mode has at that level number."""
    longest = max(len(MODE0), len(MODE1))
    return [max(rows[n]["countdown"] for rows in (MODE0, MODE1) if n < len(rows)) for n in range(longest)]
