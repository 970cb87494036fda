#!/usr/bin/env python3
"""Writes the "MainMenu" scene (assets/scenes/MainMenu.json) and the garage truck prefab (the
pictures are tools/gen_ui_art.py's, the sounds tools/soundgen's). Deterministic: the same script gives the same files, so
the output is committed and reviewed like code. Run from anywhere: python3 tools/gen_main_menu.py

Layout of the scene (canvas reference 1920x1080, later siblings draw and take taps on top):
  MainMenu          MainMenuController, the music and click sources
  LoadingManager    LoadingController (active from the start, so LoadLevel finds it)
  AdsManager        InitializeAds, CustomAdsController
  Sun, mmCam, vsCam (garage rig turning with GRCamRotate), mm3D (backdrop and intro), GarageStage
  Canvas            bannerBg, MMPanel, SettingPanel, ExitPanel, VSPanel, MSPanel, LSPanel,
                    LoadImg, CustomAdsPanel, Splash
"""

import math

import levels
import scene_json as sj
import scene_dressing as dress
from scene_dressing import look, model, textured_box
from scene_json import ACCENT, BLUE, DARK, WHITE, call, image, material, mesh, obj, output_from_args, rect, ref, source

MODE0_LEVELS = len(levels.MODE0)
MODE1_LEVELS = len(levels.MODE1)
PAGE_WIDTH = 2000  # a page apart, so no button of the next page shows at the edge
PER_PAGE = 8  # two rows of four

# Garage trucks: name, paint, price, fuel, speed, tires, brakes (bars run 0..10).
TRUCKS = [
    ("Hauler", [0.85, 0.2, 0.15, 1], 0, 6, 5, 5, 5),
    ("Roadrunner", [0.15, 0.45, 0.85, 1], 150, 6, 7, 5, 6),
    ("Ironback", [0.3, 0.6, 0.25, 1], 400, 8, 6, 7, 6),
    ("Longliner", [0.9, 0.7, 0.1, 1], 900, 9, 8, 8, 7),
    ("Titan", [0.2, 0.2, 0.22, 1], 1500, 10, 9, 9, 9),
]

GREY = [0.35, 0.37, 0.4, 1]
CLEAR = [1, 1, 1, 0]


# ---- scene helpers ----


MENU = "/MainMenu"


SKIN = sj.SKIN
CARD = [0.11, 0.14, 0.2, 0.97]
icon = sj.icon


# The menu's captions are centred in their boxes.
def text(value, size=36, color=WHITE, bold=False, **extra):
    return sj.text(value, size, color, sj.CENTRE, bold, **extra)


def label(value, size=36, pos=(0, 0), box=(400, 80), color=WHITE, name="Label", anchor=(0.5, 0.5), bold=False,
          **extra):
    return sj.label(value, size, pos, box, name, anchor, color, sj.CENTRE, bold, **extra)


def button(name, pos, size, caption, on_click, **options):
    return sj.button(name, pos, size, caption, on_click, align=sj.CENTRE, **options)


def card(size, pos=(0, 0)):
    return obj("Card", [rect(pos, size), image(CARD, f"{SKIN}/panel.png", raycast=False)])


# Corner anchors: the screen's width in canvas units changes with its shape (4:3 is narrower
# than 16:9, a phone wider), so what sits at the sides is anchored to them.
BOTTOM_LEFT, BOTTOM_RIGHT, TOP_LEFT, TOP_RIGHT, TOP = (0, 0), (1, 0), (0, 1), (1, 1), (0.5, 1)
BANNER_SHARE = 0.4  # the widest the ad banner at the top left gets, as a share of the screen's width
CASH_ROOM = 360     # canvas units the cash pill takes from the top right corner
LEFT, RIGHT = (0, 0.5), (1, 0.5)


def menu_cmd(cmd):
    return call(MENU, "MainMenuController", "BtnAction", cmd)


def panel(name, children, color=DARK, active=False, components=None):
    return obj(name, [rect(stretch=True), image(color)] + (components or []), children, active=active)


# ---- 3D: cameras, backdrop with the intro, garage stage ----

GARAGE_AT = [200, 0, 0]
INTRO_PATH = [[0, 0, 60], [0, 0, 35], [0, 0, 10], [0, 0, -20], [0, 0, -60]]  # toward the camera
INTRO_STOP = [0, 0.8, 0]
INTRO_STOP_READY = True  # the intro stop ends the intro and opens the main menu


