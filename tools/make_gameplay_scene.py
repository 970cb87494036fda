#!/usr/bin/env python3
"""Writes the "GamePlay" scene (assets/scenes/GamePlay.json), the vehicle prefabs it instances
(assets/prefabs/Car, CarModel, Truck, DummyTruck); its pictures are tools/gen_ui_art.py's and
its sounds tools/soundgen's. Every level of both modes is played in this one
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
import scene_dressing as dress
from gen_main_menu import TRUCKS as GARAGE_TRUCKS
from scene_dressing import look, model, textured_box
from scene_json import (ACCENT, BLACK, BLUE, CENTRE, DARK, SKIN, WHITE, box, button, call, collider, icon, image, inst,
                        material, mesh, obj, output_from_args, rect, ref, rnd, source, text, world_offset)
from scene_json import label as sj_label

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
ARROW_RIM = [0.08, 0.09, 0.12, 1]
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


def snd(name):
    return f"{SOUND_DIR}/{name}"


# ---------------------------------------------------------------------------------------------
# Handling: the vehicle kit's tuning per vehicle class, measured against real vehicles of the
# kind (the handling test in tests/scenes drives them and checks the figures)
# ---------------------------------------------------------------------------------------------

# A compact car, 1.25 t: about 10 s to 100 km/h, stops from 60 in about 14 m at a firm brake, an
# 11 m turning circle, and a body that leans in a turn without ever rolling over on flat ground.
CAR_MASS = 1250
CAR_CENTER_OF_MASS = [0, 0.5, 0.1]
CAR_HANDLING = {
    "maxEngineTorque": 170, "maxSpeed": 120, "brakeTorque": 1300, "launchRPM": 3000, "launchTorqueRatio": 2.0,
    "frictionSlip": 1.15, "rollInfluence": 0.5, "suspensionStiffness": 24, "suspensionDamping": 2.6,
    "suspensionCompression": 3.6, "airResistance": 0.4, "rollingResistance": 0.012,
}
CAR_LEAN = {"VerticalLean": 2, "HorizontalLean": 1.5}  # the visible body's lean (JointLeanSetter)

# The transporter: a rigid truck with a tandem drive axle, 11 t empty plus the cars it carries
# (TruckLoadMass), a governed diesel, air brakes, and a high centre of mass when loaded: it leans
# in turns, and only a reckless turn (full lock near its top speed) tips it over.
TRUCK_WHEELS = [  # name, x, z, steered, driven (axles: front 5.5, tandem -0.8 and -2.2)
    ("WheelFL", -1.2, 5.5, True, False), ("WheelFR", 1.2, 5.5, True, False),
    ("WheelML", -1.2, -0.8, False, True), ("WheelMR", 1.2, -0.8, False, True),
    ("WheelRL", -1.2, -2.2, False, True), ("WheelRR", 1.2, -2.2, False, True),
]
TRUCK_EMPTY_MASS = 11000
TRUCK_EMPTY_CENTER_OF_MASS = [0, 1.1, 1.5]
TRUCK_HANDLING = {
    "minEngineRPM": 600, "maxEngineRPM": 2500, "peakTorqueRPM": 1300, "gearShiftUpRPM": 2100,
    "gearShiftDownRPM": 1100, "gearShiftTime": 0.4, "gearRatios": [5.0, 3.4, 2.4, 1.7, 1.25, 1.0],
    "reverseRatio": 5.0, "finalDriveRatio": 3.7, "launchRPM": 1300, "launchTorqueRatio": 1.5,
    "maxReverseSpeed": 15, "handbrakeTorque": 14000, "maxSteerAngle": 44, "highSpeedSteerAngle": 7,
    "steerLateralAccel": 4.4, "steerSpeed": 2.5, "suspensionStiffness": 25, "suspensionDamping": 2.5,
    "suspensionCompression": 3.5, "rollInfluence": 1.0, "downforce": 0, "airResistance": 4.0,
    "rollingResistance": 0.008,
}
TRUCK_LEAN = {"VerticalLean": 1.5, "HorizontalLean": 2}


# The ship: an 80 m coaster of 400 t, 30 km/h flat out (the kit's water drag makes that its top
# speed), and a rudder that turns it about 4 degrees a second at speed. The hull has no drag of its
# own: the kit's hull model is the whole of the water's resistance.
SHIP_MASS = 400000
SHIP_HANDLING = {"maxSpeed": 30, "maxThrust": 0.04 * SHIP_MASS * 9.81, "rudderTorque": 0.016 * SHIP_MASS,
                 "steerSpeed": 1}


DRIVER_MOVE_SPEED = round(math.sqrt(5.0), 3)  # the on-foot driver jogs at 5 m/s


def truck_handling(t):
    """Truck t's tuning from its garage stat bars (0..10): fuel is the engine's pull, speed its
    governed top speed, tyres their grip, brakes the brake torque."""
    _, _, _, fuel, speed, tires, brakes = GARAGE_TRUCKS[t]
    return dict(TRUCK_HANDLING, maxEngineTorque=1600 + 100 * (fuel - 6), maxSpeed=80 + 2.5 * (speed - 5),
                frictionSlip=round(0.8 + 0.05 * (tires - 5), 3), brakeTorque=9000 + 700 * (brakes - 5))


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
        ".": root, "Guide": {"MeshRenderer": {"mesh": {"shape": "plane", "size": [w, 0, l]}}},
        "Beam": {"scale": rnd([min(w, l) / 2.2, 1, min(w, l) / 2.2])}})


def slot_pos(k):
    """Local position of car number k (1-based) on a transporter deck."""
    deck = LOWER_DECK_Y if k <= 3 else UPPER_DECK_Y
    return [0, deck, SLOT_Z[(k - 1) % 3]]


# Body type of car k (1..6) in both sets; a carried car has the type of the one driven on.
CAR_TYPES = ["hatchback", "saloon", "suv", "pickup", "van", "saloon"]
BRAKE_LIGHT = [1, 0.15, 0.1, 1]


def car_body(paint, kind="saloon"):
    """The look shared by drivable and carried cars: the painted body with its trim (glass, lamps,
    bumpers) and brake lights, which the vehicle kit lights when braking."""
    return [obj("Body", [model(f"car_{kind}", material("Paint", paint))], children=[
        obj("Trim", [model(f"car_{kind}_trim")]),
        obj("BrakeLights", [model(f"car_{kind}_brake", material("BrakeLight", BRAKE_LIGHT, emissive=0.2))]),
    ])]


def car_look(kind, paint):
    """Overrides that give a car instance its body type and paint."""
    return {"Body": {"MeshRenderer": {"mesh": f"meshes/car_{kind}.obj", "color": paint}},
            "Body/Trim": {"MeshRenderer": {"mesh": f"meshes/car_{kind}_trim.obj"}},
            "Body/BrakeLights": {"MeshRenderer": {"mesh": f"meshes/car_{kind}_brake.obj"}}}


CAR_BODY_SIZE = [1.9, 1.2, 4.1]   # a car's solid body (drivable, or carried on a transporter)
CAR_BODY_CENTER = [0, 0.95, 0]


def prefab_car():
    """A drivable car: the player's vehicle of loading and unloading stages."""
    wheels = []
    for name, x, z, front in (("WheelFL", -0.85, 1.3, True), ("WheelFR", 0.85, 1.3, True),
                              ("WheelRL", -0.85, -1.3, False), ("WheelRR", 0.85, -1.3, False)):
        wheels.append(obj(name, [{"type": "VehicleWheel", "radius": 0.35, "steer": front,
                                  "power": not front, "handbrake": not front, "model": ref("./Model")}],
                          [obj("Model", [model("wheel_car")])],
                          position=[x, 0.45, z]))
    return obj("Car", [
        {"type": "RigidBody", "mass": CAR_MASS, "angularDrag": 0.2, "centerOfMass": CAR_CENTER_OF_MASS},
        collider(CAR_BODY_SIZE, center=CAR_BODY_CENTER),
        {"type": "VehicleController", **CAR_HANDLING,
         "chassis": ref("./Body"), "brakeLights": [ref("./Body/BrakeLights", "MeshRenderer")],
         "hoodCamera": ref("./HoodCam"), "wheelCamera": ref("./WheelCam")},
        {"type": "JointLeanSetter", **CAR_LEAN},
    ], car_body(CAR_PAINT[0]) + wheels + [
        obj("HoodCam", position=[0, 1.5, 1.0]),
        obj("WheelCam", position=[-1.1, 0.5, 0.8]),
        obj("All Audio Sources"),
    ], tag="Player")


