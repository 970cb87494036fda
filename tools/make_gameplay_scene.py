#!/usr/bin/env python3
"""Writes the "GamePlay" scene (assets/scenes/GamePlay.json), the vehicle prefabs it instances
(assets/prefabs/Car, CarModel, Truck, DummyTruck) and its small generated sounds and pictures
(assets/audio/gameplay, assets/sprites/gameplay). Every level of both modes is played in this one
scene. The level objects' own prefabs (park point, cash bag, gate, water, traffic) are instanced
as they are, with overrides.

Deterministic: the same script always writes the same bytes, so the output is committed next to
it and reviewed like code. Regenerate after any change:  python3 tools/make_gameplay_scene.py

Layout (metres, Y up, +z north). The truck mode's city covers x, z in [-400, 400]: the loading
yard in the south-west (z = -300), the destination yard in the north-west (z = +300), avenues and
streets between them. East of the city lies the harbour quay (x 400..520), the sea (x 520..1400)
and, across it, the other city (x 1400..1600). Harbour objects sit under /Harbour, which the level
controller hides in the truck mode.

Top-level objects (hierarchy order):
  GameManager, Sounds, CarControlChanger, Sun
  World       ground, roads, buildings, yards, the sea and its water hazard
  Spots       transporter, truck and driver spots of every level
  Containers  car places of the loading and unloading levels
  ParkPoints  the truck's and the ship's park points
  Guides      one guide object per level, one child per stage
  Vehicles    drivable trucks, dummy transporters, the two car sets, the ship
  Harbour     gate, docked ship with its doors, the other city, harbour traffic and bags
  Traffic     city traffic on a waypoint loop with its stopping zone
  CashBags    bags on the truck mode's route
  Driver, DriverCam, DrivingCam, Pointer
  Canvas      HUD, driving and on-foot controls, dashboard, every panel of the level controller
"""

import math

import levels
from scene_json import (ACCENT, BLACK, BLUE, DARK, WHITE, box, button, call, collider, image, inst, label, mesh,
                        obj, output_from_args, png, rect, ref, rnd, source, text, wav, world_offset)

# ---------------------------------------------------------------------------------------------
# Level data
# ---------------------------------------------------------------------------------------------

MODE0_LEVELS = len(levels.MODE0)
MODE1_LEVELS = len(levels.MODE1)
TRUCKS = 5          # matches the garage's trucks
CAR_SLOTS = 6       # places on a transporter: lower deck cars 1-3, upper deck cars 4-6

# Truck mode: cycle k (1..7) loads on level 3k-2, drives on 3k-1 and unloads on 3k (the seventh
# cycle has no unloading level). Harbour mode: 1 load, 2 drive, 3 unload, 4 ship, then two more
# cycles. The counts, countdowns and spots come from the level table.
POINTS_ARRAY = [row["cars"] for row in levels.MODE0]
MODE0_CYCLE_CARS = [row["cars"] for row in levels.MODE0 if row["kind"] == "load"]
MODE1_ENTRIES = [row["cars"] for row in levels.MODE1]
MODE1_LOADING = levels.levels_of(levels.MODE1, "load")
MODE1_DRIVING = levels.levels_of(levels.MODE1, "drive")
MODE1_UNLOADING = levels.levels_of(levels.MODE1, "unload")


def mode0_kind(level):
    return levels.MODE0[level - 1]["kind"]


def mode1_kind(level):
    return levels.MODE1[level - 1]["kind"]


GAME_TIME = levels.game_time()

# ---------------------------------------------------------------------------------------------
# Colours
# ---------------------------------------------------------------------------------------------

GREEN = [0.2, 0.65, 0.3, 1]
RED = [0.8, 0.2, 0.2, 1]
GLASS = [0.2, 0.3, 0.4, 1]
TYRE = [0.08, 0.08, 0.08, 1]
ASPHALT = [0.22, 0.22, 0.24, 1]
GRASS = [0.32, 0.5, 0.28, 1]
CONCRETE = [0.62, 0.62, 0.6, 1]
GUIDE = [1.0, 0.85, 0.1, 0.5]
TRUCK_PAINT = [[0.85, 0.2, 0.15, 1], [0.15, 0.45, 0.85, 1], [0.3, 0.6, 0.25, 1],
               [0.9, 0.7, 0.1, 1], [0.2, 0.2, 0.22, 1]]
# The two car sets: the control switcher's Cars / CarsNew and the transporters' DummyCars /
# DummyCarsNew use the same paint per car number, so a carried car looks like the one driven on.
CAR_PAINT = [[0.9, 0.9, 0.92, 1], [0.75, 0.1, 0.1, 1], [0.1, 0.3, 0.7, 1],
             [0.15, 0.15, 0.15, 1], [0.85, 0.75, 0.2, 1], [0.4, 0.6, 0.4, 1]]
CAR_PAINT_NEW = [[0.95, 0.45, 0.1, 1], [0.5, 0.2, 0.6, 1], [0.2, 0.7, 0.75, 1],
                 [0.7, 0.7, 0.72, 1], [0.9, 0.3, 0.5, 1], [0.3, 0.3, 0.6, 1]]

# ---------------------------------------------------------------------------------------------
# Scene helpers
# ---------------------------------------------------------------------------------------------


def solid(name, size, color, position, rotation=None, material="Paint"):
    """A static block of scenery that vehicles collide with."""
    return obj(name, [box(size, color, material), collider(size)], position=position, rotation=rotation)


def flat(name, size, color, position, material="Paint"):
    """Paint on the ground (roads, yards): seen, not collided with."""
    return obj(name, [box(size, color, material)], position=position)


# ---------------------------------------------------------------------------------------------
# Generated sounds and pictures (tiny, so the repository stays light)
# ---------------------------------------------------------------------------------------------

SOUND_DIR = "audio/gameplay"
SPRITE_DIR = "sprites/gameplay"
RATE = 11025


def tone(seconds, parts, volume=0.5, fade=True):
    """8-bit mono samples: a sum of (frequency, weight) sines, optionally fading out."""
    n = int(RATE * seconds)
    out = bytearray()
    for i in range(n):
        t = i / RATE
        v = sum(w * math.sin(2 * math.pi * f * t) for f, w in parts)
        if fade:
            v *= 1 - i / n
        out.append(max(0, min(255, int(128 + 127 * volume * v))))
    return bytes(out)


def noise(seconds, volume=0.3):
    """Deterministic noise (a linear congruential sequence), for engines and footsteps."""
    n = int(RATE * seconds)
    out = bytearray()
    x = 12345
    for i in range(n):
        x = (1103515245 * x + 12345) & 0x7FFFFFFF
        v = ((x >> 16) & 0xFF) / 127.5 - 1
        out.append(max(0, min(255, int(128 + 127 * volume * v * (1 - i / n)))))
    return bytes(out)


SOUNDS = {
    "click.wav": lambda: tone(0.06, [(1200, 1)]),
    "music.wav": lambda: b"".join(tone(0.25, [(f, 0.6), (f * 1.5, 0.3)], 0.35, False)
                                  for f in (262, 330, 392, 330, 294, 349, 440, 349)),
    "horn.wav": lambda: tone(0.5, [(330, 0.6), (415, 0.4)], 0.6, False),
    "ship_horn.wav": lambda: tone(1.2, [(110, 0.7), (165, 0.3)], 0.7, False),
    "ship_engine.wav": lambda: tone(1.0, [(55, 0.6), (110, 0.3)], 0.5, False),
    "gate.wav": lambda: tone(0.4, [(180, 0.5), (90, 0.5)]),
    "cash.wav": lambda: tone(0.3, [(1568, 0.5), (2093, 0.5)]),
    "parked.wav": lambda: tone(0.5, [(523, 0.5), (784, 0.5)]),
    "footstep.wav": lambda: noise(0.12),
}


def wheel_picture(spokes, rim, hub):
    def pixel(x, y):
        dx, dy = x - 31.5, y - 31.5
        r = math.hypot(dx, dy)
        if 24 <= r <= 30:
            return rim
        if r < 6:
            return hub
        if r < 24:
            a = math.atan2(dy, dx) % (2 * math.pi / spokes)
            if min(a, 2 * math.pi / spokes - a) * r < 2:
                return rim
        return (0, 0, 0, 0)
    return lambda: png(64, 64, pixel)


SPRITES = {
    "steering_wheel.png": wheel_picture(3, (40, 40, 44, 255), (90, 90, 96, 255)),
    "ship_wheel.png": wheel_picture(8, (120, 72, 30, 255), (200, 160, 60, 255)),
}


def snd(name):
    return f"{SOUND_DIR}/{name}"