def car(name, tag=None, active=True, moving=False, position=None, rotation=None):
    wheels = []
    for wname, x, z in (("WheelFL", -0.85, 1.3), ("WheelFR", 0.85, 1.3), ("WheelRL", -0.85, -1.3),
                        ("WheelRR", 0.85, -1.3)):
        comps = [model("wheel_car")]
        if moving:
            comps.append({"type": "RotatingAroundXAxis", "speed": 540})
        wheels.append(obj(wname, comps, position=[x, 0.35, z]))
    comps = []
    if moving:
        comps = [
            {"type": "WayPointHandler", "WayPoints": ref("/mm3D/IntroPath"), "MoveSpeed": 15,
             "RotationSpeed": 2},
            {"type": "RigidBody", "isKinematic": True, "useGravity": False},
            {"type": "BoxCollider", "size": [2, 1.4, 4], "center": [0, 0.8, 0]},
        ]
    body = obj("Body", [model("car_saloon", material("CarPaint", [0.9, 0.9, 0.92, 1]))], [
        obj("Trim", [model("car_saloon_trim")]),
        obj("BrakeLights", [model("car_saloon_brake", material("BrakeLight", [1, 0.15, 0.1, 1], emissive=0.2))])])
    return obj(name, comps, [body] + wheels, active=active, tag=tag, position=position, rotation=rotation)


def backdrop():
    buildings = []
    for i in range(8):
        side = -1 if i % 2 == 0 else 1
        h = 6 + (i * 7) % 11
        buildings.append(obj(f"Building{i}", [textured_box([8, h, 8], dress.block_look(i, 8, h))],
                             dress.roof(8, h, 8, i), position=[side * 14, h / 2, -40 + i * 12], static=True))
    # The follower starts on WP0 with its rotation: facing down the road toward the camera.
    waypoints = [obj(f"WP{i}", position=p, rotation=[0, 180, 0] if i == 0 else None)
                 for i, p in enumerate(INTRO_PATH)]
    stop_components = [{"type": "BoxCollider", "isTrigger": True, "size": [6, 2, 1]}]
    if INTRO_STOP_READY:
        stop_components.append({"type": "WheelTireStopRot", "wheel1": ref("/mm3D/carAnim/WheelFL"),
                                "wheel2": ref("/mm3D/carAnim/WheelFR")})
    stop = obj("IntroStop", stop_components, position=INTRO_STOP)
    # Followers read the scene's stopping zone each frame; this one holds the intro car only for a
    # player vehicle, which the menu never has.
    hold = obj("TrafficHold", [
        {"type": "BoxCollider", "isTrigger": True, "size": [4, 2, 4]},
        {"type": "StoppingPointHandler", "wph": ref("/mm3D/carAnim", "WayPointHandler"), "wheelRot": []},
    ], position=[0, 1, 400])
    parked_truck = obj("ParkedTruck", [
        {"type": "MaterialSetForTruck", "TrucksMesh": [ref("/mm3D/ParkedTruck/Body", "MeshRenderer")],
         "TruckMerials": [{"name": f"Paint{t[0]}", "color": t[1]} for t in TRUCKS]},
    ], truck_look("hauler"), position=[8, 0, 2], rotation=[0, -20, 0])
    return obj("mm3D", [], [
        obj("Ground", [textured_box([80, 0.2, 140], look("Grass", "grass", [10, 17.5]))], position=[0, -0.1, 0],
            static=True),
        dress.road("Road", [0, 0], 140, True, y=0.01),
        obj("Walks", children=dress.pavements("Road", [0, 0], 140, True, []), static=True),
        obj("Trees", children=[dress.tree(f"Tree{i}", [(-1) ** i * 10.5, 0, -50 + 9 * i], i) for i in range(12)],
            static=True),
        obj("Lamps", children=[dress.lamp(f"Lamp{i}", [(-1) ** i * 8.4, 0.1, -45 + 18 * i], 90 * (-1) ** i)
                               for i in range(6)], static=True),
        obj("Buildings", [], buildings),
        obj("IntroPath", [{"type": "GizmosWayPointShower", "GizmosColor": [1, 0.6, 0, 1]}], waypoints),
        # The intro's banner arch over the road: hidden in the parked menu view.
        obj("plane1", [model("arch")], [
            obj("Banner", [mesh("box", [10, 1.2, 0.2], ACCENT, "Arch")], position=[0, 6.6, 0])],
            position=[0, 0, 30]),
        car("carAnim", tag="CarAnim", moving=True),
        car("carWithoutAnim", active=False, position=[0, 0, -3], rotation=[0, 25, 0]),
        stop, hold, parked_truck,
    ], active=False)


TRUCK_MODELS = ["hauler", "roadrunner", "ironback", "longliner", "titan"]  # the trucks' cabs, in order


def garage_truck(index, t):
    name, paint = t[0], t[1]
    cab = TRUCK_MODELS[index]
    return {"prefab": "GarageTruck", "name": f"Truck{index}", "active": index == 0,
            "overrides": {"Body": {"MeshRenderer": {"mesh": f"meshes/truck_{cab}_cab.obj",
                                                    "materials": [{"name": f"Paint{name}", "color": paint}]}},
                          "Trim": {"MeshRenderer": {"mesh": f"meshes/truck_{cab}_trim.obj"}},
                          "TrailerPaint": {"MeshRenderer": {"color": paint}}}}