def prefab_car_model():
    """A carried car: a static model on a transporter deck, shown and hidden by the level."""
    tyres = [obj(f"Tyre{i}", [model("wheel_car")], position=[x, 0.35, z])
             for i, (x, z) in enumerate(((-0.85, 1.3), (0.85, 1.3), (-0.85, -1.3), (0.85, -1.3)))]
    return obj("CarModel", children=car_body(CAR_PAINT[0]) + tyres)


TRUCK_MODELS = ["hauler", "roadrunner", "ironback", "longliner", "titan"]  # the garage's order


def transporter_shell(paint, wheels=False):
    """Cab, chassis and decks of a transporter (shared by the drivable and dummy ones). The parts
    keep their places (the dummy's colliders sit on them); the look is the truck's models under
    the chassis, which the vehicle kit leans. A dummy shows its wheels as part of the look."""
    look_parts = [
        obj("Cab", [model("truck_hauler_cab", material("Paint", paint))]),
        obj("CabTrim", [model("truck_hauler_trim")]),
        obj("Trailer", [model("transporter", look("Steel", "deck", [0.5, 0.5]))]),
        obj("TrailerPaint", [model("transporter_paint", material("Paint", paint))]),
        obj("BrakeLights", [model("transporter_brake", material("BrakeLight", BRAKE_LIGHT, emissive=0.2))]),
    ]
    if wheels:
        look_parts += [obj(f"Wheel{i}", [model("wheel_truck")], position=[x, 0.55, z])
                       for i, (x, z) in enumerate((x, z) for z in (6.6, -3.0, -5.6) for x in (-1.2, 1.2))]
    return [
        obj("Cab", position=[0, 2.2, 6.9]),
        obj("Chassis", children=[obj("Look", children=look_parts, position=[0, -1.0, 0.5])],
            position=[0, 1.0, -0.5]),
        obj("LowerDeck", position=[0, 1.4, -1.0]),
        obj("UpperDeck", position=[0, 3.6, -1.0]),
    ]


def carried_group(name, paints, active=True, cars_shown=True, solid=False):
    """Six car models in their slots (entry k-1 = car k). `cars_shown` False: every model starts
    hidden, for a set that the level shows car by car. `solid`: each model has a car's body as a
    collider, so a car driven on the deck stops against it and the driving camera does not pass
    into it."""
    cars = [inst("CarModel", f"Car{k}", position=slot_pos(k), active=cars_shown,
                 overrides=car_look(CAR_TYPES[k - 1], paints[k - 1])) for k in range(1, CAR_SLOTS + 1)]
    if solid:
        for car in cars:
            car["components"] = [collider(CAR_BODY_SIZE, center=CAR_BODY_CENTER)]
    return obj(name, children=cars, active=active)


def prefab_truck():
    """A drivable transporter truck; the level controller shows one per equipped truck."""
    wheels = []
    for name, x, z, steer, power in TRUCK_WHEELS:
        wheels.append(obj(name, [{"type": "VehicleWheel", "radius": 0.55, "suspensionRestLength": 0.35,
                                  "steer": steer, "power": power, "handbrake": power,
                                  "model": ref("./Model")}],
                          [obj("Model", [model("wheel_truck")])],
                          position=[x, 0.7, z]))
    # Child 0 is the city delivery sign on the cab roof; the harbour mode takes it down.
    sign = obj("RoofSign", [box([2.0, 0.5, 0.3], ACCENT)], position=[0, 3.85, 7.5])
    # The carried cars ride on a child without a collider of its own, so only the truck's
    # TriggerEnterScript collects a bag it drives through (one payment per bag).
    carried = obj("CarriedCars", [{"type": "TruckInsideDummyCar",
                                   "DummyCarParent": [ref("./GroupA"), ref("./GroupB")]}],
                  [carried_group("GroupA", CAR_PAINT), carried_group("GroupB", CAR_PAINT_NEW, False)])
    # The ring on the ground where the walking driver boards; it goes with the zone once boarded.
    boarding_mark = obj("Marker", [mesh("cylinder", [2.4, 0.04, 2.4], GUIDE, "Guide")], position=[0, 0.25, 0])
    boarding = obj("BoardingZone", [
        collider([3, 3, 4], center=[0, 1.5, 0], trigger=True),
        {"type": "TruckInHandler",
         "CharacterObjs": [ref("/Driver"), ref("/DriverCam"), ref("/Canvas/OnFootControls")],
         "TruckObjs": [ref("/DrivingCam"), ref("/Canvas/DrivingControls")],
         "FadeInFadeOutImage": ref("/Canvas/FadeImage", "Image"),
         "dummyDriver": ref("../DummyDriver")},
    ], [boarding_mark], position=[-3.0, 0, 6.5])
    dummy_driver = obj("DummyDriver", [mesh("capsule", [0.5, 0.9, 0.5], [0.2, 0.3, 0.7, 1], "Shirt")],
                       active=False, position=[-0.6, 2.4, 6.9])
    load = [ref(f"./CarriedCars/{g}/Car{k}") for g in ("GroupA", "GroupB") for k in range(1, CAR_SLOTS + 1)]
    return obj("Truck", [
        {"type": "RigidBody", "mass": TRUCK_EMPTY_MASS, "angularDrag": 0.3,
         "centerOfMass": TRUCK_EMPTY_CENTER_OF_MASS},
        collider([2.8, 3.4, 16.2], center=[0, 2.2, 0.2]),
        {"type": "VehicleController", **truck_handling(0), "chassis": ref("./Chassis"),
         "brakeLights": [ref("./Chassis/Look/BrakeLights", "MeshRenderer")],
         "hoodCamera": ref("./HoodCam"), "wheelCamera": ref("./WheelCam")},
        {"type": "TruckLoadMass", "emptyMass": TRUCK_EMPTY_MASS, "emptyCenterOfMass": TRUCK_EMPTY_CENTER_OF_MASS,
         "carMass": CAR_MASS, "Cars": load},
        {"type": "JointLeanSetter", **TRUCK_LEAN},
        {"type": "TriggerEnterScript"},
    ], [sign] + transporter_shell(TRUCK_PAINT[0]) + wheels + [
        carried, boarding, dummy_driver,
        obj("HoodCam", position=[0, 3.4, 8.0]),
        obj("WheelCam", position=[-1.7, 0.9, 6.0]),
        obj("All Audio Sources"),
    ], tag="Player")