# ---------------------------------------------------------------------------------------------
# Prefabs
# ---------------------------------------------------------------------------------------------

# Transporter geometry (local frame, +z forward): the cab in front, two decks behind it, ramps at
# the back. Car k stands in slot k-1: the lower deck holds cars 1-3 and the upper deck cars 4-6,
# car 1 at the rear of each deck, so loading (car N first) fills from the front and unloading
# (car 1 first) empties from the rear.
LOWER_DECK_Y = 1.5
UPPER_DECK_Y = 3.7
SLOT_Z = [-5.4, -1.2, 3.0]
RAMP_FOOT = [0, 0, -22]  # where the cars drive onto the transporter


def park_point(name, size, position, rotation=None, active=False, extra=None):
    """A park point (shared prefab) whose volume of `size` stands on its base; inactive until
    a stage opens it."""
    w, h, l = size
    root = {"BoxCollider": {"size": [w, h, l], "center": [0, h / 2, 0]}, "AudioSource": {"clip": snd("parked.wav")}}
    root.update(extra or {})
    return inst("ParkPoint", name, position=position, rotation=rotation, active=active, overrides={
        ".": root, "Guide": {"MeshRenderer": {"mesh": {"shape": "plane", "size": [w, 0, l]}}}})


def slot_pos(k):
    """Local position of car number k (1-based) on a transporter deck."""
    deck = LOWER_DECK_Y if k <= 3 else UPPER_DECK_Y
    return [0, deck, SLOT_Z[(k - 1) % 3]]


def car_body(paint):
    """The look shared by drivable and carried cars: body and cabin over four tyres."""
    parts = [
        obj("Body", [box([1.9, 0.7, 4.0], paint)], position=[0, 0.75, 0]),
        obj("Cabin", [box([1.7, 0.55, 2.0], GLASS, "Glass")], position=[0, 1.35, -0.2]),
    ]
    return parts


def prefab_car():
    """A drivable car: the player's vehicle of loading and unloading stages."""
    wheels = []
    for name, x, z, front in (("WheelFL", -0.85, 1.3, True), ("WheelFR", 0.85, 1.3, True),
                              ("WheelRL", -0.85, -1.3, False), ("WheelRR", 0.85, -1.3, False)):
        wheels.append(obj(name, [{"type": "VehicleWheel", "radius": 0.35, "steer": front,
                                  "power": not front, "handbrake": not front, "model": ref("./Model")}],
                          [obj("Model", [mesh("cylinder", [0.7, 0.28, 0.7], TYRE, "Tyre")],
                               rotation=[0, 0, 90])],
                          position=[x, 0.45, z]))
    return obj("Car", [
        {"type": "RigidBody", "mass": 1200, "angularDrag": 0.2},
        collider([1.9, 1.2, 4.1], center=[0, 0.95, 0]),
        {"type": "VehicleController", "maxEngineTorque": 260, "maxSpeed": 120,
         "chassis": ref("./Body"), "hoodCamera": ref("./HoodCam"), "wheelCamera": ref("./WheelCam")},
        {"type": "JointLeanSetter", "VerticalLean": 3, "HorizontalLean": 3},
    ], car_body(CAR_PAINT[0]) + wheels + [
        obj("HoodCam", position=[0, 1.5, 1.0]),
        obj("WheelCam", position=[-1.1, 0.5, 0.8]),
        obj("All Audio Sources"),
    ], tag="Player")


def prefab_car_model():
    """A carried car: a static model on a transporter deck, shown and hidden by the level."""
    tyres = [obj(f"Tyre{i}", [mesh("cylinder", [0.7, 0.28, 0.7], TYRE, "Tyre")],
                 position=[x, 0.35, z], rotation=[0, 0, 90])
             for i, (x, z) in enumerate(((-0.85, 1.3), (0.85, 1.3), (-0.85, -1.3), (0.85, -1.3)))]
    return obj("CarModel", children=car_body(CAR_PAINT[0]) + tyres)


def transporter_shell(paint):
    """Cab, chassis, decks and posts of a transporter (shared by the drivable and dummy ones)."""
    return [
        obj("Cab", [box([2.6, 2.8, 2.6], paint)], position=[0, 2.2, 6.9]),
        obj("Windscreen", [box([2.3, 1.0, 0.1], GLASS, "Glass")], position=[0, 2.9, 8.22]),
        obj("Chassis", [box([2.5, 0.5, 15], [0.25, 0.25, 0.27, 1], "Steel")], position=[0, 1.0, -0.5]),
        obj("LowerDeck", [box([2.8, 0.2, 13], [0.45, 0.45, 0.48, 1], "Steel")], position=[0, 1.4, -1.0]),
        obj("UpperDeck", [box([2.8, 0.2, 13], [0.45, 0.45, 0.48, 1], "Steel")], position=[0, 3.6, -1.0]),
        obj("PostL", [box([0.2, 2.2, 0.2], paint)], position=[-1.35, 2.5, -1.0]),
        obj("PostR", [box([0.2, 2.2, 0.2], paint)], position=[1.35, 2.5, -1.0]),
    ]


def carried_group(name, paints, active=True):
    """Six car models in their slots (entry k-1 = car k)."""
    cars = [inst("CarModel", f"Car{k}", position=slot_pos(k), overrides={"Body": {"MeshRenderer": {
        "color": paints[k - 1]}}}) for k in range(1, CAR_SLOTS + 1)]
    return obj(name, children=cars, active=active)


def prefab_truck():
    """A drivable transporter truck; the level controller shows one per equipped truck."""
    wheels = []
    for name, x, z, steer, power in (("WheelFL", -1.2, 6.6, True, False), ("WheelFR", 1.2, 6.6, True, False),
                                     ("WheelML", -1.2, -3.0, False, True), ("WheelMR", 1.2, -3.0, False, True),
                                     ("WheelRL", -1.2, -5.6, False, True), ("WheelRR", 1.2, -5.6, False, True)):
        wheels.append(obj(name, [{"type": "VehicleWheel", "radius": 0.55, "suspensionRestLength": 0.35,
                                  "steer": steer, "power": power, "handbrake": power,
                                  "model": ref("./Model")}],
                          [obj("Model", [mesh("cylinder", [1.1, 0.45, 1.1], TYRE, "Tyre")],
                               rotation=[0, 0, 90])],
                          position=[x, 0.7, z]))
    # Child 0 is the city delivery sign on the cab roof; the harbour mode takes it down.
    sign = obj("RoofSign", [box([2.0, 0.5, 0.3], ACCENT)], position=[0, 3.85, 7.5])
    # The carried cars ride on a child without a collider of its own, so only the truck's
    # TriggerEnterScript collects a bag it drives through (one payment per bag).
    carried = obj("CarriedCars", [{"type": "TruckInsideDummyCar",
                                   "DummyCarParent": [ref("./GroupA"), ref("./GroupB")]}],
                  [carried_group("GroupA", CAR_PAINT), carried_group("GroupB", CAR_PAINT_NEW, False)])
    boarding = obj("BoardingZone", [
        collider([3, 3, 4], center=[0, 1.5, 0], trigger=True),
        {"type": "TruckInHandler",
         "CharacterObjs": [ref("/Driver"), ref("/DriverCam"), ref("/Canvas/OnFootControls")],
         "TruckObjs": [ref("/DrivingCam"), ref("/Canvas/DrivingControls")],
         "FadeInFadeOutImage": ref("/Canvas/FadeImage", "Image"),
         "dummyDriver": ref("../DummyDriver")},
    ], position=[-3.0, 0, 6.5])
    dummy_driver = obj("DummyDriver", [mesh("capsule", [0.5, 0.9, 0.5], [0.2, 0.3, 0.7, 1], "Shirt")],
                       active=False, position=[-0.6, 2.4, 6.9])
    return obj("Truck", [
        {"type": "RigidBody", "mass": 9000, "angularDrag": 0.3, "centerOfMass": [0, 0.6, 0.5]},
        collider([2.8, 3.4, 16.2], center=[0, 2.2, 0.2]),
        {"type": "VehicleController", "maxEngineTorque": 2400, "maxSpeed": 90, "brakeTorque": 9000,
         "finalDriveRatio": 4.6, "chassis": ref("./Chassis"), "hoodCamera": ref("./HoodCam"),
         "wheelCamera": ref("./WheelCam")},
        # A loaded transporter leans little.
        {"type": "JointLeanSetter", "VerticalLean": 1.5, "HorizontalLean": 2},
        {"type": "TriggerEnterScript"},
    ], [sign] + transporter_shell(TRUCK_PAINT[0]) + wheels + [
        carried, boarding, dummy_driver,
        obj("HoodCam", position=[0, 3.4, 8.0]),
        obj("WheelCam", position=[-1.7, 0.9, 6.0]),
        obj("All Audio Sources"),
    ], tag="Player")