def truck_look(cab, paint=WHITE):
    """A transporter truck's visual parts (cab, trim, trailer, wheels) in the truck's frame."""
    wheels = [obj(f"Wheel{i}", [model("wheel_truck")], position=[x, 0.55, z])
              for i, (x, z) in enumerate((x, z) for z in (6.6, -3.0, -5.6) for x in (-1.2, 1.2))]
    return [
        obj("Body", [model(f"truck_{cab}_cab", material("Paint", paint))]),
        obj("Trim", [model(f"truck_{cab}_trim")]),
        obj("Trailer", [model("transporter", look("Steel", "deck", [0.5, 0.5]))]),
        obj("TrailerPaint", [model("transporter_paint", material("Paint", paint))]),
        obj("BrakeLights", [model("transporter_brake", material("BrakeLight", [1, 0.15, 0.1, 1], emissive=0.2))]),
    ] + wheels


def showroom():
    """The garage's walls, floor and ceiling lights round the turntable."""
    floor = look("Floor", "concrete", [4, 4], [0.55, 0.57, 0.62, 1])
    wall = material("Wall", [0.16, 0.18, 0.22, 1])
    glow = material("CeilingLight", [1, 0.97, 0.9, 1], emissive=2.0)
    kids = [dress.slab("Floor", [40, 0.1, 40], [0, -0.06, 0], floor),
            dress.slab("Back", [40, 14, 0.4], [0, 7, 14], wall),
            dress.slab("Left", [0.4, 14, 40], [-16, 7, 0], wall),
            dress.slab("Right", [0.4, 14, 40], [16, 7, 0], wall)]
    for i in range(4):
        kids.append(dress.slab(f"Strip{i}", [14, 0.1, 0.5], [0, 12, -6 + 4 * i], glow))
    kids.append(dress.slab("Stripe", [40, 0.02, 0.4], [0, 0.0, -9.5], material("Stripe", ACCENT)))
    return kids


def garage_stage():
    particles = [obj(f"Spark{i}", [mesh("sphere", [0.4, 0.4, 0.4], ACCENT, "Spark")],
                     position=[math.cos(i * 0.785) * 3, 2 + (i % 3), math.sin(i * 0.785) * 3])
                 for i in range(8)]
    return obj("GarageStage", [], [
        obj("Floor", [model("turntable")], static=True),
        obj("Showroom", children=showroom(), static=True),
        obj("Trucks", [], [garage_truck(i, t) for i, t in enumerate(TRUCKS)]),
        obj("UnlockParticles", [], particles, active=False),
        obj("Lamp", [{"type": "Light", "color": [1, 0.95, 0.85, 1], "intensity": 1.4}],
            position=[0, 10, 0], rotation=[90, 0, 0]),
        # Fill lights from the front corners, so the truck's sides are lit as well as its roof.
        obj("FillLeft", [{"type": "Light", "lightType": 1, "color": [0.9, 0.95, 1, 1], "intensity": 1.0}],
            position=[-9, 6, -9]),
        obj("FillRight", [{"type": "Light", "lightType": 1, "color": [1, 0.95, 0.9, 1], "intensity": 1.0}],
            position=[9, 6, -9]),
    ], position=GARAGE_AT)


def truck_prefab():
    """A garage truck: the transporter truck's look; each garage slot gives it its cab and paint."""
    return obj("GarageTruck", [], truck_look("hauler"))


# ---- UI ----

def main_menu_panel():
    # The caption sits on a strip along the picture's foot, so it never covers the picture's shapes.
    def caption_strip(caption):
        return [obj("CaptionStrip", [rect((0, -55), (280, 50)), image([0, 0, 0, 0.55], raycast=False)],
                    [label(caption, 30, box=(270, 50), bold=True)])]
    promos = [
        button("PromoCityBus", (-170, 130), (280, 160), "", [call(MENU, "MainMenuController",
               "PropoClick", "crossPromo0")], color=WHITE, active=False, sprite="sprites/promo/promo0.png",
               anchor=BOTTOM_RIGHT, children=caption_strip("City Bus")),
        button("PromoRotating", (-170, 130), (280, 160), "", [call("/Canvas/MMPanel/PromoRotating",
               "AdsManagingRandom", "linkButtonClick")], color=WHITE, active=False,
               sprite="sprites/promo/promo1.png", anchor=BOTTOM_RIGHT,
               extra=[{"type": "AdsManagingRandom", "randomImage": ref("/Canvas/MMPanel/PromoRotating"),
                       "promImages": [f"sprites/promo/promo{i}.png" for i in range(4)]}]),
        button("PromoPanel", (-170, 130), (300, 130), "Featured", [call("/AdsManager", "CustomAdsController",
               "ShowCustomAds")], color=ACCENT, active=False, anchor=BOTTOM_RIGHT, glyph="star"),
    ]
    return panel("MMPanel", [
        # Titles hang from the top edge below the ad banner, so a wide phone's shorter canvas does
        # not push them up under it.
        label("AUTOHAUL", 120, pos=(0, -220), box=(1200, 170), color=ACCENT, name="Title", bold=True, anchor=TOP),
        button("PlayBtn", (0, 90), (460, 150), "PLAY", [menu_cmd("play")], color=ACCENT, glyph="play"),
        button("SettingBtn", (-330, -110), (300, 130), "Settings", [menu_cmd("setting")], glyph="settings"),
        button("RateBtn", (0, -110), (300, 130), "Rate us", [menu_cmd("rateus")], glyph="rate"),
        button("MoreBtn", (330, -110), (300, 130), "More games", [menu_cmd("moregame")], glyph="cart"),
        button("PrivacyBtn", (200, 90), (360, 120), "Privacy policy", [menu_cmd("privacy")], color=GREY,
               anchor=BOTTOM_LEFT, glyph="privacy"),
        button("ExitBtn", (0, -290), (300, 130), "Exit", [menu_cmd("exit")], color=GREY, glyph="exit"),
    ] + promos, color=CLEAR)


