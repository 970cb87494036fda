/*
 * Builds a complete level scene in code, so the level logic can be tested without the real scene
 * file, and offers helpers to run and inspect it. Build writes the settings, creates the objects
 * with Make, Spot, Objects and Container, wires them into the GameManager and its helpers, and
 * activates the scene last. The other methods work on the result, so Build has to come first.
 * Objects start hidden and spots differ in position wherever a test must tell what the staging
 * did. The scene is owned by the engine after activation; the fixture keeps plain pointers into
 * it, which the next Build replaces.
 */
#include "LevelRunFixture.h"

#include <algorithm>

#include "level/LevelCatalogue.h"

namespace ah::gameplay_test {

// A null parent puts the object at the top level. The scene owns the object, so the reference is
// good for as long as the scene is.
SceneObject& LevelRunFixture::Make(const std::string& name, SceneObject* parent, bool active) {
    SceneObject& o = scene->CreateObject(name, parent ? &parent->Xform() : nullptr);
    if (!active) o.SetActive(false);
    return o;
}

// The turn about y in degrees equals the x coordinate: a spot at x = 30 is turned 30 degrees,
// while one at x = 0 is not turned at all and cannot show that a rotation was copied.
Transform& LevelRunFixture::Spot(const std::string& name, Vec3 at, SceneObject* parent) {
    SceneObject& o = Make(name, parent);
    o.Xform().SetPosition(at);
    o.Xform().SetRotation(math::Euler(0, at.x, 0));  // each spot faces its own way
    return o.Xform();
}

// Spots lie 10 apart along x from the base, so index 3 of a list based at z = 100 is at (30, 0,
// 100). Callers give each list its own z, which keeps a spot of one list from being mistaken for
// one of another.
Array<Ref<Transform>> LevelRunFixture::Spots(const std::string& name, int n, Vec3 base) {
    Array<Ref<Transform>> out;
    for (int i = 0; i < n; ++i) out.Add(&Spot(name + std::to_string(i), base + Vec3(i * 10.f, 0, 0)));
    return out;
}

// The children are always created hidden, whatever the state of the object itself, so a visible
// child was switched on by the level. Their order matches the car index the guides are read by.
Array<Ref<SceneObject>> LevelRunFixture::Objects(const std::string& name, int n, bool active, int children) {
    Array<Ref<SceneObject>> out;
    for (int i = 0; i < n; ++i) {
        SceneObject& o = Make(name + std::to_string(i), nullptr, active);
        for (int c = 0; c < children; ++c) Make("Child" + std::to_string(c), &o, false);
        out.Add(&o);
    }
    return out;
}

// Child i is place i, 5 further along z each time, and the tests rely on that order through
// GetChild. The container itself is never moved, so the places are at the positions passed in.
Transform& LevelRunFixture::Container(const std::string& name, int places, Vec3 base, bool active) {
    SceneObject& c = Make(name, nullptr, active);
    for (int i = 0; i < places; ++i) {
        Transform& p = Spot("Place" + std::to_string(i), base + Vec3(0, 0, i * 5.f), &c);
        if (!active) p.Object().SetActive(false);  // unload places are shown one at a time
    }
    return c.Xform();
}

// May be called repeatedly in one test; each call replaces the scene but keeps the store, so
// settings written earlier, such as Music, survive. It does not tick the engine: callers run
// frames themselves.
void LevelRunFixture::Build(const LevelSetup& s) {
    setup = s;
    // These point into the previous scene, and tests index them by truck, so old entries must not
    // stay in front of the new ones.
    dummies.clear();
    // A completed level or a waiting objective leaves the scale at 0, and the next level would
    // otherwise start frozen.
    Time::SetTimeScale(1);
    Log::Clear();
    if (s.storeMode) {
        store.SetInt("ModeNo", s.mode);
        store.SetInt(Settings::LevelNoKey(s.mode).key, s.level);
    }
    store.SetInt("Equiped", s.equipped);

    auto owned = std::make_unique<Scene>("GamePlay");
    scene = owned.get();
    // At least one place, so the containers have a child 0 even for a set-up without cars.
    const int places = std::max(s.carsPerSet, 1);

    // UI: panels, timer, objective, dashboard images, badges.
    SceneObject& canvas = Make("Canvas");
    auto panel = [&](const char* name) { return Ref<SceneObject>(&Make(name, &canvas, false)); };
    SceneObject& timerObject = Make("Timer", &canvas);
    timer = &timerObject.AddComponent<TimerController>();
    timer->TimerText = &Make("TimerText", &timerObject).AddComponent<Text>();
    timer->TimerObject = &timerObject;
    SceneObject& objectiveObject = Make("Objective", &canvas);
    objective = &objectiveObject.AddComponent<ObjectivePanelController>();
    SceneObject& objPanel = Make("ObjPanel", &objectiveObject, false);
    objective->ObjPanel = &objPanel;
    objective->ObjText = &Make("ObjText", &objPanel).AddComponent<Text>();
    objective->OKButton = &Make("OKButton", &objPanel);
    SceneObject& uiObject = Make("UiObjects", &canvas);
    ui = &uiObject.AddComponent<UiObjectController>();
    ui->dashBoardImg = &Make("DashBoard", &uiObject, false).AddComponent<Image>();
    ui->steerInsideDBImg = &Make("SteerInsideDB", &uiObject).AddComponent<Image>();

    SceneObject& gmObject = Make("GameManager");
    // The order matters: the tests read the music as source 0. Autoplay is off, so a playing
    // source was started by the level.
    gmObject.AddComponent<AudioSource>().playOnAwake = false;  // music
    gmObject.AddComponent<AudioSource>().playOnAwake = false;  // clicks
    gm = &gmObject.AddComponent<GameManager>();
    gm->PausePanel = panel("PausePanel");
    gm->GameCompletePanel = panel("GameCompletePanel");
    gm->GameOverPanel = panel("GameOverPanel");
    gm->HowToPlayPanel = panel("HowToPlayPanel");
    gm->TimeUpPanel = panel("TimeUpPanel");
    gm->RateNowPanel = panel("RateNowPanel");
    gm->ResetPositionBtn = panel("ResetPositionBtn");
    gm->hornTruckBtn = panel("HornButton");
    gm->leftJoyStick = panel("LeftJoystick");
    gm->levelNoImg = &Make("LevelNoImg", &canvas, false).AddComponent<Image>();
    gm->coinsImg = &Make("CoinsImg", &canvas, false).AddComponent<Image>();
    gm->coinsTxt = &Make("CoinsTxt", &canvas).AddComponent<Text>();
    gm->coinsBarImg = &Make("CoinsBar", &canvas, false).AddComponent<Image>();
    gm->levelNoTxt = &Make("LevelNoTxt", &canvas).AddComponent<Text>();
    gm->ClickSound = std::make_shared<AudioClip>();

    // Camera rig: the lens sits on the first child of the first child.
    SceneObject& cam = Make("DrivingCam");
    camera = &cam.AddComponent<DrivingCamera>();
    lens = &Make("Lens", &Make("Pivot", &cam)).AddComponent<Camera>();
    gm->drivingCam = &cam;
    gm->drivingControls = &Make("DrivingControls");
    gm->driverCam = &Make("DriverCam", nullptr, false);
    gm->driver = &Make("Driver", nullptr, false);

    // Per-level data: entries, countdowns (100 + level, so each level's is told apart), guides.
    for (int i = 0; i < 20; ++i) gm->PointsArray.Add(s.entry);
    for (int i = 0; i < 20; ++i) gm->GameTime.Add(101 + i);
    for (int i = 0; i < 10; ++i) gm->PointsArrayMode2.Add(s.entry);
    // The staging switches guide children by car index, so there must be enough for the larger of
    // the two counts.
    const int guideChildren = std::max(places, s.entry);
    gm->LevelsForArrows = Objects("Guide", 20, false, guideChildren);
    gm->LevelsForArrowsMode2 = Objects("GuideMode2", 10, false, guideChildren);

    // Trucks and their dummy transporters (two trucks; both carry every car model).
    gm->trucks = Objects("Truck", 2, false);
    for (auto& truck : gm->trucks) {
        truck->SetTag("Player");
        // The level start finds a vehicle's sounds by this child name, so the spelling must match.
        Make("All Audio Sources", &truck.Value());
    }
    // Each dummy transporter has the index of its truck, and dummies and dummyTruckController are
    // filled in the same order, so one equipped index selects all of them.
    gm->DummyTruckObject = Objects("DummyTruck", 2, false);
    for (auto& dummyObject : gm->DummyTruckObject) {
        auto& dummy = dummyObject->AddComponent<DummyTruckController>();
        auto carried = [&](const char* name) {
            Array<Ref<SceneObject>> out;
            // One more carried car than the level needs, so "from car k on" is seen at the end too.
            for (int i = 0; i < std::max(places, s.entry) + 1; ++i)
                out.Add(&Make(name + std::to_string(i), &dummyObject.Value()));
            return out;
        };
        dummy.DummyCars = carried("DummyCar");
        dummy.DummyCarsNew = carried("DummyCarNew");
        dummy.ParkPoints = carried("ParkPoint");
        dummy.ParkPointsNew = carried("ParkPointNew");
        // Park points begin hidden, so the one that is active later was chosen by the staging.
        for (auto& p : dummy.ParkPoints) p->SetActive(false);
        for (auto& p : dummy.ParkPointsNew) p->SetActive(false);
        dummy.Planes = carried("Plane");
        dummies.push_back(&dummy);
        gm->dummyTruckController.Add(&dummy);
    }
    // Seven spots, because the late loading levels use the fixed indices 5 and 6 whatever the car
    // count is.
    gm->DummyTruckLoadPos = Spots("DummyLoadSpot", 7, Vec3(0, 0, 100));
    gm->DummyTruckUnloadPos = Spots("DummyUnloadSpot", 6, Vec3(0, 0, 200));
    // At least the three regular spots, and more for a larger entry, since entry N uses spot N -
    // 1.
    gm->dummyTruckLoadPosMode2 = Spots("DummyLoadSpotM2", std::max(3, s.entry), Vec3(0, 0, 300));
    gm->dummyTruckUnloadPosMode2 = Spots("DummyUnloadSpotM2", 3, Vec3(0, 0, 400));

    // Car places: loading containers of every cycle, unload containers with extra places.
    for (int i = 0; i < 7; ++i)
        gm->LoadLevelPos[i] =
            &Container("LoadLevel" + std::to_string(i + 1) + "Pos", places, Vec3(i * 50.f, 0, 500));
    for (int i = 0; i < 6; ++i)
        gm->UnloadLevelPos[i] = &Container("UnloadLevel" + std::to_string(i + 1) + "Pos",
                                           places + s.unloadExtraPlaces, Vec3(i * 50.f, 0, 600), false);
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        gm->loadLevelPosMode2[i] = &Container("loadLevel" + n + "PosMode2", places, Vec3(i * 50.f, 0, 700));
        gm->unloadLevelPosMode2[i] = &Container("unloadLevel" + n + "PosMode2", places + s.unloadExtraPlaces,
                                                Vec3(i * 50.f, 0, 800), false);
    }
    // One more than the largest container holds, so the end of the array keeps its WorkingPlace
    // names. With 2 places and 1 extra this makes 4.
    const int working = places + s.unloadExtraPlaces + 1;
    gm->LoadCarStartPositions = Spots("WorkingPlace", working, Vec3(0, 0, 900));
    // One row of start points per truck index. Rows are 70 apart in x and cars 10 apart within a
    // row, so a wrong row shows up as a wrong position.
    for (int t = 0; t < 5; ++t)
        gm->UnloadLevelStartPoints[t] = Spots("UnloadStart" + std::to_string(t) + "_",
                                              std::max(places, s.entry), Vec3(t * 70.f, 0, 1000));