def ramp(name, deck_y, foot_z, thickness=0.2, deck_end=-7.5):
    """A drive-on ramp whose top surface runs from the ground at `foot_z` to the deck's rear edge
    flush with the deck (no lip to climb). A negative pitch raises the ramp's front end."""
    run, rise = deck_end - foot_z, deck_y
    a = math.atan2(rise, run)
    length = math.hypot(run, rise)
    mid_z, mid_y = (deck_end + foot_z) / 2, rise / 2
    # The box's centre lies half its thickness below the surface line.
    center = [0, mid_y - thickness / 2 * math.cos(a), mid_z + thickness / 2 * math.sin(a)]
    size = [2.8, thickness, length]
    return obj(name, [box(size, ACCENT, "Ramp"), collider(size)], active=False, position=center,
               rotation=[-math.degrees(a), 0, 0])


def prefab_dummy_truck():
    """The non-driving copy of a truck that carries the cars on loading and unloading levels."""
    def park(k, new):
        # The replacement car is the carried model in the same slot.
        return park_point(f"Park{k}", [2.6, 2.0, 4.0], slot_pos(k), extra={"PointActivityController": {
            "ReplaceCar": ref(f"../../{'DummyCarsNew' if new else 'DummyCars'}/Car{k}")}})
    # Planes[0] leads to the upper deck (cars 4-6), Planes[1] to the lower deck (cars 1-3).
    ramps = [ramp("UpperRamp", UPPER_DECK_Y, RAMP_FOOT[2]), ramp("LowerRamp", LOWER_DECK_Y, -13.1)]
    shell = transporter_shell(TRUCK_PAINT[0])
    # Decks and cab carry colliders here: the cars are driven onto this one.
    for part, size in (("Cab", [2.6, 2.8, 2.6]), ("LowerDeck", [2.8, 0.2, 13]), ("UpperDeck", [2.8, 0.2, 13])):
        for o in shell:
            if o["name"] == part:
                o["components"].append(collider(size))
    return obj("DummyTruck", [
        {"type": "RigidBody", "isKinematic": True, "useGravity": False},
        {"type": "DummyTruckController",
         "DummyCars": [ref(f"./DummyCars/Car{k}") for k in range(1, CAR_SLOTS + 1)],
         "DummyCarsNew": [ref(f"./DummyCarsNew/Car{k}") for k in range(1, CAR_SLOTS + 1)],
         "ParkPoints": [ref(f"./ParkPoints/Park{k}") for k in range(1, CAR_SLOTS + 1)],
         "ParkPointsNew": [ref(f"./ParkPointsNew/Park{k}") for k in range(1, CAR_SLOTS + 1)],
         "Planes": [ref("./Planes/UpperRamp"), ref("./Planes/LowerRamp")]},
    ], shell + [
        obj("Planes", children=ramps),
        carried_group("DummyCars", CAR_PAINT),
        carried_group("DummyCarsNew", CAR_PAINT_NEW),
        obj("ParkPoints", children=[park(k, False) for k in range(1, CAR_SLOTS + 1)]),
        obj("ParkPointsNew", children=[park(k, True) for k in range(1, CAR_SLOTS + 1)]),
        # Where each car of an unloading level starts, on the deck (entry k-1 = car k), turned to
        # face the ramps so it drives off forwards.
        obj("UnloadStart", children=[obj(f"Car{k}", position=[0, slot_pos(k)[1] + 0.2, slot_pos(k)[2]],
                                         rotation=[0, 180, 0]) for k in range(1, CAR_SLOTS + 1)]),
        obj("RampFoot", position=RAMP_FOOT),
    ])


# Written here. The level objects' own prefabs (ParkPoint, CashBag, HarbourGate, WaterPlane,
# WaypointCar, WaypointPath, StoppingZone) live beside them and are instanced as they are.
PREFABS = {
    "Car": prefab_car,
    "CarModel": prefab_car_model,
    "Truck": prefab_truck,
    "DummyTruck": prefab_dummy_truck,
}

# ---------------------------------------------------------------------------------------------
# Places of the truck mode (mode 0) and the harbour mode (mode 1)
# ---------------------------------------------------------------------------------------------

# Mode 0: seven loading lanes in the south-west yard, six unloading lanes in the north-west yard.
MODE0_LOAD_SPOT = [[-300 + 40 * i, 0, -300] for i in range(7)]
MODE0_UNLOAD_SPOT = [[-300 + 40 * i, 0, 300] for i in range(6)]
# Driving level 3j+2 starts where loading lane j left the truck and parks it in destination lane j
# (level 20, after the seventh cycle, parks it beside the sixth lane).
MODE0_TRUCK_PARK = [[-300 + 40 * j, 0, 300] for j in range(7)]
# Mode 1 lives on the harbour quay; its later driving levels reuse the city destinations of lanes
# 1 and 2, because the destination pointer reads one shared array for both modes.
MODE1_LOAD_SPOT = [[425 + 35 * i, 0, -140] for i in range(3)]
MODE1_UNLOAD_SPOT = [[425 + 35 * i, 0, 110] for i in range(3)]
MODE1_TRUCK_PARK = [None, MODE0_TRUCK_PARK[1], MODE0_TRUCK_PARK[2]]  # [0] is inside the ship

SHIP_HOME = [562, -1, 0]       # docked at the quay, stern ramp against it
SHIP_AWAY = [1356, -1, 0]      # docked at the other city (the scenery ship from level 5 on)
SHIP_YAW = 90                  # bow east


def cars_of_cycle(cars):
    return list(range(1, cars + 1))


def load_places(spot, cars, yaw=0):
    """Car places of a loading level: a row behind the ramp foot, facing the transporter; child i
    is the place of car i+1."""
    places = []
    for k in cars_of_cycle(cars):
        local = [(k - (cars + 1) / 2) * 4.5, 0.1, RAMP_FOOT[2] - 10]
        places.append(obj(f"Car{k}", position=world_offset(spot, yaw, local), rotation=[0, yaw, 0]))
    return places