def toggle(name, pos, caption, method, glyph):
    """A row with the setting's icon and name and a box on the right: the box always shows (so
    there is something to tap), the tick in it shows when the setting is on."""
    return obj(name, [rect(pos, (600, 130)), image(GREY, f"{SKIN}/button.png"),
                      {"type": "Toggle", "graphic": ref(f"/Canvas/SettingPanel/{name}/Box/Check", "Image"),
                       "onValueChanged": [call(MENU, "MainMenuController", method)]}],
               [icon(glyph, 70, pos=(-220, 0)),
                label(caption, 44, pos=(-30, 0), box=(280, 100), bold=True),
                obj("Box", [rect((220, 0), (96, 96)), image(WHITE, f"{SKIN}/toggle_box.png", raycast=False)],
                    [obj("Check", [rect((0, 0), (70, 70)), image(ACCENT, "sprites/icons/tick.png", raycast=False)])])])


def settings_panel():
    return panel("SettingPanel", [
        card((900, 760), (0, 20)),
        label("Settings", 80, pos=(0, 300), box=(800, 120), name="Title", bold=True),
        toggle("SoundToggle", (0, 120), "Sound", "SoundToggler", "sound_on"),
        toggle("MusicToggle", (0, -40), "Music", "MusicToggler", "music_on"),
        button("BackBtn", (0, -240), (300, 130), "Back", [menu_cmd("back")], color=GREY, glyph="back"),
    ])


def exit_panel():
    return panel("ExitPanel", [
        card((1100, 560), (0, 40)),
        label("Leave the haul for today?", 60, pos=(0, 170), box=(1000, 120), name="Title", bold=True),
        button("YesBtn", (-180, -60), (300, 130), "Yes", [menu_cmd("yes")], color=ACCENT, glyph="exit"),
        button("NoBtn", (180, -60), (300, 130), "No", [menu_cmd("no")], glyph="back"),
    ])


GARAGE = "/Canvas/VSPanel"


def garage_cmd(cmd):
    return call(GARAGE, "TruckSelectionController", "BtnActions", cmd)


def stat(name, y):
    return obj(f"{name}Stat", [rect((430, y), (460, 60), LEFT)], [
        label(name, 30, pos=(-150, 0), box=(160, 60), bold=True),
        obj(f"{name}Slider", [rect((80, 0), (280, 30)), image([0.2, 0.22, 0.27, 0.9], f"{SKIN}/bar_track.png"),
                              {"type": "Slider", "minValue": 0, "maxValue": 10, "wholeNumbers": True,
                               "interactable": False,
                               "fillRect": ref(f"{GARAGE}/UIContainer/{name}Stat/{name}Slider/Fill", "RectTransform"),
                               "handleRect": ref(f"{GARAGE}/UIContainer/{name}Stat/{name}Slider/Handle",
                                                 "RectTransform")}],
            [obj("Fill", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                           "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
                          image(ACCENT, f"{SKIN}/bar_fill.png", raycast=False)]),
             obj("Handle", [rect((0, 0), (12, 44)), image(CLEAR, raycast=False)])]),
    ])


def modal(name, title, buttons):
    return panel(name, [obj("Box", [rect((0, 0), (900, 500)), image(CARD, f"{SKIN}/panel.png")],
                            [label(title, 48, pos=(0, 120), box=(820, 120), name="Title", bold=True)] + buttons)],
                 color=[0, 0, 0, 0.6])