    // Driving levels: spots per driving level of each mode.
    gm->TruckLevelStartPos = Spots("TruckStart", 7, Vec3(0, 0, 1100));
    gm->DriverPositions = Spots("DriverStart", 7, Vec3(0, 0, 1200));
    gm->TruckParkPoints = Objects("TruckParkPoint", 7, false);
    gm->truckLevelStarPosMode2 = Spots("TruckStartM2", 3, Vec3(0, 0, 1300));
    gm->driverPosMode2 = Spots("DriverStartM2", 3, Vec3(0, 0, 1400));
    gm->truckParkPointMode2 = Objects("TruckParkPointM2", 3, false);

    // Harbour.
    gm->dummyShip = &Make("DummyShip");
    gm->realShip = &Make("RealShip", nullptr, false);
    gm->realShip->SetTag("Player");
    gm->dummyShipPos = &Spot("DummyShipPos", Vec3(30, 0, 1500));
    gm->shipParkingObject = &Make("ShipParking", nullptr, false);
    gm->mode2EnvAndTraffic = &Make("Mode2Env");
    auto sound = [&](const char* name) {
        AudioSource& a = Make(name).AddComponent<AudioSource>();
        // With autoplay off and a clip assigned, a source plays only when the level asks for it
        // and then has something to play.
        a.playOnAwake = false;
        a.clip = std::make_shared<AudioClip>();
        return Ref<AudioSource>(&a);
    };
    gm->hornSound = sound("Horn");
    gm->shipHornSound = sound("ShipHorn");
    gm->shipSound = sound("ShipEngine");
    gm->gateOpenCloseSound = sound("GateSound");
    gm->cashCollectSound = sound("CashSound");