# Collision geometry the cars drive on (the dummy transporter's decks, ramps and guides). The
# clear lane between the guide rails is LANE_WIDTH: a car body (1.9 m wide) 1 m off the centre line
# still fits between them, so it climbs straight on; flared guides at a ramp foot catch cars
# coming in farther out.
LANE_WIDTH = 4.0
RAIL_HEIGHT = 0.7    # above the surface: high enough to catch a car's body, which rides 0.3 m up
RAIL_THICK = 0.15
FLARE_OPEN = 1.2     # m each flare widens the lane at its mouth
FLARE_LENGTH = 3.2   # m of flare in front of the ramp foot
DECK_LENGTH = 13
DECK_Z = -1.0        # deck centre (local z); the decks run from -7.5 to 5.5


def rail(name, length, side, surface_offset=0.0):
    """A guide rail along local z on one side (-1 left, 1 right) of the lane, standing on a
    surface `surface_offset` above the parent's origin."""
    size = [RAIL_THICK, RAIL_HEIGHT, length]
    x = side * (LANE_WIDTH / 2 + RAIL_THICK / 2)
    return obj(name, [box(size, [0.55, 0.55, 0.58, 1], "Steel"), collider(size)],
               position=[x, surface_offset + RAIL_HEIGHT / 2, 0])


def ramp_surface(deck_y, foot_z, thickness, deck_end):
    """The pitched surface of a ramp and its two rails: from the ground at `foot_z` up to the deck's
    rear edge, flush with the deck (no lip to climb)."""
    run, rise = deck_end - foot_z, deck_y
    a = math.atan2(rise, run)
    length = math.hypot(run, rise)
    mid_z, mid_y = (deck_end + foot_z) / 2, rise / 2
    # The box's centre lies half its thickness below the surface line.
    center = [0, mid_y - thickness / 2 * math.cos(a), mid_z + thickness / 2 * math.sin(a)]
    size = [LANE_WIDTH, thickness, length]
    # A negative pitch raises the front end.
    return obj("Ramp", [box(size, ACCENT, "Ramp"), collider(size)],
               [rail("RailL", length, -1, thickness / 2), rail("RailR", length, 1, thickness / 2)],
               position=center, rotation=[-math.degrees(a), 0, 0])


def ramp_flares(foot_z):
    """Guides on the ground in front of a ramp foot that funnel a car arriving off the centre line
    onto the ramp."""
    yaw = math.degrees(math.atan2(FLARE_OPEN, FLARE_LENGTH))  # 20 degrees
    length = math.hypot(FLARE_OPEN, FLARE_LENGTH)
    size = [RAIL_THICK, RAIL_HEIGHT, length]
    kids = []
    for name, side in (("FlareL", -1), ("FlareR", 1)):
        x = side * (LANE_WIDTH / 2 + FLARE_OPEN / 2 + RAIL_THICK / 2)
        kids.append(obj(name, [box(size, [0.55, 0.55, 0.58, 1], "Steel"), collider(size)],
                        position=[x, RAIL_HEIGHT / 2, foot_z - FLARE_LENGTH / 2], rotation=[0, side * -yaw, 0]))
    return kids


def ramp(name, deck_y, foot_z, thickness=0.2, deck_end=-7.5):
    """A drive-on ramp (one of the dummy transporter's planes): surface, rails, foot flares and
    the point on the ground where a car drives onto it."""
    return obj(name, children=[ramp_surface(deck_y, foot_z, thickness, deck_end)] + ramp_flares(foot_z) +
               [obj("Foot", position=[0, 0, foot_z])], active=False)


def deck_guides(name, deck_y, front_stop):
    """Rails along both sides of a deck whose surface is at `deck_y`, and (upper deck) a stop
    across its front end so a car cannot roll off over the cab."""
    kids = [rail("RailL", DECK_LENGTH, -1), rail("RailR", DECK_LENGTH, 1)]
    if front_stop:
        size = [LANE_WIDTH, 0.4, RAIL_THICK]
        kids.append(obj("FrontStop", [box(size, [0.55, 0.55, 0.58, 1], "Steel"), collider(size)],
                        position=[0, 0.2, DECK_LENGTH / 2 - RAIL_THICK / 2]))
    return obj(name, children=kids, position=[0, deck_y, DECK_Z])


def without_looks(o):
    """The same colliders, drawn by the transporter model instead (its rails stand where these do)."""
    for kid in o.get("children", []):
        kid["components"] = [c for c in kid.get("components", []) if c["type"] != "MeshRenderer"]
    return o