def garage_panel():
    ui = obj("UIContainer", [rect(stretch=True)], [
        label("GARAGE", 70, pos=(0, 420), box=(800, 110), name="Title", bold=True),
        cash_pill(f"{GARAGE}/UIContainer"),
        button("PrevBtn", (90, -60), (130, 170), None, [garage_cmd("previous")], anchor=LEFT, glyph="left"),
        button("NextBtn", (-90, -60), (130, 170), None, [garage_cmd("next")], anchor=RIGHT, glyph="right"),
        stat("Fuel", 160), stat("Speed", 80), stat("Tires", 0), stat("Brakes", -80),
        obj("Price", [rect((0, -270), (400, 70)), text("0", 48, ACCENT, bold=True, countUp=True)]),
        obj("LockedImage", [rect((0, -170), (110, 110)), image(WHITE, "sprites/icons/lock.png")], active=False),
        button("BuyBtn", (0, -390), (360, 130), "Buy", [garage_cmd("buy")], color=ACCENT, active=False, glyph="cart"),
        button("SelectBtn", (0, -390), (360, 130), "Select", [garage_cmd("select")], color=ACCENT, glyph="tick"),
        button("BackMMBtn", (170, 90), (280, 120), "Back", [garage_cmd("backmm")], color=GREY,
               anchor=BOTTOM_LEFT, glyph="back"),
        button("WatchVideoBtn", (-210, 90), (360, 120), "+300", [call(GARAGE, "TruckSelectionController", "WatchVideo")],
               anchor=BOTTOM_RIGHT, glyph="video"),
    ])
    # Lowest child: a finger on the open view (not on a control) hides the controls.
    view = obj("GarageView", [rect(stretch=True), image(CLEAR),
                              {"type": "Button",
                               "onPointerDown": [call(GARAGE, "TruckSelectionController", "PointerDown")],
                               "onPointerUp": [call(GARAGE, "TruckSelectionController", "PointerUp")]}])
    sure = modal("AreSurePanel", "Buy this truck?", [
        button("YesBtn", (-180, -100), (300, 130), "Yes", [garage_cmd("yes")], color=ACCENT, glyph="tick"),
        button("NoBtn", (180, -100), (300, 130), "No", [garage_cmd("no")], glyph="close"),
    ])
    poor = modal("NotEnoughCashPanel", "Not enough cash", [
        button("BackBtn", (0, -100), (300, 130), "Back", [garage_cmd("back")], glyph="back"),
    ])
    ambience = obj("GarageAmbience", [source("audio/menu/garage_ambience.wav", loop=True, volume=0.5),
                                      {"type": "PanelSoundCheck",
                                       "thisSource": ref(f"{GARAGE}/GarageAmbience", "AudioSource")}])
    controller = {
        "type": "TruckSelectionController",
        "Trucks": [ref(f"/GarageStage/Trucks/Truck{i}") for i in range(len(TRUCKS))],
        "BuyBtn": ref(f"{GARAGE}/UIContainer/BuyBtn"),
        "SelectBtn": ref(f"{GARAGE}/UIContainer/SelectBtn"),
        "AreSurePanel": ref(f"{GARAGE}/AreSurePanel"),
        "NotEnoughCashPanel": ref(f"{GARAGE}/NotEnoughCashPanel"),
        "FuelSlider": ref(f"{GARAGE}/UIContainer/FuelStat/FuelSlider", "Slider"),
        "SpeedSlider": ref(f"{GARAGE}/UIContainer/SpeedStat/SpeedSlider", "Slider"),
        "TiresSlider": ref(f"{GARAGE}/UIContainer/TiresStat/TiresSlider", "Slider"),
        "BrakesSlider": ref(f"{GARAGE}/UIContainer/BrakesStat/BrakesSlider", "Slider"),
        "Fuel": [t[3] for t in TRUCKS],
        "Speed": [t[4] for t in TRUCKS],
        "Tires": [t[5] for t in TRUCKS],
        "Brakes": [t[6] for t in TRUCKS],
        "CashToBuy": [t[2] for t in TRUCKS],
        "TruckCashText": ref(f"{GARAGE}/UIContainer/Price", "Text"),
        "TotalCash": ref(f"{GARAGE}/UIContainer/CashPill/Cash", "Text"),
        "LockedImage": ref(f"{GARAGE}/UIContainer/LockedImage"),
        "UIContainerObject": ref(f"{GARAGE}/UIContainer"),
        "nextVehicleBtn": ref(f"{GARAGE}/UIContainer/NextBtn"),
        "prevVehicleBtn": ref(f"{GARAGE}/UIContainer/PrevBtn"),
        "unlockTruckParticles": ref("/GarageStage/UnlockParticles"),
        "unlockTruckSound": ref(GARAGE, "AudioSource"),
    }
    return panel("VSPanel", [view, ui, sure, poor, ambience], color=CLEAR,
                 components=[source("audio/menu/purchase.wav"), controller])


def mode_panel():
    ms = "/Canvas/MSPanel"
    return panel("MSPanel", [
        label("Choose your work", 70, pos=(0, -190), box=(1200, 100), name="Title", bold=True, anchor=TOP),
        button("TruckModeBtn", (-340, 0), (600, 380), "", [call(ms, "ModeSelection", "ModeSelectedBtn", 0)],
               color=WHITE, sprite="sprites/menu/mode_truck.png", children=mode_caption("Truck mode: 20 levels")),
        button("HarbourModeBtn", (340, 0), (600, 380), "", [call(ms, "ModeSelection", "ModeSelectedBtn", 1)],
               color=WHITE, sprite="sprites/menu/mode_harbour.png", children=mode_caption("Harbour mode: 10 levels")),
        button("BackBtn", (170, 90), (280, 120), "Back", [call(ms, "ModeSelection", "BackBtnMS")], color=GREY,
               anchor=BOTTOM_LEFT, glyph="back"),
        button("WatchBtn", (-230, 90), (400, 120), "Free video", [call(ms, "ModeSelection", "WatchVideo")],
               color=ACCENT, anchor=BOTTOM_RIGHT, glyph="video"),
    ], components=[{"type": "ModeSelection", "watchBtn": ref(f"{ms}/WatchBtn")}])


