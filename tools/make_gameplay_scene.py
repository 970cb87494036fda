#!/usr/bin/env python3
"""Writes the "GamePlay" scene (assets/scenes/GamePlay.json): every level of both modes in one
scene, wired to the level controller. Deterministic: the same script gives the same file, so the
output is committed and reviewed like code. Run from anywhere: python3 tools/make_gameplay_scene.py

Layout (metres, Y up): the truck mode's loading yard lies along z = 0 with one lane per cycle,
its destination along z = 800; the harbour (mode 1) lies east, at x = 1000 and beyond, with the
sea from x = 1150 on. Each loading cycle k carries k cars (level 3k - 2 loads them, level 3k
unloads them); driving levels park one truck.

Objects (hierarchy order):
  GameManager        the level controller with its music and click sources
  CarControlChanger  the two car sets
  World              ground, yards, spots, containers, guides, park points, harbour, water
  Vehicles           trucks, dummy transporters, cars, the ship
  Driver, DriverCam  the on-foot driver and its orbit camera
  DrivingCam         the kit's driving camera (lens on child 0 of child 0)
  Canvas             timer, objective, controls, dashboard, panels and their buttons
"""

import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUT = os.path.join(ROOT, "assets", "scenes", "GamePlay.json")

MODE0_LEVELS = 20
MODE1_LEVELS = 10
TRUCKS = 5
CYCLES = 7
MAX_CARS = 7  # cycle 7 (level 19) loads seven cars
HARBOUR_X = 1000
PARK_HOLD_SECONDS = 3

WHITE = [1, 1, 1, 1]
DARK = [0.08, 0.1, 0.14, 0.92]
BLUE = [0.18, 0.4, 0.75, 1]
GREEN = [0.2, 0.7, 0.3, 0.5]
CLEAR = [1, 1, 1, 0]
TRUCK_PAINT = [[0.85, 0.2, 0.15, 1], [0.15, 0.45, 0.85, 1], [0.3, 0.6, 0.25, 1], [0.9, 0.7, 0.1, 1],
               [0.2, 0.2, 0.22, 1]]


def mode0_entry(level):
    """Vehicles to park on a truck-mode level: cycle k loads and unloads k cars."""
    return 1 if level % 3 == 2 else (level + 2) // 3


MODE1_ENTRIES = [1, 1, 1, 1, 2, 1, 2, 3, 1, 3]  # levels 1 .. 10
MODE1_LOADING = [1, 5, 8]
MODE1_UNLOADING = [3, 7, 10]
MODE1_DRIVING = [2, 6, 9]


def game_time(entry):
    return 90 + 45 * entry


# ---- scene helpers ----