def prefab_dummy_truck():
    """The non-driving copy of a truck that carries the cars on loading and unloading levels."""
    def park(k, new):
        # The replacement car is the carried model in the same slot.
        return park_point(f"Park{k}", [2.6, 2.0, 4.0], slot_pos(k), extra={"PointActivityController": {
            "ReplaceCar": ref(f"../../{'DummyCarsNew' if new else 'DummyCars'}/Car{k}")}})
    # Planes[0] leads to the upper deck (cars 4-6), Planes[1] to the lower deck (cars 1-3).
    ramps = [ramp("UpperRamp", UPPER_DECK_Y, RAMP_FOOT[2]), ramp("LowerRamp", LOWER_DECK_Y, -13.1)]
    shell = transporter_shell(TRUCK_PAINT[0], wheels=True)
    # Decks and cab carry colliders here: the cars are driven onto this one, whose decks are as
    # wide as the lane between their rails. The transporter model draws decks and rails.
    for o in shell:
        if o["name"] == "Cab":
            o.setdefault("components", []).append(collider([2.6, 2.8, 2.6]))
        elif o["name"] in ("LowerDeck", "UpperDeck"):
            o.setdefault("components", []).append(collider([LANE_WIDTH, 0.2, DECK_LENGTH]))
    return obj("DummyTruck", [
        # Slippery: a car that scrapes a guide slides along it instead of sticking.
        {"type": "RigidBody", "isKinematic": True, "useGravity": False, "friction": 0},
        {"type": "DummyTruckController",
         "DummyCars": [ref(f"./DummyCars/Car{k}") for k in range(1, CAR_SLOTS + 1)],
         "DummyCarsNew": [ref(f"./DummyCarsNew/Car{k}") for k in range(1, CAR_SLOTS + 1)],
         "ParkPoints": [ref(f"./ParkPoints/Park{k}") for k in range(1, CAR_SLOTS + 1)],
         "ParkPointsNew": [ref(f"./ParkPointsNew/Park{k}") for k in range(1, CAR_SLOTS + 1)],
         "Planes": [ref("./Planes/UpperRamp"), ref("./Planes/LowerRamp")]},
    ], shell + [
        without_looks(deck_guides("LowerDeckGuides", LOWER_DECK_Y, False)),
        without_looks(deck_guides("UpperDeckGuides", UPPER_DECK_Y, True)),
        obj("Planes", children=ramps),
        # Both sets start empty: a level shows the cars of its own set only (SetDummyCar), so the
        # other set never fills the slot the player is to park in.
        carried_group("DummyCars", CAR_PAINT, cars_shown=False, solid=True),
        carried_group("DummyCarsNew", CAR_PAINT_NEW, cars_shown=False, solid=True),
        obj("ParkPoints", children=[park(k, False) for k in range(1, CAR_SLOTS + 1)]),
        obj("ParkPointsNew", children=[park(k, True) for k in range(1, CAR_SLOTS + 1)]),
        # Where each car of an unloading level starts, on the deck (entry k-1 = car k), turned to
        # face the ramps so it drives off forwards.
        obj("UnloadStart", children=[obj(f"Car{k}", position=[0, slot_pos(k)[1] + 0.2, slot_pos(k)[2]],
                                         rotation=[0, 180, 0]) for k in range(1, CAR_SLOTS + 1)]),
        # What the arrow aims at on a loading level: the open ramp's foot, then the slot to fill.
        obj("LoadTarget", [{"type": "LoadingGuide", "truck": ref("..", "DummyTruckController"),
                            "rampFeet": [ref("../Planes/UpperRamp/Foot"), ref("../Planes/LowerRamp/Foot")]}],
            position=RAMP_FOOT),
    ])


# Written here. The level objects' own prefabs (ParkPoint, CashBag, HarbourGate, WaterPlane,
# WaypointCar, WaypointPath, StoppingZone) live beside them and are instanced as they are.
def with_sounds(prefab, **fields):
    """The vehicle kit's clips and engine-note reference on a vehicle's controller."""
    for c in prefab["components"]:
        if c["type"] == "VehicleController":
            c.update(fields)
    return prefab


VEHICLE_SOUND_DIR = "audio/vehicles"
# s the music of one scene takes to give way to the next's
MUSIC_FADE = 1.5


def vsnd(name):
    return f"{VEHICLE_SOUND_DIR}/{name}"


# Every road vehicle: its engine note, starter, gears, tyres and knocks. Each engine clip is made
# at 40 % up its vehicle's rev range, where the kit plays it at its own pitch.
ROAD_SOUNDS = {"gearShiftClip": vsnd("gear_shift.wav"), "crashClip": vsnd("impact.wav"),
               "engineStartClip": vsnd("engine_start.wav"), "skidClip": vsnd("tyre_squeal.wav")}
CAR_SOUNDS = dict(ROAD_SOUNDS, engineClip=vsnd("car_engine.wav"))
TRUCK_SOUNDS = dict(ROAD_SOUNDS, engineClip=vsnd("truck_engine.wav"), airBrakeClip=vsnd("air_brake.wav"))
# The ship's diesel turns slowly; its revs follow the throttle between these.
SHIP_SOUNDS = {"engineClip": snd("ship_engine.wav"), "minEngineRPM": 300, "maxEngineRPM": 900,
               "crashClip": vsnd("impact.wav")}