def mode_caption(caption):
    return [obj("CaptionStrip", [rect((0, -150), (600, 80)), image([0, 0, 0, 0.6], raycast=False)],
                [label(caption, 38, box=(580, 80), bold=True)])]


def cash_pill(parent):
    """The balance: a coin and the amount, counting up when it changes."""
    return obj("CashPill", [rect((-200, -70), (320, 96), TOP_RIGHT), image(DARK, f"{SKIN}/pill.png")],
               [obj("Coin", [rect((-112, 0), (64, 64)), image(WHITE, "sprites/icons/coin_gold.png", raycast=False)]),
                obj("Cash", [rect((30, 0), (200, 90)), text("0", 44, ACCENT, bold=True, countUp=True)])])


LS = "/Canvas/LSPanel"
STRIP = f"{LS}/LevelBtnParent"


def level_slot(k, mode):
    page, i = divmod(k - 1, PER_PAGE)
    row, col = divmod(i, 4)
    # Harbour tiles carry a Play button below them: their rows stand further apart.
    return (page * PAGE_WIDTH - 480 + col * 320, (120 - row * 250) if mode == 0 else (150 - row * 360))


def tile_marks(k):
    """The level's number on a badge, the frame of the chosen tile, the completed tick and the lock."""
    return [
        obj("Frame", [rect(stretch=True), image([1, 1, 1, 0.85], f"{SKIN}/tile_frame.png", raycast=False)]),
        obj("Chosen", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                        "anchoredPosition": [0, 0], "sizeDelta": [24, 24]},
                       image(ACCENT, f"{SKIN}/tile_selected.png", raycast=False)], active=False),
        obj("Number", [rect((40, -36), (64, 56), TOP_LEFT), image(DARK, f"{SKIN}/pill.png", raycast=False)],
            [label(str(k), 34, box=(60, 54), bold=True)]),
        icon("tick", 60, pos=(-38, -36), color=[0.35, 0.9, 0.45, 1], obj_name="Done", anchor=TOP_RIGHT, active=False),
        obj("Lock", [rect(stretch=True), image([0, 0, 0, 0.5], raycast=False)],
            [icon("lock", 80, obj_name="LockIcon")]),
    ]


def level_button(mode, k):
    ls_call = call(LS, "LevelSelectionController", "SelectLevel", k)
    if mode == 0:
        return button(f"Level{k}", level_slot(k, 0), (280, 190), None, [ls_call], color=WHITE,
                      sprite=f"sprites/levels/level{k:02d}.png", children=tile_marks(k))
    # Shown once the level is unlocked: this mode's way to start a level (no select button). The
    # level selection shows a harbour tile's first child on unlock, so "Play" comes before the
    # marks.
    play = button("Play", (0, -180), (220, 120), "Play",
                  [call(LS, "LevelSelectionController", "StartLevel", k)], color=ACCENT, active=False, glyph="play")
    return button(f"Level{k}", level_slot(k, 1), (280, 190), None, [ls_call], color=WHITE,
                  sprite=f"sprites/levels/level{k:02d}.png", children=[play] + tile_marks(k))