def obj(name, components=None, children=None, active=True, tag=None, position=None, rotation=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = [round(v, 3) for v in position]
    if rotation is not None:
        o["rotation"] = rotation
    o["components"] = components or []
    if children:
        o["children"] = children
    return o


def ref(path, component=None, index=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    if index is not None:
        r["index"] = index
    return r


def call(method, arg=None, path="/GameManager", component="GameManager"):
    c = {"ref": path, "component": component, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def box(size, color, name="Paint"):
    return {"type": "MeshRenderer", "mesh": {"shape": "box", "size": size},
            "materials": [{"name": name, "color": color}]}


def source(loop=False, volume=1.0):
    return {"type": "AudioSource", "playOnAwake": False, "loop": loop, "volume": volume}


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def image(color=WHITE):
    return {"type": "Image", "color": color}


def text(value, size=36):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": 4, "raycastTarget": False}


def label(value, pos=(0, 0), box_size=(600, 80), size=36, name="Label"):
    return obj(name, [rect(pos, box_size), text(value, size)])


def button(name, pos, caption, on_click, size=(320, 110), extra=None, active=True):
    comps = [rect(pos, size), image(BLUE), dict({"type": "Button", "onClick": on_click}, **(extra or {}))]
    return obj(name, comps, [label(caption, box_size=size)] if caption else None, active=active)


def panel(name, children, active=False):
    return obj(name, [rect(stretch=True), image(DARK)], children, active=active)


def spot(name, position, yaw=0, children=None, active=True):
    return obj(name, position=position, rotation=[0, yaw, 0], children=children, active=active)


def park_point(name, position, yaw=0, active=False, replace_car=None, size=None):
    """A park point (the level objects' prefab), optionally sized and with a replacement car."""
    o = {"prefab": "ParkPoint", "name": name, "position": [round(v, 3) for v in position], "rotation": [0, yaw, 0]}
    if not active:
        o["active"] = False
    root = {}
    if replace_car:
        root["PointActivityController"] = {"ReplaceCar": ref(replace_car)}
    if size:
        root["BoxCollider"] = {"size": list(size), "center": [0, size[1] / 2, 0]}
    if root:
        o["overrides"] = {".": root}
    return o


def wheels(track, base, radius):
    out = []
    for wname, x, z, front in (("WheelFL", -track, base, True), ("WheelFR", track, base, True),
                               ("WheelRL", -track, -base, False), ("WheelRR", track, -base, False)):
        out.append(obj(wname, [{"type": "VehicleWheel", "radius": radius, "steer": front, "power": not front,
                                "handbrake": not front}], position=[x, radius, z]))
    return out


def vehicle(name, size, mass, color, active=False, extra=None, children=None, truck=False):
    """A drivable vehicle tagged "Player", its sounds under "All Audio Sources"."""
    track, base, radius = (1.05, 2.9, 0.5) if truck else (0.8, 1.35, 0.35)
    comps = [{"type": "RigidBody", "mass": mass, "centerOfMass": [0, 0.45, 0]},
             {"type": "BoxCollider", "size": size, "center": [0, size[1] / 2 + 0.3, 0]},
             {"type": "VehicleController"},
             {"type": "TriggerEnterScript"}]
    comps += extra or []
    kids = [obj("Body", [box(size, color)], position=[0, size[1] / 2 + 0.3, 0]),
            obj("HoodCam", position=[0, size[1] + 0.6, size[2] / 4]),
            obj("All Audio Sources", [source(loop=True) for _ in range(8)])]
    kids += wheels(track, base, radius) + (children or [])
    v = obj(name, comps, kids, active=active, tag="Player")
    v["components"][2]["hoodCamera"] = ref("./HoodCam")
    return v


# ---- the world ----

def lane_x(cycle):
    """Loading lane of truck-mode cycle 1..7."""
    return (cycle - 4) * 60


def mode1_x(row):
    return HARBOUR_X + row * 50


def world():
    kids = [obj("Ground", [{"type": "BoxCollider", "size": [4000, 1, 4000]}, box([4000, 1, 4000], [0.3, 0.32, 0.3, 1])],
                position=[0, -0.5, 400])]
    # Truck mode: per cycle a dummy transporter spot, car places, destination spot and places.
    for k in range(1, CYCLES + 1):
        x = lane_x(k)
        kids.append(spot(f"DummyLoadSpot{k}", [x, 0, 0]))
        kids.append(spot(f"LoadLevel{k}Pos", [x, 0, 0],
                         children=[spot(f"Place{i}", [x + 8, 0, 20 + 10 * i], 180) for i in range(k)]))
        if k < CYCLES:
            kids.append(spot(f"DummyUnloadSpot{k}", [x, 0, 800]))
            kids.append(spot(f"UnloadLevel{k}Pos", [x, 0, 800], active=False,
                             children=[park_point(f"Place{i}", [x + 8, 0, 830 + 10 * i], active=False)
                                       for i in range(k)]))
    for j in range(CYCLES):  # driving level 3j + 2
        x = lane_x(j + 1)
        kids.append(spot(f"TruckStart{j}", [x - 12, 0, 60]))
        kids.append(spot(f"DriverStart{j}", [x - 20, 0, 60], 90))
        kids.append(park_point(f"TruckParkPoint{j}", [x - 12, 0, 760], size=(5, 4, 14)))
    # Harbour: loading levels 1, 5, 8; unloading 3, 7, 10; driving 2, 6, 9; the ship level 4.
    for r, level in enumerate(MODE1_LOADING):
        n = MODE1_ENTRIES[level - 1]
        x = mode1_x(r)
        kids.append(spot(f"DummyLoadSpotM2_{r}", [x, 0, 0]))
        kids.append(spot(f"loadLevel{r + 1}PosMode2", [x, 0, 0],
                         children=[spot(f"Place{i}", [x + 8, 0, 20 + 10 * i], 180) for i in range(n)]))
        kids.append(spot(f"DummyUnloadSpotM2_{r}", [x, 0, 600]))
        kids.append(spot(f"unloadLevel{r + 1}PosMode2", [x, 0, 600], active=False,
                         children=[park_point(f"Place{i}", [x + 8, 0, 630 + 10 * i]) for i in range(n)]))
        kids.append(spot(f"TruckStartM2_{r}", [x - 12, 0, 60]))
        kids.append(spot(f"DriverStartM2_{r}", [x - 20, 0, 60], 90))
        kids.append(park_point(f"TruckParkPointM2_{r}", [x - 12, 0, 560], size=(5, 4, 14)))
    kids.append(spot("DummyShipPos", [HARBOUR_X + 320, 0, 300]))
    kids.append(park_point("ShipParking", [HARBOUR_X + 300, 0, 1400], size=(30, 10, 60)))
    kids.append({"prefab": "WaterPlane", "name": "Water", "position": [HARBOUR_X + 450, 0, 700],
                 "overrides": {".": {"BoxCollider": {"size": [600, 4, 3000], "center": [0, -2, 0]}}}})
    kids.append({"prefab": "HarbourGate", "name": "Gate", "position": [HARBOUR_X + 100, 0, 300]})
    for b in range(12):  # cash bags along the harbour road
        kids.append({"prefab": "CashBag", "name": f"CashBag{b}", "position": [HARBOUR_X - 20, 1, 80 + 40 * b]})
    kids.append(obj("ShipEnterDoor", [{"type": "Animator"}], position=[HARBOUR_X + 180, 0, 300]))
    kids.append(obj("ShipGarageDoor", [{"type": "Animator"}], position=[HARBOUR_X + 190, 0, 310]))
    kids.append(obj("Mode2EnvAndTraffic", [box([100, 8, 100], [0.5, 0.5, 0.55, 1], "Warehouse")],
                    position=[HARBOUR_X + 60, 4, -120]))
    kids.append(obj("DummyShip", [box([20, 8, 60], [0.7, 0.7, 0.75, 1], "Hull")],
                    position=[HARBOUR_X + 300, 0, 200]))
    # Guides: one per level, a child per stage pointing at its car or park point.
    for level in range(1, MODE0_LEVELS + 1):
        kids.append(obj(f"Guide{level}", active=False,
                        children=[obj(f"Arrow{i}", active=False) for i in range(mode0_entry(level))]))
    for level in range(1, MODE1_LEVELS + 1):
        kids.append(obj(f"GuideM2_{level}", active=False,
                        children=[obj(f"Arrow{i}", active=False) for i in range(MODE1_ENTRIES[level - 1])]))
    return obj("World", children=kids)


def dummy_transporter(t):
    """The non-driving copy of truck t with its carried cars, deck park points and planes."""
    kids = [obj("Body", [box([2.6, 1.2, 16], TRUCK_PAINT[t])], position=[0, 1.2, 0])]
    for set_name in ("DummyCar", "DummyCarNew"):
        kids += [obj(f"{set_name}{i}", [box([1.8, 1.2, 3.8], WHITE)], active=False,
                     position=[0, 2.4 + (1.6 if i >= 3 else 0), -6 + 4 * (i % 3)]) for i in range(MAX_CARS)]
    for set_name in ("ParkPoint", "ParkPointNew"):
        for i in range(MAX_CARS):
            kids.append(park_point(f"{set_name}{i}", [0, 2.4 + (1.6 if i >= 3 else 0), -6 + 4 * (i % 3)],
                                   replace_car=f"/Vehicles/DummyTruck{t}/{'DummyCarNew' if 'New' in set_name else 'DummyCar'}{i}",
                                   size=(2.4, 2, 4)))
    kids += [obj(f"Plane{p}", [{"type": "BoxCollider", "size": [2.6, 0.2, 12]}], active=False,
                 position=[0, 2.2 + 1.6 * p, -2]) for p in range(2)]
    kids += [spot(f"UnloadStart{i}", [0, 2.4 + (1.6 if i >= 3 else 0), -6 + 4 * (i % 3)]) for i in range(CYCLES - 1)]
    comp = {"type": "DummyTruckController"}
    for field, prefix in (("DummyCars", "DummyCar"), ("DummyCarsNew", "DummyCarNew"), ("ParkPoints", "ParkPoint"),
                          ("ParkPointsNew", "ParkPointNew")):
        comp[field] = [ref(f"./{prefix}{i}") for i in range(MAX_CARS)]
    comp["Planes"] = [ref(f"./Plane{p}") for p in range(2)]
    return obj(f"DummyTruck{t}", [comp], kids, active=False)


def vehicles():
    kids = []
    for t in range(TRUCKS):
        carried = [obj(f"Carried{g}", children=[obj(f"Car{i}", [box([1.8, 1.2, 3.8], WHITE)],
                                                     position=[0, 2.4, -6 + 4 * i]) for i in range(3)])
                   for g in range(2)]
        # Boarding: when the driver reaches the cab door, the fade swaps walking for driving.
        boarding = obj("Boarding", [{"type": "BoxCollider", "isTrigger": True, "size": [4, 3, 4]},
                                    {"type": "TruckInHandler",
                                     "CharacterObjs": [ref("/Driver"), ref("/DriverCam"), ref("/Canvas/LeftJoystick")],
                                     "TruckObjs": [ref("/DrivingCam"), ref("/Canvas/DrivingControls")],
                                     "FadeInFadeOutImage": ref("/Canvas/Fade", "Image"),
                                     "dummyDriver": ref(f"/Vehicles/Truck{t}/DummyDriver")}],
                       position=[-2.5, 0, 6])
        driver_figure = obj("DummyDriver", [box([0.5, 0.8, 0.4], [0.9, 0.6, 0.3, 1], "Overall")], active=False,
                            position=[-0.6, 2.6, 6.5])
        carried += [boarding, driver_figure]
        kids.append(vehicle(f"Truck{t}", [2.6, 2.4, 16], 9000, TRUCK_PAINT[t], truck=True, children=carried,
                            extra=[{"type": "TruckInsideDummyCar",
                                    "DummyCarParent": [ref("./Carried0"), ref("./Carried1")]}]))
        kids.append(dummy_transporter(t))
    for set_name in ("Car", "CarNew"):
        for i in range(MAX_CARS):
            kids.append(vehicle(f"{set_name}{i}", [1.8, 1.2, 4.2], 1200, [0.9, 0.9, 0.92, 1] if set_name == "Car"
                                else [0.25, 0.3, 0.8, 1]))
    ship = vehicle("RealShip", [20, 8, 60], 200000, [0.7, 0.7, 0.75, 1])
    ship["components"][2].update({"floating": True, "hullLength": 60, "hullWidth": 20})
    ship["children"] = [c for c in ship["children"] if not c["name"].startswith("Wheel")]
    ship["position"] = [HARBOUR_X + 300, 0, 200]
    kids.append(ship)
    return obj("Vehicles", children=kids)


# ---- the level controller ----

def game_manager():
    W = "/World"
    V = "/Vehicles"
    C = "/Canvas"
    gm = {
        "type": "GameManager",
        "PausePanel": ref(f"{C}/PausePanel"), "GameCompletePanel": ref(f"{C}/GameCompletePanel"),
        "GameOverPanel": ref(f"{C}/GameOverPanel"), "HowToPlayPanel": ref(f"{C}/HowToPlayPanel"),
        "TimeUpPanel": ref(f"{C}/TimeUpPanel"), "RateNowPanel": ref(f"{C}/RateNowPanel"),
        "TruckParkPoints": [ref(f"{W}/TruckParkPoint{j}") for j in range(CYCLES)],
        # Working array: as many places as the largest cycle; staging overwrites the entries.
        "LoadCarStartPositions": [ref(f"{W}/LoadLevel{CYCLES}Pos/Place{i}") for i in range(MAX_CARS)],
        "DummyTruckLoadPos": [ref(f"{W}/DummyLoadSpot{k}") for k in range(1, CYCLES + 1)],
        "DummyTruckUnloadPos": [ref(f"{W}/DummyUnloadSpot{k}") for k in range(1, CYCLES)],
        "TruckLevelStartPos": [ref(f"{W}/TruckStart{j}") for j in range(CYCLES)],
        "DriverPositions": [ref(f"{W}/DriverStart{j}") for j in range(CYCLES)],
        "dummyTruckController": [ref(f"{V}/DummyTruck{t}", "DummyTruckController") for t in range(TRUCKS)],
        "DummyTruckObject": [ref(f"{V}/DummyTruck{t}") for t in range(TRUCKS)],
        "PointsArray": [mode0_entry(n) for n in range(1, MODE0_LEVELS + 1)],
        "GameTime": [game_time(mode0_entry(n)) for n in range(1, MODE0_LEVELS + 1)],
        "ResetPositionBtn": ref(f"{C}/ResetPositionBtn"), "hornTruckBtn": ref(f"{C}/HornBtn"),
        "ClickSound": "audio/menu/click.wav",
        "trucks": [ref(f"{V}/Truck{t}") for t in range(TRUCKS)],
        "drivingCam": ref("/DrivingCam"), "drivingControls": ref(f"{C}/DrivingControls"),
        "driverCam": ref("/DriverCam"), "driver": ref("/Driver"), "leftJoyStick": ref(f"{C}/LeftJoystick"),
        "LevelsForArrows": [ref(f"{W}/Guide{n}") for n in range(1, MODE0_LEVELS + 1)],
        "hornSound": ref("/GameManager", "AudioSource", 6),
        "LevelsForArrowsMode2": [ref(f"{W}/GuideM2_{n}") for n in range(1, MODE1_LEVELS + 1)],
        "truckParkPointMode2": [ref(f"{W}/TruckParkPointM2_{r}") for r in range(3)],
        "dummyTruckLoadPosMode2": [ref(f"{W}/DummyLoadSpotM2_{r}") for r in range(3)],
        "dummyTruckUnloadPosMode2": [ref(f"{W}/DummyUnloadSpotM2_{r}") for r in range(3)],
        "truckLevelStarPosMode2": [ref(f"{W}/TruckStartM2_{r}") for r in range(3)],
        "driverPosMode2": [ref(f"{W}/DriverStartM2_{r}") for r in range(3)],
        "PointsArrayMode2": MODE1_ENTRIES,
        "dummyShip": ref(f"{W}/DummyShip"), "realShip": ref(f"{V}/RealShip"), "dummyShipPos": ref(f"{W}/DummyShipPos"),
        "gateAnim": ref(f"{W}/Gate", "Animator"), "shiGarageDoorAnim": ref(f"{W}/ShipGarageDoor", "Animator"),
        "shipEnterDoorAnim": ref(f"{W}/ShipEnterDoor", "Animator"),
        "shipParkingObject": ref(f"{W}/ShipParking"), "mode2EnvAndTraffic": ref(f"{W}/Mode2EnvAndTraffic"),
        "levelNoImg": ref(f"{C}/LevelBadge", "Image"), "coinsImg": ref(f"{C}/CoinsPopup", "Image"),
        "coinsTxt": ref(f"{C}/CoinsBar/Coins", "Text"), "coinsBarImg": ref(f"{C}/CoinsBar", "Image"),
        "levelNoTxt": ref(f"{C}/LevelBadge/Caption", "Text"),
        "gateOpenCloseSound": ref("/GameManager", "AudioSource", 2),
        "cashCollectSound": ref("/GameManager", "AudioSource", 3),
        "shipHornSound": ref("/GameManager", "AudioSource", 4),
        "shipSound": ref("/GameManager", "AudioSource", 5),
    }
    for level in range(1, CYCLES + 1):
        gm[f"LoadLevel{level}Pos"] = ref(f"{W}/LoadLevel{level}Pos")
    for level in range(1, CYCLES):
        gm[f"UnloadLevel{level}Pos"] = ref(f"{W}/UnloadLevel{level}Pos")
    for r in range(3):
        gm[f"loadLevel{r + 1}PosMode2"] = ref(f"{W}/loadLevel{r + 1}PosMode2")
        gm[f"unloadLevel{r + 1}PosMode2"] = ref(f"{W}/unloadLevel{r + 1}PosMode2")
    for t in range(TRUCKS):
        gm["UnloadLevelStartPoints" + (str(t) if t else "")] = [ref(f"{V}/DummyTruck{t}/UnloadStart{i}")
                                                              for i in range(CYCLES - 1)]
    # Sources: 0 music, 1 clicks, 2 gate, 3 cash, 4 ship horn, 5 ship engine, 6 truck horn.
    music = dict(source(loop=True, volume=0.6), clip="audio/menu/music.wav")
    sources = [music, source()] + [source() for _ in range(5)]
    return obj("GameManager", sources + [gm])


def car_control_changer():
    return obj("CarControlChanger", [{"type": "CarControlChanger",
                                      "Cars": [ref(f"/Vehicles/Car{i}") for i in range(MAX_CARS)],
                                      "CarsNew": [ref(f"/Vehicles/CarNew{i}") for i in range(MAX_CARS)]}])


# ---- UI ----

def canvas():
    kids = [
        obj("Timer", [rect((0, -60), (260, 80), (0.5, 1)), {"type": "TimerController",
                                                           "TimerText": ref("./TimerText", "Text"),
                                                           "TimerObject": ref("./TimerText")}],
            [obj("TimerText", [rect(size=(260, 80)), text("00:00", 48)])]),
        obj("CoinsBar", [rect((-200, -60), (300, 80), (1, 1)), image(DARK)], [label("0", name="Coins")], active=False),
        obj("CoinsPopup", [rect((0, 200), (300, 120)), image([1, 0.85, 0.2, 1])], [label("+10")], active=False),
        obj("LevelBadge", [rect((200, -60), (300, 80), (0, 1)), image(DARK)], [label("Level 1", name="Caption")],
            active=False),
        obj("DrivingControls", [rect(stretch=True), {"type": "OnScreenControls",
                                                     "gasButton": ref("./Gas", "Button"),
                                                     "brakeButton": ref("./Brake", "Button"),
                                                     "leftButton": ref("./Left", "Button"),
                                                     "rightButton": ref("./Right", "Button"),
                                                     "steeringWheel": [ref("./Wheel", "SteeringWheel"),
                                                                       ref("/Canvas/Dashboard/DashboardWheel",
                                                                           "SteeringWheel")]},
                                {"type": "CommonOnScreenControl"}],
            [button("Gas", (-160, 160), "GAS", [], (200, 200), {"onPointerDown": [call("RaceOrBrakeBtnDown")],
                                                                 "onPointerUp": [call("RaceOrBrakeBtnUP")]}),
             button("Brake", (-400, 160), "BRAKE", [], (200, 200),
                    {"onPointerDown": [call("RaceOrBrakeBtnDown")], "onPointerUp": [call("RaceOrBrakeBtnUP")]}),
             button("Left", (160, 160), "<", [], (180, 180)),
             button("Right", (380, 160), ">", [], (180, 180)),
             obj("Wheel", [rect((300, 220), (320, 320), (0, 0)), image(WHITE), {"type": "SteeringWheel"}]),
             button("CameraBtn", (-120, -120), "CAM", [call("ChangeCamera", path="/Canvas/DrivingControls",
                                                           component="OnScreenControls")], (160, 100))]),
        obj("Dashboard", [rect(stretch=True), {"type": "UiObjectController",
                                               "dashBoardImg": ref("./DashBoardImg", "Image"),
                                               "steerInsideDBImg": ref("./SteerInsideDBImg", "Image")}],
            [obj("DashBoardImg", [rect((0, 160), (1920, 320), (0.5, 0)), image(DARK)], active=False),
             obj("SteerInsideDBImg", [rect((0, 180), (240, 240), (0.5, 0)), image(WHITE)]),
             obj("DashboardWheel", [rect((0, 180), (260, 260), (0.5, 0)), image(WHITE), {"type": "SteeringWheel"}],
                 active=False)]),
        obj("LeftJoystick", [rect((260, 260), (360, 360), (0, 0)), image([1, 1, 1, 0.3]), {"type": "Joystick"}],
            active=False),
        button("ResetPositionBtn", (-120, -240), "RESET", [call("ResetCurrentCar")], (200, 100), active=False),
        button("HornBtn", (-640, 160), "HORN", [], (180, 180),
               {"onPointerEnter": [call("PointerEnterBtn")], "onPointerDown": [call("PointerEnterBtn")],
                "onPointerUp": [call("PointerUpBtn")]}, active=False),
        button("PauseBtn", (120, -120), "II", [call("BtnActions", "pause")], (140, 100)),
        obj("Objective", [rect(stretch=True), {"type": "ObjectivePanelController", "ObjText": ref("./ObjPanel/ObjText", "Text"),
                                               "ObjPanel": ref("./ObjPanel"), "OKButton": ref("./ObjPanel/OK")}],
            [panel("ObjPanel", [label("", name="ObjText", box_size=(1400, 200), size=48),
                                button("OK", (0, -250), "OK", [call("OK", path="/Canvas/Objective",
                                                                    component="ObjectivePanelController")],
                                       active=False)])]),
        panel("HowToPlayPanel", [label("Choose your controls", (0, 300)),
                                 button("Buttons", (-400, 0), "BUTTONS", [call("BtnActions", "buttons")]),
                                 button("Wheel", (0, 0), "WHEEL", [call("BtnActions", "wheel")]),
                                 button("Tilt", (400, 0), "TILT", [call("BtnActions", "tilt")])]),
        panel("PausePanel", [label("Paused", (0, 350)),
                             button("Resume", (0, 150), "RESUME", [call("BtnActions", "resume")]),
                             button("Restart", (-360, 0), "RESTART", [call("BtnActions", "restart")]),
                             button("Home", (360, 0), "HOME", [call("BtnActions", "home")]),
                             button("Buttons", (-400, -200), "BUTTONS", [call("BtnActions", "buttons")]),
                             button("Wheel", (0, -200), "WHEEL", [call("BtnActions", "wheel")]),
                             button("Tilt", (400, -200), "TILT", [call("BtnActions", "tilt")])]),
        panel("GameCompletePanel", [label("Level Complete!", (0, 300), size=64), label("+500", (0, 180)),
                                    button("Next", (0, 0), "NEXT", [call("BtnActions", "next")]),
                                    button("Restart", (-400, -200), "RESTART", [call("BtnActions", "restart")]),
                                    button("Home", (400, -200), "HOME", [call("BtnActions", "home")])]),
        panel("GameOverPanel", [label("Game Over", (0, 300), size=64),
                                button("Restart", (-300, 0), "RESTART", [call("BtnActions", "restart")]),
                                button("Home", (300, 0), "HOME", [call("BtnActions", "home")])]),
        panel("TimeUpPanel", [label("Time Up!", (0, 300), size=64),
                              button("Restart", (-300, 0), "RESTART", [call("BtnActions", "restart")]),
                              button("Home", (300, 0), "HOME", [call("BtnActions", "home")])]),
        panel("RateNowPanel", [label("Enjoying the game? Rate us!", (0, 250)),
                               button("Now", (-300, 0), "RATE NOW", [call("BtnActions", "now")]),
                               button("Later", (300, 0), "LATER", [call("BtnActions", "later")])]),
        obj("Fade", [rect(stretch=True), image([0, 0, 0, 0])], active=False),
    ]
    return obj("Canvas", [{"type": "Canvas", "referenceResolution": [1920, 1080]}, rect(stretch=True)], kids)


def actors():
    driver = obj("Driver", [{"type": "RigidBody", "mass": 80, "freezeRotation": True},
                            {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
                            {"type": "LeftJoystickPlayerController", "leftJoystick": ref("/Canvas/LeftJoystick", "Joystick"),
                             "rotationTarget": ref("./Model"), "animator": ref("./Model", "Animator"),
                             "walkingsound": ref(".", "AudioSource")},
                            source(loop=True)],
                 [obj("Model", [box([0.6, 1.8, 0.4], [0.9, 0.6, 0.3, 1], "Overall"), {"type": "Animator"}],
                      position=[0, 0.9, 0])], active=False, tag="Character")
    driver_cam = obj("DriverCam", [{"type": "MouseOrbitImproved", "target": ref("/Driver")}],
                     [obj("Lens", [{"type": "Camera", "farClipPlane": 800}])], active=False)
    driving_cam = obj("DrivingCam", [{"type": "DrivingCamera", "playerCar": ref("/Vehicles/Truck0")}],
                      [obj("Pivot", children=[obj("Lens", [{"type": "Camera", "farClipPlane": 1000}])])])
    return [driver, driver_cam, driving_cam]


def scene():
    return {"scene": "GamePlay",
            "objects": [game_manager(), car_control_changer(), world(), vehicles()] + actors() + [canvas()]}


def main():
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")
    print(f"wrote {os.path.relpath(OUT, ROOT)}")


if __name__ == "__main__":
    main()