def unload_places(spot, cars, yaw=0):
    """Car places of an unloading level: park points in a row beside the ramp foot."""
    places = []
    for k in cars_of_cycle(cars):
        local = [8 + 5 * ((k - 1) % 3), 0, RAMP_FOOT[2] + 4 - 9 * ((k - 1) // 3)]
        places.append(park_point(f"Place{k}", [3.5, 3, 6], world_offset(spot, yaw, local), [0, yaw, 0]))
    return places


def mode0_load_level_spot(cycle):
    """Dummy transporter spot (loading lane) of the cycle's loading level."""
    return levels.MODE0[3 * cycle - 3]["spot"]


# ---------------------------------------------------------------------------------------------
# World: ground, roads, buildings, yards, water
# ---------------------------------------------------------------------------------------------

ROADS_X = [-200, 0, 200]   # avenues running north-south
ROADS_Z = [-240, 0, 240]   # streets running east-west
YARDS = [(-335, -25, -350, -270), (-335, -25, 250, 330)]  # x0, x1, z0, z1


def in_rect(x, z, r, margin=0):
    return r[0] - margin <= x <= r[1] + margin and r[2] - margin <= z <= r[3] + margin


def buildings():
    """A regular grid of blocks, skipped where roads and yards run; sizes vary deterministically."""
    out = []
    i = 0
    for bx in range(-360, 361, 40):
        for bz in range(-360, 361, 40):
            if any(abs(bx - rx) < 30 for rx in ROADS_X) or any(abs(bz - rz) < 30 for rz in ROADS_Z):
                continue
            if any(in_rect(bx, bz, y, 25) for y in YARDS):
                continue
            if bx < -340 or bx > 340:
                continue
            h = 8 + (i * 37) % 28
            w = 16 + (i * 13) % 10
            shade = 0.5 + 0.06 * (i % 5)
            out.append(solid(f"Block{i:02d}", [w, h, w], [shade, shade * 0.95, shade * 0.9, 1],
                             [bx, h / 2, bz], material="Facade"))
            i += 1
    return out


def road_graph():
    """The drivable network the autopilot plans on: road centre lines, the yards' aisles and the
    quay, as points and the straight links between them (each link clear of scenery)."""
    nodes, links = {}, []

    def node(name, x, z):
        nodes[name] = [x, 0, z]

    def link(*names):
        links.extend(zip(names, names[1:]))

    for x in ROADS_X:
        for z in ROADS_Z:
            node(f"X{x}Z{z}", x, z)
    for x in ROADS_X:
        link(*[f"X{x}Z{z}" for z in ROADS_Z])
    for z in ROADS_Z:
        link(*[f"X{x}Z{z}" for x in ROADS_X])
    # The yards: an aisle in front of the lanes, joined to the middle avenue's ends by the links.
    load_aisle, unload_aisle = -282, 262
    for name, z, lanes, street in (("Load", load_aisle, MODE0_LOAD_SPOT, ROADS_Z[0]),
                                   ("Unload", unload_aisle, MODE0_UNLOAD_SPOT + MODE0_TRUCK_PARK, ROADS_Z[-1])):
        xs = sorted({p[0] for p in lanes} | {ROADS_X[0]})
        for x in xs:
            node(f"{name}{x}", x, z)
        link(*[f"{name}{x}" for x in xs])
        link(f"{name}{ROADS_X[0]}", f"X{ROADS_X[0]}Z{street}")
    # The harbour: the road through the gate onto the quay, the stern of the docked ship, and an
    # aisle in front of the loading lanes reached past the warehouses' west side.
    node("Gate", 395, 0)
    node("QuayWest", 412, 0)
    node("Stern", 505, 0)
    link(f"X{ROADS_X[-1]}Z0", "Gate", "QuayWest", "Stern")
    node("QuaySouth", 412, -100)
    link("QuayWest", "QuaySouth")
    prev = "QuaySouth"
    for i, p in enumerate(MODE1_LOAD_SPOT):
        node(f"QuayLane{i}", p[0], -100)
        link(prev, f"QuayLane{i}")
        prev = f"QuayLane{i}"
    names = list(nodes)
    return {"type": "RoadGraph", "Nodes": [nodes[n] for n in names],
            "Links": [names.index(n) for pair in links for n in pair]}


def world():
    roads = []
    for i, x in enumerate(ROADS_X):
        roads.append(flat(f"Avenue{i}", [14, 0.04, 780], ASPHALT, [x, 0.02, 0], "Asphalt"))
    for i, z in enumerate(ROADS_Z):
        roads.append(flat(f"Street{i}", [780, 0.04, 14], ASPHALT, [0, 0.021, z], "Asphalt"))
    roads.append(flat("HarbourRoad", [130, 0.04, 14], ASPHALT, [455, 0.021, 0], "Asphalt"))
    roads.append(flat("LoadingYard", [310, 0.04, 80], CONCRETE, [-180, 0.022, -310], "Concrete"))
    roads.append(flat("DestinationYard", [310, 0.04, 80], CONCRETE, [-180, 0.022, 290], "Concrete"))
    roads.append(flat("YardLinkSouth", [14, 0.04, 40], ASPHALT, [-200, 0.021, -260], "Asphalt"))
    roads.append(flat("YardLinkNorth", [14, 0.04, 20], ASPHALT, [-200, 0.021, 245], "Asphalt"))
    # The water hazard: a trigger volume well below the surface, so a car that drives off a quay
    # fails the level while a floating hull (draft 2) never reaches it. On the ship level the
    # hazard turns solid and still lies below the hull.
    sea = inst("WaterPlane", "Sea", position=[960, -1, 0], overrides={".": {
        "BoxCollider": {"size": [900, 8, 920], "center": [0, -9, 0]},
        "MeshRenderer": {"mesh": {"shape": "plane", "size": [880, 0, 900]}},
        "WaterAnim": {"increment": [0, 0.15]}}})
    edges = [solid(f"Edge{i}", s, CONCRETE, p) for i, (s, p) in enumerate((
        ([800, 3, 2], [0, 1.5, -401]), ([800, 3, 2], [0, 1.5, 401]), ([2, 3, 800], [-401, 1.5, 0])))]
    return obj("World", [road_graph()], children=[
        solid("Ground", [800, 1, 800], GRASS, [0, -0.5, 0], material="Grass"),
        solid("Quay", [120, 1, 400], CONCRETE, [460, -0.5, 0], material="Concrete"),
        solid("FarShore", [200, 1, 400], CONCRETE, [1500, -0.5, 0], material="Concrete"),
        obj("Roads", children=roads),
        obj("Buildings", children=buildings()),
        obj("Edges", children=edges),
        sea,
    ])


# ---------------------------------------------------------------------------------------------
# Spots, containers, park points, guides
# ---------------------------------------------------------------------------------------------


def spot(name, position, yaw=0):
    return obj(name, position=position, rotation=[0, yaw, 0])


def spots():
    driver0 = [world_offset(s, 0, [-7, 0, 4]) for s in MODE0_LOAD_SPOT]
    driver1 = [world_offset(s, 0, [-7, 0, 4]) for s in MODE1_LOAD_SPOT]
    return obj("Spots", children=[
        obj("DummyLoad", children=[spot(f"Spot{i}", p) for i, p in enumerate(MODE0_LOAD_SPOT)]),
        obj("DummyUnload", children=[spot(f"Spot{i}", p) for i, p in enumerate(MODE0_UNLOAD_SPOT)]),
        obj("TruckStart", children=[spot(f"Spot{i}", [p[0], 0.2, p[2]]) for i, p in enumerate(MODE0_LOAD_SPOT)]),
        obj("DriverStart", children=[spot(f"Spot{i}", p) for i, p in enumerate(driver0)]),
        obj("Mode2DummyLoad", children=[spot(f"Spot{i}", p) for i, p in enumerate(MODE1_LOAD_SPOT)]),
        obj("Mode2DummyUnload", children=[spot(f"Spot{i}", p) for i, p in enumerate(MODE1_UNLOAD_SPOT)]),
        obj("Mode2TruckStart", children=[spot(f"Spot{i}", [p[0], 0.2, p[2]]) for i, p in enumerate(MODE1_LOAD_SPOT)]),
        obj("Mode2DriverStart", children=[spot(f"Spot{i}", p) for i, p in enumerate(driver1)]),
        # The driving camera's fixed view watches from the nearest of these.
        obj("CameraPoints", children=[obj("Yard", position=[-180, 25, -250]), obj("Quay", position=[470, 25, 0])]),
    ])


def containers():
    kids = []
    for c in range(1, 8):
        lane = MODE0_LOAD_SPOT[mode0_load_level_spot(c)]
        kids.append(obj(f"LoadLevel{c}Pos", children=load_places(lane, MODE0_CYCLE_CARS[c - 1])))
    for c in range(1, 7):
        kids.append(obj(f"UnloadLevel{c}Pos", active=False,
                        children=unload_places(MODE0_UNLOAD_SPOT[levels.MODE0[3 * c - 1]["spot"]],
                                               MODE0_CYCLE_CARS[c - 1])))
    for c, level in enumerate(MODE1_LOADING, start=1):
        cars = MODE1_ENTRIES[level - 1]
        kids.append(obj(f"loadLevel{c}PosMode2",
                        children=load_places(MODE1_LOAD_SPOT[levels.MODE1[level - 1]["spot"]], cars)))
    for c, level in enumerate(MODE1_UNLOADING, start=1):
        cars = MODE1_ENTRIES[level - 1]
        kids.append(obj(f"unloadLevel{c}PosMode2", active=False,
                        children=unload_places(MODE1_UNLOAD_SPOT[levels.MODE1[level - 1]["spot"]], cars)))
    return obj("Containers", children=kids)


def truck_park(name, position, yaw=0):
    return park_point(name, [5, 5, 19], position, [0, yaw, 0])


def park_points():
    kids = [truck_park(f"Truck{j}", p) for j, p in enumerate(MODE0_TRUCK_PARK)]
    kids += [truck_park(f"Mode2Truck{j}", p) for j, p in enumerate(MODE1_TRUCK_PARK) if p]
    # The ship's park point lies off the other city's quay, large enough for the whole hull.
    kids.append(park_point("Ship", [30, 10, 100], [SHIP_AWAY[0], -0.95, SHIP_AWAY[2]], [0, SHIP_YAW, 0]))
    return obj("ParkPoints", children=kids)


def beacon(name, position, active=True):
    return obj(name, [mesh("cylinder", [1.2, 12, 1.2], GUIDE, "Guide")],
               position=[position[0], 6, position[2]], active=active)


def guides():
    """One guide per level; child i marks the goal of the stage whose car index is i. Loading and
    unloading children start hidden (the control switcher shows each as its stage begins)."""
    mode0 = []
    for n in range(1, MODE0_LEVELS + 1):
        cycle = (n + 2) // 3
        kind = mode0_kind(n)
        if kind == "load":
            lane = MODE0_LOAD_SPOT[mode0_load_level_spot(cycle)]
            kids = [beacon(f"Stage{i}", world_offset(lane, 0, slot_pos(i + 1)), False)
                    for i in range(POINTS_ARRAY[n - 1])]
        elif kind == "unload":
            lane = MODE0_UNLOAD_SPOT[levels.MODE0[n - 1]["spot"]]
            kids = [beacon(f"Stage{i}", world_offset(lane, 0, [8 + 5 * (i % 3), 0, RAMP_FOOT[2] + 4 - 9 * (i // 3)]),
                           False) for i in range(POINTS_ARRAY[n - 1])]
        else:
            kids = [beacon("Stage0", MODE0_TRUCK_PARK[levels.MODE0[n - 1]["spot"]])]
        mode0.append(obj(f"Level{n:02d}", children=kids, active=False))
    mode1 = []
    for n in range(1, MODE1_LEVELS + 1):
        kind = mode1_kind(n)
        cars = MODE1_ENTRIES[n - 1]
        if kind == "load":
            lane = MODE1_LOAD_SPOT[levels.MODE1[n - 1]["spot"]]
            kids = [beacon(f"Stage{i}", world_offset(lane, 0, slot_pos(i + 1)), False) for i in range(cars)]
        elif kind == "unload":
            lane = MODE1_UNLOAD_SPOT[levels.MODE1[n - 1]["spot"]]
            kids = [beacon(f"Stage{i}", world_offset(lane, 0, [8 + 5 * (i % 3), 0, RAMP_FOOT[2] + 4]), False)
                    for i in range(cars)]
        elif kind == "ship":
            kids = [beacon("Stage0", SHIP_AWAY)]
        else:
            j = levels.MODE1[n - 1]["spot"]
            kids = [beacon("Stage0", MODE1_TRUCK_PARK[j] or world_offset(SHIP_HOME, SHIP_YAW, [0, 0, -2]))]
        mode1.append(obj(f"Mode2Level{n:02d}", children=kids, active=False))
    return obj("Guides", children=mode0 + mode1)


# ---------------------------------------------------------------------------------------------
# Vehicles
# ---------------------------------------------------------------------------------------------


def paint_truck(t):
    """Trucks 1-4 share truck 0's shape in their garage colours."""
    paint = {"MeshRenderer": {"color": TRUCK_PAINT[t]}}
    return {"Cab": paint, "PostL": paint, "PostR": paint}


def vehicles():
    # Until the level places them, the vehicles wait in depots along the city's west edge and
    # south and north rims, clear of the blocks.
    trucks = [inst("Truck", f"Truck{t}", position=[-360 + 12 * t, 0.3, -390], active=False,
                   overrides=paint_truck(t)) for t in range(TRUCKS)]
    dummies = []
    for t in range(TRUCKS):
        o = inst("DummyTruck", f"DummyTruck{t}", position=[-360 + 12 * t, 0, 390], rotation=[0, 180, 0],
                 active=False, overrides=paint_truck(t))
        dummies.append(o)
    cars = [inst("Car", f"Car{k}", position=[-385, 0.3, -100 + 6 * k], active=False,
                 overrides={"Body": {"MeshRenderer": {"color": CAR_PAINT[k - 1]}}})
            for k in range(1, CAR_SLOTS + 1)]
    cars_new = [inst("Car", f"Car{k}", position=[-392, 0.3, -100 + 6 * k], active=False,
                     overrides={"Body": {"MeshRenderer": {"color": CAR_PAINT_NEW[k - 1]}},
                                "Cabin": {"MeshRenderer": {"mesh": {"shape": "box", "size": [1.7, 0.6, 2.6]}}}})
                for k in range(1, CAR_SLOTS + 1)]
    return obj("Vehicles", children=trucks + dummies + [
        obj("Cars", children=cars), obj("CarsNew", children=cars_new), real_ship()])


def ship_shell(paint):
    return [
        obj("Hull", [box([18, 6, 80], paint, "Hull")], position=[0, -1.7, 0]),
        obj("Deck", [box([17, 0.2, 78], [0.5, 0.45, 0.4, 1], "Deck")], position=[0, 1.4, 0]),
        obj("Bridge", [box([14, 8, 10], WHITE, "Bridge")], position=[0, 5.5, 30]),
        obj("Funnel", [mesh("cylinder", [3, 6, 3], RED, "Funnel")], position=[0, 12, 26]),
    ]


def real_ship():
    """The drivable ship of mode 1 level 4: a floating hull under the kit's boat controller."""
    return obj("RealShip", [
        {"type": "RigidBody", "mass": 400000, "drag": 0.2, "angularDrag": 0.8},
        collider([18, 7, 80], center=[0, 0.3, 0]),
        {"type": "VehicleController", "floating": True, "waterLevel": -1, "hullDraft": 2, "hullLength": 80,
         "hullWidth": 18, "maxSpeed": 45, "hoodCamera": ref("./HoodCam"), "wheelCamera": ref("./WheelCam"),
         "chassis": ref("./Hull")},
    ], ship_shell([0.2, 0.3, 0.45, 1]) + [
        obj("HoodCam", position=[0, 10, 34]),
        obj("WheelCam", position=[-10, 3, 20]),
        obj("All Audio Sources"),
    ], tag="Player", active=False, position=SHIP_HOME, rotation=[0, SHIP_YAW, 0])


# ---------------------------------------------------------------------------------------------
# Harbour (mode 1 surroundings and traffic)
# ---------------------------------------------------------------------------------------------


def door(name, param, hinge, yaw, leaf_size, leaf_pos, clip, volume_tag, volume_pos, volume_size):
    """An animated door or barrier, driven by one bool parameter, and the trigger volume in front of
    it that the truck drives through. `clip` gives the panel's property and its closed and open
    values; the panel turns or slides about the hinge."""
    prop, closed, opened = clip
    return [
        obj(name, [{"type": "Animator", "parameters": {param: False},
                    "clips": [{"kind": "hold", "param": param, "target": "./Panel", "property": prop,
                               "from": closed, "to": opened, "duration": 1.2}]}],
            [obj("Panel", children=[obj("Leaf", [box(leaf_size, ACCENT, "Door")], position=leaf_pos)])],
            position=hinge, rotation=[0, yaw, 0]),
        obj(name + "Volume", [collider(volume_size, trigger=True)], tag=volume_tag, position=volume_pos,
            rotation=[0, yaw, 0]),
    ]


SHIP_DECK_TOP = SHIP_HOME[1] + 1.5   # the deck collider's top (centre 1.3, 0.4 thick), ship frame
SHIP_STERN_Z = -40                   # the hull's stern face, ship frame (the hull is 80 long)
RAMP_THICKNESS = 0.3


def stern_ramp_obj():
    """The ramp from the quay onto the docked ship's deck. Its driving surface starts level with
    the quay top (y 0) 6 m before the stern and ends exactly at the deck's top at the stern, so a
    wheel rolls from quay to deck without a step."""
    run, foot_top, deck_top = 6.0, 0.0, SHIP_DECK_TOP
    pitch = math.degrees(math.atan2(deck_top - foot_top, run))
    length = math.hypot(run, deck_top - foot_top)
    a = math.radians(pitch)
    # Centre of the slab: the middle of the top surface, half the thickness down its normal.
    mid_z, mid_y = SHIP_STERN_Z - run / 2, (foot_top + deck_top) / 2 - SHIP_HOME[1]
    local = [0, mid_y - RAMP_THICKNESS / 2 * math.cos(a), mid_z + RAMP_THICKNESS / 2 * math.sin(a)]
    size = [10, RAMP_THICKNESS, length]
    return obj("SternRamp", [box(size, ACCENT, "Ramp"), collider(size)],
               position=world_offset(SHIP_HOME, SHIP_YAW, local), rotation=[-pitch, SHIP_YAW, 0])


def harbour():
    # The harbour gate across the harbour road (the shared prefab spans its local x).
    gate = [inst("HarbourGate", "Gate", position=[395, 0, 0], rotation=[0, 90, 0])]
    # The docked ship's stern door folds down onto the quay; the garage door inside slides up.
    stern = world_offset(SHIP_HOME, SHIP_YAW, [0, 1.5, -40])
    ship_doors = door("EntryDoor", "door_open", stern, SHIP_YAW, [10, 6, 0.4], [0, 3, 0],
                      ("rotation", [0, 0, 0], [-80, 0, 0]), "ShipDoorEnter",
                      world_offset(SHIP_HOME, SHIP_YAW, [0, 3.5, -43]), [12, 5, 8])
    ship_doors += door("GarageDoor", "door_open", world_offset(SHIP_HOME, SHIP_YAW, [0, 1.5, -21]), SHIP_YAW,
                       [10, 5, 0.4], [0, 2.5, 0], ("position", [0, 0, 0], [0, 5, 0]), "ShipGarageEnter",
                       world_offset(SHIP_HOME, SHIP_YAW, [0, 3.5, -24]), [12, 5, 6])
    stern_ramp = stern_ramp_obj()
    dummy_ship = obj("DummyShip", [collider([18, 0.4, 80], center=[0, 1.3, 0]),
                                   collider([18, 6, 80], center=[0, -1.7, 0])],
                     ship_shell([0.3, 0.25, 0.2, 1]) + [
                         obj("Garage", [box([16, 6, 30], [0.7, 0.7, 0.75, 1], "Garage")], position=[0, 4.5, -6]),
                     ], position=SHIP_HOME, rotation=[0, SHIP_YAW, 0])
    # Inside the garage: where the truck of mode 1 level 2 parks.
    ship_park = truck_park("ShipGarageParkPoint", world_offset(SHIP_HOME, SHIP_YAW, [0, 1.5, -8]), SHIP_YAW)
    cranes = [obj(f"Crane{i}", children=[
        obj("Tower", [box([2, 30, 2], ACCENT, "Crane"), collider([2, 30, 2])], position=[0, 15, 0]),
        obj("Jib", [box([2, 2, 40], ACCENT, "Crane")], position=[0, 30, 10]),
        obj("Hook", [box([1, 1, 1], TYRE, "Steel"), {"type": "HeliFanRotation", "Speed": 20,
                                                      "HeliAxisToRotate": 1, "Body": ref(".")}],
            position=[0, 24, 25]),
    ], position=[505, 0, -60 + 120 * i]) for i in range(2)]
    warehouses = [solid(f"Warehouse{i}", [30, 12, 40], [0.55, 0.4, 0.35, 1], [440 + 45 * (i % 2), 6, -40 + 80 * (i // 2)],
                        material="Facade") for i in range(2)]
    far_city = [solid(f"FarBlock{i}", [24, 10 + 6 * (i % 3), 24], [0.6, 0.58, 0.55, 1],
                      [1460 + 40 * (i % 3), (10 + 6 * (i % 3)) / 2, -150 + 75 * (i // 3)], material="Facade")
                for i in range(9)]
    bags = [inst("CashBag", f"Bag{i}", position=[300 + 25 * i, 0, 0]) for i in range(4)]
    traffic = obj("HarbourTraffic", children=[
        # Round the warehouses, clear of the loading and unloading lanes.
        waypoint_path("Path", [[418, 0.2, -75], [507, 0.2, -75], [507, 0.2, -5], [418, 0.2, -5]]),
        inst("WaypointCar", "Forklift", overrides={
            ".": {"WayPointHandler": {"WayPoints": ref("/Harbour/HarbourTraffic/Path"), "MoveSpeed": 5}},
            "Body": {"MeshRenderer": {"color": ACCENT}}}),
    ])
    return obj("Harbour", children=gate + ship_doors + [
        stern_ramp, dummy_ship, ship_park,
        obj("DummyShipPos", position=SHIP_AWAY, rotation=[0, SHIP_YAW, 0]),
        obj("Cranes", children=cranes), obj("Warehouses", children=warehouses),
        obj("FarCity", children=far_city), obj("CashBags", children=bags), traffic,
    ])


# ---------------------------------------------------------------------------------------------
# City traffic and the truck mode's bags
# ---------------------------------------------------------------------------------------------


def waypoint_path(name, points):
    """The shared four-point path prefab, its waypoints moved to `points` (world, path at origin)."""
    return inst("WaypointPath", name, overrides={f"WP{i}": {"position": rnd(p)} for i, p in enumerate(points)})


def traffic():
    # Clockwise round the blocks between the middle and east avenues, in the right-hand lane.
    wheels = [ref(f"/Traffic/Van/{w}/Spin", "HeliFanRotation") for w in ("WheelFL", "WheelFR", "WheelRL", "WheelRR")]
    path = ref("/Traffic/Path")
    return obj("Traffic", children=[
        waypoint_path("Path", [[4, 0.2, 4], [4, 0.2, 236], [196, 0.2, 236], [196, 0.2, 4]]),
        inst("WaypointCar", "Van", overrides={".": {"WayPointHandler": {"WayPoints": path, "MoveSpeed": 9}},
                                              "Body": {"MeshRenderer": {"color": [0.9, 0.9, 0.85, 1]}}}),
        inst("WaypointCar", "Taxi", overrides={".": {"WayPointHandler": {"WayPoints": path, "MoveSpeed": 9,
                                                                         "pointer": 2}},
                                               "Body": {"MeshRenderer": {"color": [0.95, 0.8, 0.1, 1]}}}),
        # The crossing of the middle avenue and the middle street: the van waits while the player
        # stands in it.
        inst("StoppingZone", "StopZone", position=[0, 0, 0], overrides={".": {
            "BoxCollider": {"size": [16, 4, 16], "center": [0, 2, 0]},
            "StoppingPointHandler": {"wph": ref("/Traffic/Van", "WayPointHandler"), "wheelRot": wheels}}}),
    ])


def cash_bags():
    return obj("CashBags", children=[inst("CashBag", f"Bag{i}", position=[-196, 0, -150 + 100 * i])
                                     for i in range(4)])


# ---------------------------------------------------------------------------------------------
# Driver, cameras, pointer
# ---------------------------------------------------------------------------------------------


def driver():
    return obj("Driver", [
        {"type": "RigidBody", "mass": 80, "freezeRotation": True, "angularDrag": 1},
        {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
        source(snd("footstep.wav"), loop=True, volume=0.6),
        {"type": "Animator", "parameters": {"walk": False, "speed": 0},
         "clips": [{"kind": "loop", "param": "walk", "speedParam": "speed", "target": "./Body/LegL",
                    "property": "rotation", "from": [-30, 0, 0], "to": [30, 0, 0], "duration": 0.6},
                   {"kind": "loop", "param": "walk", "speedParam": "speed", "target": "./Body/LegR",
                    "property": "rotation", "from": [30, 0, 0], "to": [-30, 0, 0], "duration": 0.6}]},
        {"type": "LeftJoystickPlayerController",
         "leftJoystick": ref("/Canvas/OnFootControls/MoveStick", "Joystick"),
         "rotationTarget": ref("./Body"), "animator": ref(".", "Animator"),
         "rigidBody": ref(".", "RigidBody"), "walkingsound": ref(".", "AudioSource")},
    ], [obj("Body", children=[
        obj("Torso", [mesh("capsule", [0.6, 1.0, 0.4], [0.2, 0.3, 0.7, 1], "Shirt")], position=[0, 1.25, 0]),
        obj("Head", [mesh("sphere", [0.35, 0.35, 0.35], [0.9, 0.75, 0.6, 1], "Skin")], position=[0, 1.95, 0]),
        obj("LegL", children=[obj("Leg", [box([0.2, 0.8, 0.2], TYRE, "Trousers")], position=[0, -0.4, 0])],
            position=[-0.15, 0.85, 0]),
        obj("LegR", children=[obj("Leg", [box([0.2, 0.8, 0.2], TYRE, "Trousers")], position=[0, -0.4, 0])],
            position=[0.15, 0.85, 0]),
    ])], tag="Character", active=False, position=world_offset(MODE0_LOAD_SPOT[0], 0, [-7, 0, 4]))


def cameras():
    driver_cam = obj("DriverCam", [
        {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.1, "farClipPlane": 900},
        {"type": "MouseOrbitImproved", "target": ref("/Driver"), "distance": 5, "rigidbody": None},
    ], active=False, position=[0, 3, -5], rotation=[15, 0, 0])
    driving_cam = obj("DrivingCam", [
        {"type": "DrivingCamera", "playerCar": ref("/Vehicles/Truck0"),
         "fixedPoints": [ref("/Spots/CameraPoints/Yard"), ref("/Spots/CameraPoints/Quay")]},
    ], [
        obj("Pivot", children=[obj("Lens", [{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3,
                                             "farClipPlane": 1000}])]),
        obj("PointerArrow", children=[obj("Arrow", [mesh("box", [0.25, 0.1, 1.2], GUIDE, "Arrow")],
                                          position=[0, 0, 0.4])], position=[0, -0.9, 4]),
    ], position=[-300, 5, -330])
    pointer = obj("Pointer", [{"type": "PointerHandler", "PointerObject": ref("/DrivingCam/PointerArrow"),
                               "DestinationPoint": [ref(f"/Vehicles/DummyTruck{t}/RampFoot") for t in range(TRUCKS)],
                               "TruckDestinationPoint": [ref(f"/ParkPoints/Truck{j}") for j in range(7)]}])
    return [driver_cam, driving_cam, pointer]


# ---------------------------------------------------------------------------------------------
# Canvas
# ---------------------------------------------------------------------------------------------

GM = "/GameManager"


def gm_cmd(cmd):
    return [call(GM, "GameManager", "BtnActions", cmd)]


def panel(name, title, buttons, color=DARK):
    kids = [label(title, 64, pos=(0, 300), box=(1200, 120), name="Title")] + buttons
    return obj(name, [rect(stretch=True), image(color)], kids, active=False)


def steering_choice(y=0):
    return [
        button("Buttons", (-420, y), (360, 120), "Buttons", gm_cmd("buttons")),
        button("Wheel", (0, y), (360, 120), "Wheel", gm_cmd("wheel")),
        button("Tilt", (420, y), (360, 120), "Tilt", gm_cmd("tilt")),
    ]


def canvas():
    hud = [
        obj("TimerObject", [rect((0, -60), (260, 90), (0.5, 1)), image(DARK)],
            [label("00:00", 54, box=(260, 90), name="TimerText")], active=False),
        button("PauseBtn", (90, -90), (120, 120), "II", gm_cmd("pause"), anchor=(0, 1)),
        button("ResetPositionBtn", (-90, -90), (140, 120), "Reset",
               [call(GM, "GameManager", "ResetCurrentCar")], color=ACCENT, active=False, anchor=(1, 1)),
        button("HornBtn", (-120, 420), (150, 150), "Horn", color=ACCENT, active=False, anchor=(1, 0), events={
            "onPointerEnter": [call(GM, "GameManager", "PointerEnterBtn")],
            "onPointerDown": [call(GM, "GameManager", "PointerEnterBtn")],
            "onPointerUp": [call(GM, "GameManager", "PointerUpBtn")]}),
        obj("LevelBadge", [rect((-200, -60), (280, 90), (1, 1)), image(BLUE)],
            [label("Level 1", 44, box=(280, 90), name="LevelText")], active=False),
        obj("CoinsBar", [rect((-200, -170), (280, 80), (1, 1)), image(DARK)],
            [obj("Coin", [rect((-100, 0), (60, 60)), image([1, 0.8, 0.1, 1])]),
             label("0", 44, pos=(40, 0), box=(180, 80), name="CoinsText")], active=False),
        obj("CashPopup", [rect((0, 200), (360, 110)), image([1, 0.8, 0.1, 0.95])],
            [label("+10", 56, box=(360, 110), color=BLACK)], active=False),
    ]
    # The kit's on-screen driving controls; the accelerator and brake also run the ship's engine
    # sound through the level controller.
    engine = {"onPointerDown": [call(GM, "GameManager", "RaceOrBrakeBtnDown")],
              "onPointerUp": [call(GM, "GameManager", "RaceOrBrakeBtnUP")]}
    controls = obj("DrivingControls", [
        rect(stretch=True),
        {"type": "OnScreenControls", "gasButton": ref("./Gas", "Button"), "brakeButton": ref("./Brake", "Button"),
         "leftButton": ref("./Left", "Button"), "rightButton": ref("./Right", "Button"),
         "handbrakeButton": ref("./Handbrake", "Button"),
         "steeringWheel": [ref("./WheelPanel/Wheel", "SteeringWheel"),
                           ref("./WheelPanel/DashWheel", "SteeringWheel")],
         "steeringWheelPanel": ref("./WheelPanel"),
         "steerSprite": f"{SPRITE_DIR}/ship_wheel.png"},
        {"type": "CommonOnScreenControl"},
    ], [
        button("Gas", (-150, 170), (180, 260), "Gas", color=GREEN, anchor=(1, 0), events=engine),
        button("Brake", (-360, 140), (180, 200), "Brake", color=RED, anchor=(1, 0), events=engine),
        button("Handbrake", (-260, 420), (150, 110), "HB", color=GLASS, anchor=(1, 0)),
        button("Left", (140, 150), (180, 180), "<", anchor=(0, 0)),
        button("Right", (360, 150), (180, 180), ">", anchor=(0, 0)),
        button("CameraBtn", (-90, -230), (120, 120), "Cam", [call("/DrivingCam", "DrivingCamera", "ChangeCamera")],
               anchor=(1, 1)),
        # Both steering wheels sit in one panel that is shown for wheel steering.
        obj("WheelPanel", [rect(stretch=True)], [
            obj("Wheel", [rect((260, 230), (340, 340), (0, 0)), image(WHITE, f"{SPRITE_DIR}/steering_wheel.png"),
                          {"type": "SteeringWheel", "image": ref(".", "Image")}]),
            obj("DashWheel", [rect((-300, 260), (300, 300), (0.5, 0)),
                              image(WHITE, f"{SPRITE_DIR}/steering_wheel.png"),
                              {"type": "SteeringWheel", "image": ref(".", "Image")}], active=False),
        ], active=False),
    ])
    dashboard = obj("Dashboard", [rect((0, 160), (1920, 320), (0.5, 0)), image([0.1, 0.1, 0.1, 0.95], raycast=False)],
                    [obj("SteerInside", [rect((-300, 100), (300, 300)),
                                         image(WHITE, f"{SPRITE_DIR}/steering_wheel.png", raycast=False)])],
                    active=False)
    on_foot = obj("OnFootControls", [rect(stretch=True)], [
        obj("MoveStick", [rect((260, 260), (360, 360), (0, 0)), image([1, 1, 1, 0.3]),
                          {"type": "Joystick", "handle": ref("./Handle", "RectTransform")}],
            [obj("Handle", [rect((0, 0), (140, 140)), image([1, 1, 1, 0.7], raycast=False)])]),
        # The orbit camera reads the axes by name; this pad on the right provides them.
        obj("LookPad", [rect((-320, 300), (480, 480), (1, 0)), image([1, 1, 1, 0.12]),
                        {"type": "Joystick", "handle": ref("./Handle", "RectTransform"),
                         "horizontalAxisName": "Horizontal", "verticalAxisName": "Vertical"}],
            [obj("Handle", [rect((0, 0), (100, 100)), image([1, 1, 1, 0.4], raycast=False)])]),
    ], active=False)
    objective = obj("ObjPanel", [rect(stretch=True), image([0, 0, 0, 0.6])], [
        obj("Box", [rect((0, 0), (1200, 500)), image(DARK)], [
            label("Objective", 56, pos=(0, 180), box=(1000, 90), name="Heading"),
            label("", 48, pos=(0, 20), box=(1100, 200), name="ObjText"),
            button("OKButton", (0, -170), (300, 110), "OK",
                   [call("/Canvas", "ObjectivePanelController", "OK")], color=GREEN),
        ]),
    ], active=False)
    panels = [
        panel("HowToPlayPanel", "Choose your controls", steering_choice()),
        panel("PausePanel", "Paused", [
            button("Resume", (0, 120), (420, 110), "Resume", gm_cmd("resume"), color=GREEN),
            button("Restart", (-240, -20), (420, 110), "Restart", gm_cmd("restart")),
            button("Home", (240, -20), (420, 110), "Home", gm_cmd("home")),
        ] + steering_choice(-200)),
        panel("GameCompletePanel", "Level Complete!", [
            label("+500", 72, pos=(0, 150), box=(600, 100), name="Reward", color=[1, 0.8, 0.1, 1]),
            button("Next", (0, 0), (420, 110), "Next", gm_cmd("next"), color=GREEN),
            button("Restart", (-240, -160), (420, 110), "Restart", gm_cmd("restart")),
            button("Home", (240, -160), (420, 110), "Home", gm_cmd("home")),
        ]),
        panel("GameOverPanel", "Level Failed", [
            button("Restart", (-240, 0), (420, 110), "Restart", gm_cmd("restart"), color=GREEN),
            button("Home", (240, 0), (420, 110), "Home", gm_cmd("home")),
        ]),
        panel("TimeUpPanel", "Time Up!", [
            button("Restart", (-240, 0), (420, 110), "Restart", gm_cmd("restart"), color=GREEN),
            button("Home", (240, 0), (420, 110), "Home", gm_cmd("home")),
        ]),
        # Drawn above the completion panel, which stays behind it.
        panel("RateNowPanel", "Enjoying the game? Rate us!", [
            button("Now", (-240, 0), (420, 110), "Rate now", gm_cmd("now"), color=GREEN),
            button("Later", (240, 0), (420, 110), "Later", gm_cmd("later")),
        ], color=[0.05, 0.08, 0.12, 0.96]),
    ]
    fade = obj("FadeImage", [rect(stretch=True), image(BLACK, raycast=False)], active=False)
    return obj("Canvas", [
        {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5},
        rect(stretch=True),
        {"type": "TimerController", "TimerText": ref("/Canvas/TimerObject/TimerText", "Text"),
         "TimerObject": ref("/Canvas/TimerObject")},
        {"type": "ObjectivePanelController", "ObjText": ref("/Canvas/ObjPanel/Box/ObjText", "Text"),
         "ObjPanel": ref("/Canvas/ObjPanel"), "OKButton": ref("/Canvas/ObjPanel/Box/OKButton")},
        {"type": "UiObjectController", "dashBoardImg": ref("/Canvas/Dashboard", "Image"),
         "steerInsideDBImg": ref("/Canvas/Dashboard/SteerInside", "Image")},
    ], [dashboard] + hud + [controls, on_foot, objective] + panels + [fade])


# ---------------------------------------------------------------------------------------------
# The level controller and the control switcher
# ---------------------------------------------------------------------------------------------


def game_manager():
    def arr(paths, component=None):
        return [ref(p, component) for p in paths]

    unload_starts = {}
    for t in range(TRUCKS):
        key = "UnloadLevelStartPoints" + ("" if t == 0 else str(t))
        unload_starts[key] = arr([f"/Vehicles/DummyTruck{t}/UnloadStart/Car{k}" for k in range(1, CAR_SLOTS + 1)])
    gm = {
        "type": "GameManager",
        "PausePanel": ref("/Canvas/PausePanel"),
        "GameCompletePanel": ref("/Canvas/GameCompletePanel"),
        "GameOverPanel": ref("/Canvas/GameOverPanel"),
        "HowToPlayPanel": ref("/Canvas/HowToPlayPanel"),
        "TimeUpPanel": ref("/Canvas/TimeUpPanel"),
        "RateNowPanel": ref("/Canvas/RateNowPanel"),
        **unload_starts,
        "TruckParkPoints": arr([f"/ParkPoints/Truck{j}" for j in range(7)]),
        # Staging overwrites the first entries with the level's places; the rest (and the ship
        # level, which stages nothing) keep aiming the pointer at the ship's park point. One more
        # entry than a transporter holds: the pointer reads [Points] after the last unloading.
        "LoadCarStartPositions": arr(["/ParkPoints/Ship"] * (CAR_SLOTS + 1)),
        "DummyTruckLoadPos": arr([f"/Spots/DummyLoad/Spot{i}" for i in range(7)]),
        "DummyTruckUnloadPos": arr([f"/Spots/DummyUnload/Spot{i}" for i in range(6)]),
        "TruckLevelStartPos": arr([f"/Spots/TruckStart/Spot{i}" for i in range(7)]),
        "DriverPositions": arr([f"/Spots/DriverStart/Spot{i}" for i in range(7)]),
        **{f"LoadLevel{c}Pos": ref(f"/Containers/LoadLevel{c}Pos") for c in range(1, 8)},
        **{f"UnloadLevel{c}Pos": ref(f"/Containers/UnloadLevel{c}Pos") for c in range(1, 7)},
        "dummyTruckController": arr([f"/Vehicles/DummyTruck{t}" for t in range(TRUCKS)], "DummyTruckController"),
        "DummyTruckObject": arr([f"/Vehicles/DummyTruck{t}" for t in range(TRUCKS)]),
        "PointsArray": POINTS_ARRAY,
        "GameTime": GAME_TIME,
        "ResetPositionBtn": ref("/Canvas/ResetPositionBtn"),
        "hornTruckBtn": ref("/Canvas/HornBtn"),
        "AllAudiosources": None,  # found at the level start on the player's vehicle
        "ClickSound": snd("click.wav"),
        "ThisSources": [ref(GM, "AudioSource", 0), ref(GM, "AudioSource", 1)],
        "trucks": arr([f"/Vehicles/Truck{t}" for t in range(TRUCKS)]),
        "drivingCam": ref("/DrivingCam"),
        "drivingControls": ref("/Canvas/DrivingControls"),
        "driverCam": ref("/DriverCam"),
        "driver": ref("/Driver"),
        "leftJoyStick": ref("/Canvas/OnFootControls"),
        "LevelsForArrows": arr([f"/Guides/Level{n:02d}" for n in range(1, MODE0_LEVELS + 1)]),
        "hornSound": ref("/Sounds/Horn", "AudioSource"),
        "LevelsForArrowsMode2": arr([f"/Guides/Mode2Level{n:02d}" for n in range(1, MODE1_LEVELS + 1)]),
        **{f"loadLevel{c}PosMode2": ref(f"/Containers/loadLevel{c}PosMode2") for c in range(1, 4)},
        **{f"unloadLevel{c}PosMode2": ref(f"/Containers/unloadLevel{c}PosMode2") for c in range(1, 4)},
        "truckParkPointMode2": arr(["/Harbour/ShipGarageParkPoint", "/ParkPoints/Mode2Truck1",
                                    "/ParkPoints/Mode2Truck2"]),
        "dummyTruckLoadPosMode2": arr([f"/Spots/Mode2DummyLoad/Spot{i}" for i in range(3)]),
        "dummyTruckUnloadPosMode2": arr([f"/Spots/Mode2DummyUnload/Spot{i}" for i in range(3)]),
        "truckLevelStarPosMode2": arr([f"/Spots/Mode2TruckStart/Spot{i}" for i in range(3)]),
        "driverPosMode2": arr([f"/Spots/Mode2DriverStart/Spot{i}" for i in range(3)]),
        "PointsArrayMode2": MODE1_ENTRIES,
        "dummyShip": ref("/Harbour/DummyShip"),
        "realShip": ref("/Vehicles/RealShip"),
        "dummyShipPos": ref("/Harbour/DummyShipPos"),
        "gateAnim": ref("/Harbour/Gate", "Animator"),
        "shiGarageDoorAnim": ref("/Harbour/GarageDoor", "Animator"),
        "shipEnterDoorAnim": ref("/Harbour/EntryDoor", "Animator"),
        "shipParkingObject": ref("/ParkPoints/Ship"),
        "mode2EnvAndTraffic": ref("/Harbour"),
        "levelNoImg": ref("/Canvas/LevelBadge", "Image"),
        "coinsImg": ref("/Canvas/CashPopup", "Image"),
        "coinsTxt": ref("/Canvas/CoinsBar/CoinsText", "Text"),
        "coinsBarImg": ref("/Canvas/CoinsBar", "Image"),
        "levelNoTxt": ref("/Canvas/LevelBadge/LevelText", "Text"),
        "gateOpenCloseSound": ref("/Sounds/Gate", "AudioSource"),
        "cashCollectSound": ref("/Sounds/Cash", "AudioSource"),
        "shipHornSound": ref("/Sounds/ShipHorn", "AudioSource"),
        "shipSound": ref("/Sounds/ShipEngine", "AudioSource"),
    }
    # ThisSources[0] plays the level music, [1] the clicks: the controller collects the sources of
    # its own object at start, so these two are the only ones on it.
    return obj("GameManager", [source(snd("music.wav"), loop=True, volume=0.5), source(), gm])


def sounds():
    return obj("Sounds", children=[
        obj("Gate", [source(snd("gate.wav"))]),
        obj("Cash", [source(snd("cash.wav"))]),
        obj("Horn", [source(snd("horn.wav"), loop=True)]),
        obj("ShipHorn", [source(snd("ship_horn.wav"), loop=True)]),
        obj("ShipEngine", [source(snd("ship_engine.wav"), loop=True)]),
    ])


def car_control_changer():
    return obj("CarControlChanger", [{
        "type": "CarControlChanger",
        "Cars": [ref(f"/Vehicles/Cars/Car{k}") for k in range(1, CAR_SLOTS + 1)],
        "CarsNew": [ref(f"/Vehicles/CarsNew/Car{k}") for k in range(1, CAR_SLOTS + 1)],
    }])


def scene():
    objects = [
        game_manager(),
        sounds(),
        car_control_changer(),
        obj("Sun", [{"type": "Light", "lightType": 0, "intensity": 1.1}], rotation=[50, -30, 0]),
        world(),
        spots(),
        containers(),
        park_points(),
        guides(),
        vehicles(),
        harbour(),
        traffic(),
        cash_bags(),
        driver(),
    ] + cameras() + [canvas()]
    return {"scene": "GamePlay", "objects": objects}


# ---------------------------------------------------------------------------------------------
# Output
# ---------------------------------------------------------------------------------------------


def main():
    out = output_from_args("Writes the GamePlay scene, its vehicle prefabs, sounds and pictures.")
    for name, make in PREFABS.items():
        out.write_json(f"prefabs/{name}.json", make())
    out.write_json("scenes/GamePlay.json", scene())
    for name, make in SOUNDS.items():
        out.write_bytes(f"{SOUND_DIR}/{name}", wav(make(), RATE))
    for name, make in SPRITES.items():
        out.write_bytes(f"{SPRITE_DIR}/{name}", make())


if __name__ == "__main__":
    main()