def level_panel():
    mode0 = obj("Mode0Levels", [rect(stretch=True)], [level_button(0, k) for k in range(1, MODE0_LEVELS + 1)])
    mode1 = obj("Mode1Levels", [rect(stretch=True)], [level_button(1, k) for k in range(1, MODE1_LEVELS + 1)],
                active=False)
    reward = modal("watchVideoPanel", "Watch a video for +500 cash?", [
        button("WatchBtn", (-180, -100), (320, 130), "Watch", [call(LS, "LevelSelectionController", "WatchVideo")],
               color=ACCENT, glyph="video"),
        button("NoThanksBtn", (180, -100), (320, 130), "No thanks",
               [call(LS, "LevelSelectionController", "CloseRewardPanel")]),
    ])
    controller = {
        "type": "LevelSelectionController",
        "Levels": [ref(f"{STRIP}/Mode0Levels/Level{k}", "Button") for k in range(1, MODE0_LEVELS + 1)],
        "LevelsMode2": [ref(f"{STRIP}/Mode1Levels/Level{k}", "Button") for k in range(1, MODE1_LEVELS + 1)],
        "LevelDetailImage": ref(f"{LS}/LevelDetailImage", "Image"),
        "LevelDetailImageArray": [f"sprites/levels/level{k:02d}.png" for k in range(1, MODE0_LEVELS + 1)],
        "LevelBtnsParentValues": [0, -PAGE_WIDTH, -2 * PAGE_WIDTH],
        "LevelsLock": [ref(f"{STRIP}/Mode0Levels/Level{k}/Lock") for k in range(1, MODE0_LEVELS + 1)],
        "LevelsLockMode2": [ref(f"{STRIP}/Mode1Levels/Level{k}/Lock") for k in range(1, MODE1_LEVELS + 1)],
        "TotalCash": ref(f"{LS}/CashPill/Cash", "Text"),
        "LevelBtnParent": ref(STRIP, "RectTransform"),
        "mode2LevelsParent": ref(f"{STRIP}/Mode1Levels"),
        "modeOldLevelsParent": ref(f"{STRIP}/Mode0Levels"),
        "selectBtn": ref(f"{LS}/SelectBtn"),
        "watchVideoPanel": ref(f"{LS}/watchVideoPanel"),
    }
    return panel("LSPanel", [
        # The tiles need the height: the title shares the top row with the ad banner (at most two
        # fifths of the width, on the left) and the cash pill, centred in the room between them.
        obj("Title", [{"type": "RectTransform", "anchorMin": [BANNER_SHARE, 1], "anchorMax": [1, 1],
                       "anchoredPosition": [(20 - CASH_ROOM) / 2, -68], "sizeDelta": [-20 - CASH_ROOM, 110]},
                      text("Choose a level", 64, bold=True)]),
        cash_pill(LS),
        obj("LevelBtnParent", [rect((0, 60), (PAGE_WIDTH, 600))], [mode0, mode1]),
        button("LeftBtn", (90, 60), (130, 170), None, [call(LS, "LevelSelectionController", "BtnAction", "left")],
               anchor=LEFT, glyph="left"),
        button("RightBtn", (-90, 60), (130, 170), None,
               [call(LS, "LevelSelectionController", "BtnAction", "right")], anchor=RIGHT, glyph="right"),
        obj("LevelDetailImage", [rect((-360, -400), (200, 112)), image(WHITE, "sprites/levels/level01.png")]),
        button("SelectBtn", (0, -400), (360, 130), "Start", [menu_cmd("select")], color=ACCENT, glyph="play"),
        button("BackBtn", (170, 90), (280, 120), "Back", [menu_cmd("back")], color=GREY, anchor=BOTTOM_LEFT,
               glyph="back"),
        button("RewardBtn", (-210, 90), (360, 120), "+500", [call(LS, "LevelSelectionController", "OpenRewardPanel")],
               anchor=BOTTOM_RIGHT, glyph="video"),
        button("PromoBtn", (-150, 260), (240, 140), "", [call(LS, "LevelSelectionController", "AdBtnLink",
               "crossPromo2")], color=WHITE, sprite="sprites/promo/promo2.png", anchor=BOTTOM_RIGHT),
        reward,
    ], components=[controller, {
        "type": "LevelTileMarks",
        "doneMarks": [ref(f"{STRIP}/Mode0Levels/Level{k}/Done") for k in range(1, MODE0_LEVELS + 1)],
        "doneMarksMode2": [ref(f"{STRIP}/Mode1Levels/Level{k}/Done") for k in range(1, MODE1_LEVELS + 1)],
        "chosenMarks": [ref(f"{STRIP}/Mode0Levels/Level{k}/Chosen") for k in range(1, MODE0_LEVELS + 1)],
        "chosenMarksMode2": [ref(f"{STRIP}/Mode1Levels/Level{k}/Chosen") for k in range(1, MODE1_LEVELS + 1)]}])


def loading_panel():
    load = "/Canvas/LoadImg"
    promos = [button(f"LoadingPromo{i}", (0, -320), (520, 160), "", [call(MENU, "MainMenuController",
              "PropoClick", f"crossPromo{i}")], color=WHITE, active=False, sprite=f"sprites/promo/promo{i}.png")
              for i in range(2)]
    return panel("LoadImg", [
        label("Loading...", 70, pos=(0, 200), box=(800, 110), name="Title", bold=True),
        obj("ProgressSlider", [rect((0, 40), (1000, 44)), image([0.2, 0.22, 0.27, 1], f"{SKIN}/bar_track.png"),
                               {"type": "Slider", "minValue": 0, "maxValue": 1, "interactable": False,
                                "fillRect": ref(f"{load}/ProgressSlider/Fill", "RectTransform"),
                                "handleRect": ref(f"{load}/ProgressSlider/Glow", "RectTransform")}],
            [obj("Fill", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1],
                           "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
                          image(ACCENT, f"{SKIN}/bar_fill.png", raycast=False)]),
             obj("Glow", [rect((0, 0), (10, 56)), image(CLEAR, raycast=False)])]),
        button("StartToContinueBtn", (0, -110), (520, 130), "Tap to continue",
               [call("/LoadingManager", "LoadingController", "TapButton")], color=ACCENT, active=False, glyph="play"),
    ] + promos, color=[0.05, 0.06, 0.09, 1])


