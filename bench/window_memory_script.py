#!/usr/bin/env python3
"""Writes the harness script that bench/window_memory.sh plays in the window: level after level of
both modes for about MINUTES minutes, each started the way a player starts it (objective OK, the
on-screen buttons), driven for a while by pedal and steering inputs (the on-foot driver walks by
the stick), then left by the pause menu's home now and then. A "mark" after each level reports the
resident memory and the heap's and the renderer's figures; the run ends with the first level once
more, so "first level" and "end" are taken in the same place.  Usage: window_memory_script.py MINUTES > FILE"""
import json
import sys

minutes = float(sys.argv[1]) if len(sys.argv) > 1 else 30
LEVEL_SECONDS = 40  # one level's share of the run


def cmd(_name, **kw):
    print(json.dumps({"cmd": _name, **kw}))


def play_level(mode, level):
    cmd("pref", key="ModeNo", value=mode)
    cmd("pref", key=f"LevelNo{mode}", value=level)
    cmd("load", scene="GamePlay")
    cmd("run", seconds=4)  # the objective types itself out
    cmd("click", path="/Canvas/ObjPanel/Box/OKButton")
    cmd("click", path="/Canvas/HowToPlayPanel/Buttons")
    cmd("input", joystick=[0.2, 0.6])
    cmd("run", seconds=4)
    cmd("input", joystick=None)
    # Circles and straights, with a full brake now and then (the hard brake's log line).
    t = 8
    phase = 0
    while t < LEVEL_SECONDS:
        steer = [0.0, 0.6, -0.6, 0.0][phase % 4]
        cmd("input", vehicle={"throttle": 1, "brake": 0, "steer": steer})
        cmd("run", seconds=5)
        cmd("input", vehicle={"throttle": 0, "brake": 1, "steer": 0})
        cmd("run", seconds=1.5)
        t += 6.5
        phase += 1
    cmd("input", vehicle={"throttle": 0, "brake": 0, "steer": 0})


levels = [(0, n) for n in range(1, 21)] + [(1, n) for n in range(1, 11)]
cmd("run", seconds=2)
total = int(minutes * 60 / (LEVEL_SECONDS + 2))
for i in range(max(total, 2)):
    mode, level = levels[i % len(levels)]
    play_level(mode, level)
    if i % 5 == 4:  # now and then through the pause menu to the main menu and its intro
        cmd("click", path="/Canvas/PauseBtn")
        cmd("click", path="/Canvas/PausePanel/Home")
        cmd("run", seconds=6)
    if i == 0:
        cmd("run", seconds=1)
        cmd("mark", name="first level")
    else:
        cmd("mark", name=f"level {i + 1}")  # the curve between the two figures
# The end is measured where the first figure was: after the first level, played once more.
play_level(*levels[0])
cmd("run", seconds=1)
cmd("mark", name="end")