PREFABS = {
    "Car": lambda: with_sounds(prefab_car(), **CAR_SOUNDS),
    "CarModel": prefab_car_model,
    "Truck": lambda: with_sounds(prefab_truck(), **TRUCK_SOUNDS),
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
    """Car places of a loading level: a row well behind the ramp foot, facing the transporter, with
    room to line up with the ramp from the outer places; child i is the place of car i+1."""
    places = []
    for k in cars_of_cycle(cars):
        local = [(k - (cars + 1) / 2) * 4.5, 0.1, RAMP_FOOT[2] - 22]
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
            out.append(building(f"Block{i:02d}", i, [w, h, w], [bx, h / 2, bz]))
            i += 1
    return out


def building(name, i, size, position):
    """A block that vehicles collide with: facade of its style, roof with parapet on top."""
    w, h, d = size
    return obj(name, [textured_box(size, dress.block_look(i, w, h, d)), collider(size)],
               dress.roof(w, h, d, i), position=position, static=True)


def city_dressing():
    """Junctions, pavements, trees and lamps along the roads, and a park on each side strip."""
    kids = []
    yard_z = [z for y in YARDS for z in (y[2], y[3])]

    def in_yard(x, z, margin=0):
        return any(in_rect(x, z, y, margin) for y in YARDS)

    for x in ROADS_X:
        for z in ROADS_Z:
            kids.append(dress.junction(f"Junction{x}_{z}", x, z))
    walks = []
    for i, x in enumerate(ROADS_X):
        walks += dress.pavements(f"Avenue{i}", [x, 0], 780, True, ROADS_Z + yard_z)
    for i, z in enumerate(ROADS_Z):
        walks += dress.pavements(f"Street{i}", [0, z], 780, False, ROADS_X)
    kids.append(obj("Pavements", children=[w for w in walks if not in_yard(w["position"][0], w["position"][2], 4)],
                    static=True))
    trees, lamps = [], []
    k = 0
    for x in ROADS_X:
        for z in range(-380, 381, 30):
            if any(abs(z - rz) < 16 for rz in ROADS_Z) or in_yard(x, z, 12):
                continue
            for side in (-1, 1):
                trees.append(dress.tree(f"Tree{k}", [x + side * 12.5, 0, z + 15], k))
                k += 1
            lamps.append(dress.lamp(f"Lamp{len(lamps)}", [x + 8.6 * (1 if (z // 30) % 2 else -1), 0.1, z],
                                    -90 if (z // 30) % 2 else 90))
    for z in ROADS_Z:
        for x in range(-380, 381, 30):
            if any(abs(x - rx) < 16 for rx in ROADS_X):
                continue
            for side in (-1, 1):
                trees.append(dress.tree(f"Tree{k}", [x + 15, 0, z + side * 12.5], k))
                k += 1
            lamps.append(dress.lamp(f"Lamp{len(lamps)}", [x, 0.1, z + 8.6 * (1 if (x // 30) % 2 else -1)],
                                    180 if (x // 30) % 2 else 0))
    # Parks on the strips between the last blocks and the city's east and west edges.
    for px in (-372, 372):
        for z in range(-370, 371, 18):
            if abs(z) < 14 or in_yard(px, z, 14):
                continue
            for dx in (-12, 0, 12):
                trees.append(dress.tree(f"Tree{k}", [px + dx + (z % 5), 0, z + dx / 3], k))
                k += 1
    kids += [obj("Trees", children=trees, static=True), obj("Lamps", children=lamps, static=True)]
    # Fences round the yards, open where the middle road runs in and out.
    fences = []
    for j, (x0, x1, z0, z1) in enumerate(YARDS):
        gap = [(ROADS_X[0] - 10, ROADS_X[0] + 10)]
        fences += [dress.fence_line(f"Yard{j}South", [x0, z0], [x1, z0], gap),
                   dress.fence_line(f"Yard{j}North", [x0, z1], [x1, z1], gap),
                   dress.fence_line(f"Yard{j}West", [x0, z0], [x0, z1]),
                   dress.fence_line(f"Yard{j}East", [x1, z0], [x1, z1])]
    kids.append(obj("YardFences", children=fences, static=True))
    return obj("CityDressing", children=kids, static=True)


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


def ground(name, size, position, mat):
    return obj(name, [textured_box(size, mat), collider(size)], position=position, static=True)


def world():
    roads = []
    for i, x in enumerate(ROADS_X):
        roads.append(dress.road(f"Avenue{i}", [x, 0], 780, True))
    for i, z in enumerate(ROADS_Z):
        roads.append(dress.road(f"Street{i}", [0, z], 780, False, y=0.021))
    roads.append(dress.road("HarbourRoad", [455, 0], 130, False, y=0.021))
    for name, z in (("LoadingYard", -310), ("DestinationYard", 290)):
        roads.append(dress.slab(name, [310, 0.04, 80], [-180, 0.022, z],
                                look("Concrete", "concrete", [310 / 8, 10], [0.72, 0.72, 0.74, 1])))
    roads.append(dress.road("YardLinkSouth", [-200, -260], 40, True, y=0.021))
    roads.append(dress.road("YardLinkNorth", [-200, 245], 20, True, y=0.021))
    # The water hazard: a trigger volume well below the surface, so a car that drives off a quay
    # fails the level while a floating hull (draft 2) never reaches it. On the ship level the
    # hazard turns solid and still lies below the hull.
    sea = inst("WaterPlane", "Sea", position=[960, -1, 0], overrides={".": {
        "BoxCollider": {"size": [900, 8, 920], "center": [0, -9, 0]},
        "MeshRenderer": {"mesh": {"shape": "plane", "size": [880, 0, 900]},
                         "material": look("Water", "water", [55, 56], [0.85, 0.95, 1, 1])},
        "WaterAnim": {"increment": [0, 0.15]}}})
    edges = [solid(f"Edge{i}", s, CONCRETE, p) for i, (s, p) in enumerate((
        ([800, 3, 2], [0, 1.5, -401]), ([800, 3, 2], [0, 1.5, 401]), ([2, 3, 800], [-401, 1.5, 0])))]
    return obj("World", [road_graph()], children=[
        ground("Ground", [800, 1, 800], [0, -0.5, 0], look("Grass", "grass", [100, 100])),
        ground("Quay", [120, 1, 400], [460, -0.5, 0], look("Concrete", "concrete", [15, 50], [0.75, 0.74, 0.72, 1])),
        ground("FarShore", [200, 1, 400], [1500, -0.5, 0], look("Concrete", "concrete", [25, 50],
                                                                [0.75, 0.74, 0.72, 1])),
        obj("Roads", children=roads, static=True),
        obj("Buildings", children=buildings(), static=True),
        city_dressing(),
        obj("Edges", children=edges),
        obj("Bounds", children=map_bounds()),
        sea,
    ])


def map_bounds():
    """Walls where the drivable land ends without the city's edge walls or the sea to stop a
    vehicle: the city's east side beside the quay, both ends of the quay and of the far shore,
    the far shore's east side, and the two long sides of the sea (a ship sails no further)."""
    walls = (
        ("CityEastNorth", [2, 3, 200], [401, 1.5, 300]),
        ("CityEastSouth", [2, 3, 200], [401, 1.5, -300]),
        ("QuayNorth", [120, 3, 2], [460, 1.5, 201]),
        ("QuaySouth", [120, 3, 2], [460, 1.5, -201]),
        ("FarShoreNorth", [200, 3, 2], [1500, 1.5, 201]),
        ("FarShoreSouth", [200, 3, 2], [1500, 1.5, -201]),
        ("FarShoreEast", [2, 3, 404], [1601, 1.5, 0]),
        ("SeaNorth", [900, 8, 2], [960, -1, 461]),
        ("SeaSouth", [900, 8, 2], [960, -1, -461]),
    )
    return [solid(name, size, CONCRETE, position, material="Concrete") for name, size, position in walls]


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
            if not MODE1_TRUCK_PARK[j]:  # the way in: the foot of the ship's stern ramp
                kids.append(beacon("ShipEntry", world_offset(SHIP_HOME, SHIP_YAW, [0, 0, SHIP_STERN_Z - 9])))
        mode1.append(obj(f"Mode2Level{n:02d}", children=kids, active=False))
    return obj("Guides", children=mode0 + mode1)


# ---------------------------------------------------------------------------------------------
# Vehicles
# ---------------------------------------------------------------------------------------------


def paint_truck(t):
    """Each truck has its own cab (shape and trim) in its garage colour; the transporter is shared."""
    name = TRUCK_MODELS[t]
    return {"Chassis/Look/Cab": {"MeshRenderer": {"mesh": f"meshes/truck_{name}_cab.obj", "color": TRUCK_PAINT[t]}},
            "Chassis/Look/CabTrim": {"MeshRenderer": {"mesh": f"meshes/truck_{name}_trim.obj"}},
            "Chassis/Look/TrailerPaint": {"MeshRenderer": {"color": TRUCK_PAINT[t]}}}


def vehicles():
    # Until the level places them, the vehicles wait in depots along the city's west edge and
    # south and north rims, clear of the blocks.
    trucks = [inst("Truck", f"Truck{t}", position=[-360 + 12 * t, 0.3, -390], active=False,
                   overrides={**paint_truck(t), ".": {"VehicleController": truck_handling(t)}})
              for t in range(TRUCKS)]
    dummies = []
    for t in range(TRUCKS):
        o = inst("DummyTruck", f"DummyTruck{t}", position=[-360 + 12 * t, 0, 390], rotation=[0, 180, 0],
                 active=False, overrides=paint_truck(t))
        dummies.append(o)
    cars = [inst("Car", f"Car{k}", position=[-385, 0.3, -100 + 6 * k], active=False,
                 overrides=car_look(CAR_TYPES[k - 1], CAR_PAINT[k - 1]))
            for k in range(1, CAR_SLOTS + 1)]
    cars_new = [inst("Car", f"Car{k}", position=[-392, 0.3, -100 + 6 * k], active=False,
                     overrides=car_look(CAR_TYPES[k - 1], CAR_PAINT_NEW[k - 1]))
                for k in range(1, CAR_SLOTS + 1)]
    return obj("Vehicles", children=trucks + dummies + [
        obj("Cars", children=cars), obj("CarsNew", children=cars_new),
                with_sounds(real_ship(), **SHIP_SOUNDS)])


def ship_shell(paint, kind):
    """The ship's look: its hull model (deck top at y 1.5 in the ship's frame) in hull plates."""
    return [obj("Hull", [model(kind, look("Hull", "hull", [0.1, 0.2], paint))], position=[0, 1.5, 0])]


def real_ship():
    """The drivable ship of mode 1 level 4: a floating hull under the kit's boat controller."""
    return obj("RealShip", [
        {"type": "RigidBody", "mass": SHIP_MASS, "angularDrag": 0.3},
        collider([18, 7, 80], center=[0, 0.3, 0]),
        {"type": "VehicleController", "floating": True, "waterLevel": -1, "hullDraft": 2, "hullLength": 80,
         "hullWidth": 18, **SHIP_HANDLING, "hoodCamera": ref("./HoodCam"), "wheelCamera": ref("./WheelCam"),
         "chassis": ref("./Hull")},
    ], ship_shell([1, 1, 1, 1], "cargo_ship") + [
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
                     ship_shell([1, 1, 1, 1], "car_ferry") + [
                         obj("Garage", [textured_box([16, 6, 30], look("Garage", "hull", [3, 1],
                                                                       [0.75, 0.78, 0.82, 1]))],
                             position=[0, 4.5, -6]),
                     ], position=SHIP_HOME, rotation=[0, SHIP_YAW, 0])
    # Inside the garage: where the truck of mode 1 level 2 parks.
    ship_park = truck_park("ShipGarageParkPoint", world_offset(SHIP_HOME, SHIP_YAW, [0, 1.5, -8]), SHIP_YAW)
    # Gantry cranes on the quay edge, their booms out over the water; the tower keeps its collider.
    cranes = [obj(f"Crane{i}", children=[
        obj("Tower", [collider([2, 30, 2])], position=[0, 15, 0]),
        obj("Jib", [model("harbour_crane")], position=[0, 0, 0], static=True),
        obj("Hook", [box([1, 1, 1], TYRE, "Steel"), {"type": "HeliFanRotation", "Speed": 20,
                                                      "HeliAxisToRotate": 1, "Body": ref(".")}],
            position=[0, 24, 25]),
    ], position=[505, 0, -60 + 120 * i]) for i in range(2)]
    warehouses = [obj(f"Warehouse{i}", [textured_box([30, 12, 40], look("Shed", "container", [10, 4],
                                                                        [0.62, 0.45, 0.38, 1])),
                                        collider([30, 12, 40])],
                      [dress.slab("Roof", [31, 0.4, 41], [0, 6.2, 0], material("Roof", [0.5, 0.52, 0.55, 1]))],
                      position=[440 + 45 * (i % 2), 6, -40 + 80 * (i // 2)], static=True) for i in range(2)]
    far_city = [building(f"FarBlock{i}", i + 1, [24, 10 + 6 * (i % 3), 24],
                         [1460 + 40 * (i % 3), (10 + 6 * (i % 3)) / 2, -150 + 75 * (i // 3)]) for i in range(9)]
    # The skyline behind them, seen across the water on the ship level.
    far_city += [obj(f"Skyline{i}", [textured_box([20, 24 + (i * 17) % 40, 20],
                                                  dress.block_look(i + 2, 20, 24 + (i * 17) % 40))],
                     dress.roof(20, 24 + (i * 17) % 40, 20, i),
                     position=[1575, (24 + (i * 17) % 40) / 2, -180 + 30 * i], static=True) for i in range(13)]
    # Container stacks and a parked forklift north of the unloading lanes, clear of every route.
    stacks = [dress.container_stack(f"Stack{i}", [424 + 40 * i, 0, 148], 6, 6, i) for i in range(2)]
    stacks.append(obj("ParkedForklift", [model("forklift")], position=[505, 0, 150], rotation=[0, -90, 0],
                      static=True))
    bags = [inst("CashBag", f"Bag{i}", position=[300 + 25 * i, 0, 0]) for i in range(4)]
    traffic = obj("HarbourTraffic", children=[
        # Round the warehouses, clear of the loading and unloading lanes.
        waypoint_path("Path", [[418, 0.2, -75], [507, 0.2, -75], [507, 0.2, -5], [418, 0.2, -5]]),
        inst("WaypointCar", "Forklift", overrides={
            ".": {"WayPointHandler": {"WayPoints": ref("/Harbour/HarbourTraffic/Path"), "MoveSpeed": 5}},
            "Body": {"position": [0, 0, 0], "MeshRenderer": {"mesh": "meshes/forklift.obj", "color": WHITE}}}),
    ])
    return obj("Harbour", children=gate + ship_doors + [
        stern_ramp, dummy_ship, ship_park,
        obj("DummyShipPos", position=SHIP_AWAY, rotation=[0, SHIP_YAW, 0]),
        obj("Cranes", children=cranes), obj("Warehouses", children=warehouses, static=True),
        obj("FarCity", children=far_city, static=True), obj("Containers", children=stacks, static=True), obj("CashBags", children=bags), traffic,
    ])


# ---------------------------------------------------------------------------------------------
# City traffic and the truck mode's bags
# ---------------------------------------------------------------------------------------------


def waypoint_path(name, points):
    """The shared four-point path prefab, its waypoints moved to `points` (world, path at origin)."""
    return inst("WaypointPath", name, overrides={f"WP{i}": {"position": rnd(p)} for i, p in enumerate(points)})


def traffic_look(kind):
    """A traffic car's look: its model (paint and trim in one) and wheels with rims, which the
    prefab spins."""
    wheel = {"rotation": [0, 90, 0], "MeshRenderer": {"mesh": "meshes/wheel_car.obj", "color": WHITE}}
    look = {"Body": {"position": [0, 0, 0], "MeshRenderer": {"mesh": f"meshes/traffic_{kind}.obj", "color": WHITE}}}
    look.update({f"{w}/Spin/Tyre": wheel for w in ("WheelFL", "WheelFR", "WheelRL", "WheelRR")})
    return look


def traffic():
    # Clockwise round the blocks between the middle and east avenues, in the right-hand lane.
    wheels = [ref(f"/Traffic/Van/{w}/Spin", "HeliFanRotation") for w in ("WheelFL", "WheelFR", "WheelRL", "WheelRR")]
    path = ref("/Traffic/Path")
    return obj("Traffic", children=[
        waypoint_path("Path", [[4, 0.2, 4], [4, 0.2, 236], [196, 0.2, 236], [196, 0.2, 4]]),
        inst("WaypointCar", "Van", overrides={".": {"WayPointHandler": {"WayPoints": path, "MoveSpeed": 9}},
                                              **traffic_look("van")}),
        inst("WaypointCar", "Taxi", overrides={".": {"WayPointHandler": {"WayPoints": path, "MoveSpeed": 9,
                                                                         "pointer": 2}},
                                               **traffic_look("taxi")}),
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
        # The walking step scales by moveSpeed twice: 2.24 squared makes a 5 m/s jog at full stick.
        {"type": "LeftJoystickPlayerController", "moveSpeed": DRIVER_MOVE_SPEED,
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
    ]), obj("CameraTarget", position=[0, 1.2, 0])], tag="Character", active=False, position=world_offset(MODE0_LOAD_SPOT[0], 0, [-7, 0, 4]))


def cameras():
    driver_cam = obj("DriverCam", [
        {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.1, "farClipPlane": 900},
        # It circles the driver's chest, not the feet, so the head and the arrow over it stay in view.
        {"type": "MouseOrbitImproved", "target": ref("/Driver/CameraTarget"), "distance": 5, "rigidbody": None},
    ], active=False, position=[0, 3, -5], rotation=[15, 0, 0])
    driving_cam = obj("DrivingCam", [
        {"type": "DrivingCamera", "playerCar": ref("/Vehicles/Truck0"),
         "fixedPoints": [ref("/Spots/CameraPoints/Yard"), ref("/Spots/CameraPoints/Quay")]},
    ], [
        obj("Pivot", children=[obj("Lens", [{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3,
                                             "farClipPlane": 1000}])]),
    ], position=[-300, 5, -330])
    pointer = obj("Pointer", [{"type": "PointerHandler", "PointerObject": ref("/PointerArrow"),
                               "DestinationPoint": [ref(f"/Vehicles/DummyTruck{t}/LoadTarget") for t in range(TRUCKS)],
                               "TruckDestinationPoint": [ref(f"/ParkPoints/Truck{j}") for j in range(7)]}])
    return [driver_cam, driving_cam, pointer, pointer_arrow()]


def pointer_arrow():
    """The destination arrow: a flat shaft and chevron head along +z (PointerHandler turns +z to
    the target), hovering over whatever the player controls. Flat and wide, so the chase view,
    which looks down on it, sees its outline rather than a tangle of bars; the nose is raised a
    little, so an arrow pointing straight ahead still shows the camera behind it its face. A dark
    rim round each piece keeps its outline readable over the yellow ramps and the park points; it
    lies inside the piece's thickness, so both faces look the same (the arrow is rolled to show
    the camera a face, and which one does not matter)."""
    thick, rim = 0.14, 0.09

    def piece(name, width, length, **pose):
        return obj(name, [mesh("box", [width, thick, length], GUIDE, "Arrow")],
                   [obj("Rim", [mesh("box", [width + 2 * rim, thick * 0.5, length + 2 * rim], ARROW_RIM,
                                     "ArrowRim")])], **pose)
    head = [piece(f"Head{i}", 0.55, 1.7, position=[0.5 * s, 0, 1.0], rotation=[0, -40 * s, 0])
            for i, s in enumerate((-1, 1))]
    shaft = piece("Shaft", 0.6, 2.2, position=[0, 0, -0.6])
    return obj("PointerArrow", [{"type": "PointerAbovePlayer", "face": ref("./Tilt")}], [
        obj("Tilt", children=[shaft] + head, rotation=[-12, 0, 0]),
    ], position=[-300, 6, -300])


# ---------------------------------------------------------------------------------------------
# Canvas
# ---------------------------------------------------------------------------------------------

GM = "/GameManager"


PANEL = [0.11, 0.14, 0.2, 0.97]


# The level's texts are centred in their boxes unless told otherwise.
def label(value, size=36, pos=(0, 0), box=(400, 80), name="Label", anchor=(0.5, 0.5), color=WHITE, bold=False,
          align=CENTRE, **extra):
    return sj_label(value, size, pos, box, name, anchor, color, align, bold, **extra)


def gm_cmd(cmd):
    return [call(GM, "GameManager", "BtnActions", cmd)]


def panel(name, title, buttons, color=PANEL):
    """A full-screen veil that stops the game's taps, with a rounded card holding the title and buttons."""
    card = obj("Card", [rect((0, 40), (1400, 720)), image(color, f"{SKIN}/panel.png", raycast=False)])
    kids = [card, label(title, 64, pos=(0, 300), box=(1200, 120), name="Title", bold=True)] + buttons
    return obj(name, [rect(stretch=True), image([0, 0, 0, 0.55])], kids, active=False)


def steering_choice(y=0):
    return [
        button("Buttons", (-420, y), (360, 130), "Buttons", gm_cmd("buttons"), glyph="gas"),
        button("Wheel", (0, y), (360, 130), "Wheel", gm_cmd("wheel"), glyph="steering_wheel"),
        button("Tilt", (420, y), (360, 130), "Tilt", gm_cmd("tilt"), glyph="restart"),
    ]


def canvas():
    pill = f"{SKIN}/pill.png"
    hud = [
        # Top left, below the ad banner: pause, then the level badge. Top middle: the countdown.
        # Top right: cash, then reset and the camera below it (the camera is a driving control).
        obj("TimerObject", [rect((0, -65), (300, 96), (0.5, 1)), image(DARK, pill)],
            [icon("clock", 54, pos=(-105, 0), color=[1, 0.85, 0.4, 1]),
             label("00:00", 54, pos=(30, 0), box=(200, 90), name="TimerText", bold=True)], active=False),
        button("PauseBtn", (95, -210), (130, 130), None, gm_cmd("pause"), anchor=(0, 1), glyph="pause", color=GLASS),
        button("ResetPositionBtn", (-100, -205), (130, 130), None,
               [call(GM, "GameManager", "ResetCurrentCar")], color=ACCENT, active=False, anchor=(1, 1), glyph="reset"),
        obj("LevelBadge", [rect((335, -210), (280, 96), (0, 1)), image(BLUE, pill)],
            [label("Level 1", 44, box=(240, 90), name="LevelText", bold=True)], active=False),
        obj("CoinsBar", [rect((-195, -65), (300, 96), (1, 1)), image(DARK, pill)],
            [obj("Coin", [rect((-108, 0), (64, 64)), image(WHITE, "sprites/icons/coin_gold.png", raycast=False)]),
             label("0", 44, pos=(30, 0), box=(190, 90), name="CoinsText", bold=True, countUp=True)],
            active=False),
        obj("CashPopup", [rect((0, 200), (360, 110)), image([1, 0.8, 0.1, 0.95], pill)],
            [label("+10", 56, box=(360, 110), color=BLACK, bold=True)], active=False),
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
        # Right thumb: gas (tall) and brake, the handbrake over the brake and the horn over the gas.
        # Left thumb: steering. Every control at least 48 dp with 8 dp between them on a phone.
        button("Gas", (-130, 170), (180, 260), None, color=GREEN, anchor=(1, 0), events=engine, glyph="gas"),
        button("Brake", (-350, 130), (180, 180), None, color=RED, anchor=(1, 0), events=engine, glyph="brake"),
        button("Handbrake", (-350, 345), (180, 130), None, color=GLASS, anchor=(1, 0), glyph="handbrake"),
        button("HornBtn", (-130, 425), (180, 130), None, color=ACCENT, active=False, anchor=(1, 0), glyph="horn",
               events={"onPointerEnter": [call(GM, "GameManager", "PointerEnterBtn")],
                       "onPointerDown": [call(GM, "GameManager", "PointerEnterBtn")],
                       "onPointerUp": [call(GM, "GameManager", "PointerUpBtn")]}),
        button("Left", (130, 130), (180, 180), None, anchor=(0, 0), glyph="left", color=GLASS),
        button("Right", (350, 130), (180, 180), None, anchor=(0, 0), glyph="right", color=GLASS),
        button("CameraBtn", (-100, -365), (130, 130), None, [call("/DrivingCam", "DrivingCamera", "ChangeCamera")],
               anchor=(1, 1), glyph="camera", color=GLASS),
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
    # Each pad is a ring the thumb drags in and a knob that follows the thumb.
    knob = f"{SKIN}/stick_knob.png"
    on_foot = obj("OnFootControls", [rect(stretch=True)], [
        obj("MoveStick", [rect((260, 260), (360, 360), (0, 0)), image(WHITE, f"{SKIN}/stick_base.png"),
                          {"type": "Joystick", "handle": ref("./Handle", "RectTransform"), "deviceStick": "move"}],
            [obj("Handle", [rect((0, 0), (150, 150)), image(WHITE, knob, raycast=False)])]),
        # The orbit camera reads the axes by name; this pad on the right provides them.
        obj("LookPad", [rect((-320, 300), (480, 480), (1, 0)), image([1, 1, 1, 0.8], f"{SKIN}/look_pad.png"),
                        {"type": "Joystick", "handle": ref("./Handle", "RectTransform"),
                         "horizontalAxisName": "Horizontal", "verticalAxisName": "Vertical",
                         "deviceStick": "look"}],
            [obj("Handle", [rect((0, 0), (130, 130)), image([1, 1, 1, 0.8], knob, raycast=False)])]),
    ], active=False)
    objective = obj("ObjPanel", [rect(stretch=True), image([0, 0, 0, 0.6])], [
        obj("Box", [rect((0, 0), (1300, 560)), image(PANEL, f"{SKIN}/panel.png")], [
            label("Objective", 56, pos=(0, 200), box=(1000, 90), name="Heading", bold=True,
                  color=[1, 0.8, 0.35, 1]),
            label("", 46, pos=(0, 30), box=(1120, 220), name="ObjText", align=1, cursor=True),
            button("OKButton", (0, -190), (320, 130), "OK",
                   [call("/Canvas", "ObjectivePanelController", "OK")], color=GREEN, glyph="tick"),
        ]),
    ], active=False)
    panels = [
        panel("HowToPlayPanel", "Choose your controls", steering_choice()),
        panel("PausePanel", "Paused", [
            button("Resume", (0, 140), (420, 130), "Resume", gm_cmd("resume"), color=GREEN, glyph="play"),
            button("Restart", (-240, -20), (420, 130), "Restart", gm_cmd("restart"), glyph="restart"),
            button("Home", (240, -20), (420, 130), "Home", gm_cmd("home"), glyph="home"),
        ] + steering_choice(-200)),
        panel("GameCompletePanel", "Level Complete!", [
            icon("star", 90, pos=(-130, 170), color=[1, 0.8, 0.1, 1], obj_name="Star1"),
            icon("star", 110, pos=(0, 180), color=[1, 0.8, 0.1, 1], obj_name="Star2"),
            icon("star", 90, pos=(130, 170), color=[1, 0.8, 0.1, 1], obj_name="Star3"),
            label("+500", 64, pos=(0, 70), box=(600, 90), name="Reward", color=[1, 0.8, 0.1, 1], bold=True),
            button("Next", (0, -70), (420, 130), "Next", gm_cmd("next"), color=GREEN, glyph="next"),
            button("Restart", (-240, -230), (420, 130), "Restart", gm_cmd("restart"), glyph="restart"),
            button("Home", (240, -230), (420, 130), "Home", gm_cmd("home"), glyph="home"),
        ]),
        panel("GameOverPanel", "Level Failed", [
            button("Restart", (-240, 0), (420, 130), "Restart", gm_cmd("restart"), color=GREEN, glyph="restart"),
            button("Home", (240, 0), (420, 130), "Home", gm_cmd("home"), glyph="home"),
        ]),
        panel("TimeUpPanel", "Time Up!", [
            button("Restart", (-240, 0), (420, 130), "Restart", gm_cmd("restart"), color=GREEN, glyph="restart"),
            button("Home", (240, 0), (420, 130), "Home", gm_cmd("home"), glyph="home"),
        ]),
        # Drawn above the completion panel, which stays behind it.
        panel("RateNowPanel", "Enjoying the game? Rate us!", [
            button("Now", (-240, 0), (420, 130), "Rate now", gm_cmd("now"), color=GREEN, glyph="rate"),
            button("Later", (240, 0), (420, 130), "Later", gm_cmd("later")),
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
        "hornTruckBtn": ref("/Canvas/DrivingControls/HornBtn"),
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
    return obj("GameManager", [source(snd("music.wav"), loop=True, volume=0.5, fadeTime=MUSIC_FADE), source(), gm])


def sounds():
    return obj("Sounds", children=[
        obj("Gate", [source(snd("gate.wav"))]),
        obj("Cash", [source(snd("cash.wav"))]),
        obj("Horn", [source(snd("horn.wav"), loop=True, volume=0.7)]),
        obj("ShipHorn", [source(snd("ship_horn.wav"), loop=True, volume=0.8)]),
        obj("ShipEngine", [source(snd("ship_wash.wav"), loop=True, volume=0.6, fadeTime=0.3)]),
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
    out = output_from_args("Writes the GamePlay scene and its vehicle prefabs (tools/gen_ui_art.py draws the pictures, "
                           "tools/soundgen makes the sounds).")
    for name, make in PREFABS.items():
        out.write_json(f"prefabs/{name}.json", make())
    out.write_json("scenes/GamePlay.json", scene())


if __name__ == "__main__":
    main()