    // The two car sets.
    SceneObject& switcher = Make("CarControlChanger");
    cars = &switcher.AddComponent<CarControlChanger>();
    for (const char* set : {"Car", "CarNew"}) {
        // Long enough for the larger of places and entry, because the car in play is picked by
        // Points - 1. The cars are hidden, so an active one was put there by the switcher.
        Array<Ref<SceneObject>> list = Objects(set, std::max(places, s.entry), false);
        for (auto& car : list) {
            car->SetTag("Player");
            Make("All Audio Sources", &car.Value());
        }
        (std::string(set) == "Car" ? cars->Cars : cars->CarsNew) = std::move(list);
    }

    // Music and click clips so plays are counted.
    for (AudioSource* a : gmObject.GetComponents<AudioSource>()) a->clip = std::make_shared<AudioClip>();

    // Runs after everything has been created and wired; a component added below this loop would be
    // left out.
    for (const auto& o : scene->Objects())
        for (const auto& c : o->Components()) LabelFields(*c);
    // Activated last, so no component starts while its references are still empty. Moving the
    // owner does not move the scene, so the plain pointers stay valid.
    engine.ActivateScene(std::move(owned));
}

// Stops as soon as game time stands still, or after 200 ticks. Running out of ticks is not
// reported here, so a test that depends on the wait should check the time scale itself.
void LevelRunFixture::UntilObjectiveWaits() {
    for (int i = 0; i < 200 && Time::timeScale() != 0; ++i) engine.Tick(kFrame);
}

// Asks for the level the manager is really playing, not the stored one, because a stored 25 is
// played as 20 and the two can differ in kind.
void LevelRunFixture::Park() {
    if (LevelCatalogue::IsUnloading(setup.mode, gm->levelNo))
        gm->PointsIncrement();
    else
        gm->PointsDecrement();
}

// Returns copies in the order of the requests, and an empty list when no ad service exists.
std::vector<AdRequest> LevelRunFixture::AdsOf(const std::string& kind) const {
    std::vector<AdRequest> out;
    if (LocalAdService* ads = LocalAdService::Instance())
        for (const AdRequest& r : ads->Requests())
            if (r.kind == kind) out.push_back(r);
    return out;
}

// The indices come out in ascending order, so they can be compared with a literal list. Only the
// object's own flag counts, not that of its parents, and each entry has to hold an object.
std::vector<int> LevelRunFixture::ActiveIndices(const Array<Ref<SceneObject>>& set) {
    std::vector<int> out;
    for (int i = 0; i < set.Length(); ++i)
        if (set[i]->ActiveSelf()) out.push_back(i);
    return out;
}

}  // namespace ah::gameplay_test