def custom_ads_panel():
    p = "/Canvas/CustomAdsPanel"
    return panel("CustomAdsPanel", [
        button("BannerAdImage", (0, 0), (1200, 700), "", [call("/AdsManager", "CustomAdsController", "OpenUrl")],
               color=WHITE, sprite="sprites/promo/promo0.png"),
        button("CrossBtn", (530, 270), (130, 130), None, [call("/AdsManager", "CustomAdsController", "Cross")],
               color=GREY, active=False, glyph="close"),
    ], color=[0, 0, 0, 0.75])


def canvas():
    return obj("Canvas", [{"type": "Canvas", "referenceResolution": [1920, 1080]}, rect(stretch=True)], [
        obj("bannerBg", [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                          "anchoredPosition": [0, -35], "sizeDelta": [0, 70]}, image([0, 0, 0, 0.5], raycast=False)]),
        main_menu_panel(), settings_panel(), exit_panel(), garage_panel(), mode_panel(), level_panel(),
        loading_panel(), custom_ads_panel(),
        panel("Splash", [label("AUTOHAUL", 140, box=(1400, 220), color=ACCENT, name="Title", bold=True),
                         label("drive them on, haul them over", 40, pos=(0, -150), box=(1200, 80), name="Tagline")],
              color=[0.03, 0.03, 0.05, 1]),
    ])


def scene():
    main_menu = obj("MainMenu", [
        {"type": "MainMenuController",
         "MMPanel": ref("/Canvas/MMPanel"), "MSPanel": ref("/Canvas/MSPanel"), "LSPanel": ref("/Canvas/LSPanel"),
         "VSPanel": ref("/Canvas/VSPanel"), "ExitPanel": ref("/Canvas/ExitPanel"),
         "SettingPanel": ref("/Canvas/SettingPanel"), "Splash": ref("/Canvas/Splash"),
         "bannerBg": ref("/Canvas/bannerBg"), "clickSound": "audio/menu/click.wav",
         "SoundToggle": ref("/Canvas/SettingPanel/SoundToggle", "Toggle"),
         "MusicToggle": ref("/Canvas/SettingPanel/MusicToggle", "Toggle"),
         "promo": [ref("/Canvas/MMPanel/PromoCityBus"), ref("/Canvas/MMPanel/PromoRotating"),
                   ref("/Canvas/MMPanel/PromoPanel")],
         "vsCam": ref("/vsCam"), "mm3D": ref("/mm3D"), "mmCam": ref("/mmCam"), "carAnim": ref("/mm3D/carAnim"),
         "carWithoutAnim": ref("/mm3D/carWithoutAnim"), "plane1": ref("/mm3D/plane1")},
        source("audio/menu/music.wav", loop=True, volume=0.6, fadeTime=1.5),
        source(),
    ])
    loading = obj("LoadingManager", [{
        "type": "LoadingController", "LoadImg": ref("/Canvas/LoadImg"),
        "ProgressSlider": ref("/Canvas/LoadImg/ProgressSlider", "Slider"),
        "StartToContinueBtn": ref("/Canvas/LoadImg/StartToContinueBtn"),
        "promo": [ref(f"/Canvas/LoadImg/LoadingPromo{i}") for i in range(2)]}])
    ads = obj("AdsManager", [
        {"type": "InitializeAds"},
        {"type": "CustomAdsController", "CustomAdsPanel": ref("/Canvas/CustomAdsPanel"),
         "CrossBtn": ref("/Canvas/CustomAdsPanel/CrossBtn"),
         "BannerAdImage": ref("/Canvas/CustomAdsPanel/BannerAdImage", "Image"),
         "AdSprites": [f"sprites/promo/promo{i}.png" for i in range(4)],
         "AdsUrl": [f"crossPromo{i}" for i in range(4)]},
    ])
    sun = obj("Sun", [{"type": "Light", "color": [1, 0.96, 0.9, 1], "intensity": 1.1}], rotation=[50, -30, 0])
    mm_cam = obj("mmCam", [{"type": "Camera", "fieldOfView": 55, "farClipPlane": 600}],
                 position=[6, 5, -16], rotation=[12, -18, 0])
    vs_cam = obj("vsCam", [{"type": "GRCamRotate"}],
                 [obj("Camera", [{"type": "Camera", "fieldOfView": 50, "farClipPlane": 300}],
                      position=[0, 4.5, -14], rotation=[12, 0, 0])],
                 active=False, position=GARAGE_AT)
    return {"scene": "MainMenu",
            "objects": [main_menu, loading, ads, sun, mm_cam, vs_cam, backdrop(), garage_stage(), canvas()]}


def main():
    out = output_from_args("Writes the MainMenu scene and the garage truck prefab (tools/gen_ui_art.py draws the "
                           "pictures, tools/soundgen makes the sounds).")
    out.write_json("scenes/MainMenu.json", scene())
    out.write_json("prefabs/GarageTruck.json", truck_prefab())


if __name__ == "__main__":
    main()
