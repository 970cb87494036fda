// The shipped "GamePlay" scene as data: it loads, every reference resolves (but the few left empty
// on purpose), and every array the level controller, the control switcher and the dummy
// transporters index has an entry for every level of both modes and every truck.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "AllTypes.h"
#include "level/LevelCatalogue.h"
#include "platform/engine/Core.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneValidation.h"

namespace ah::test {
namespace {

// Levels are numbered from 1 and the scene's arrays from 0, so the tests read level n at index n -
// 1. The counts are written out here rather than taken from the scene, so that a shortened array
// fails instead of shrinking the test.
constexpr int kTrucks = 5;
constexpr int kMode0Levels = 20;
constexpr int kMode1Levels = 10;

// The scene is loaded once for the whole suite and shared by its tests, so a test may only read
// it: a change would leak into the next one. No frame is run, so active flags are the ones the
// scene was loaded with. Gm and Field read a component's field as JSON, Target turns a reference
// in it into an object, and ChildCount and ExpectRefs build on Target.
class GamePlaySceneTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The scene names its components by type, so the types have to be registered before it is
        // loaded.
        RegisterAllTypes();
        Log::SetEcho(false);
        SceneLoadResult r = LoadSceneFile(AH_SOURCE_DIR "/assets", "GamePlay");
        // The errors are copied to the heap because r ends with this function, while SetUp prints
        // them later if no scene came back. The scene's ownership passes from r to scene_ and ends
        // in TearDownTestSuite.
        errors_ = new std::vector<std::string>(r.errors);
        scene_ = r.scene.release();
    }
    static void TearDownTestSuite() {
        delete scene_;
        delete errors_;
        // Both pointers are cleared so that a repeated run of the suite in one process starts from
        // null, not from freed objects.
        scene_ = nullptr;
        errors_ = nullptr;
    }
    // A fatal failure in SetUp keeps the test body from running, so the helpers use scene_ without
    // a null check.
    void SetUp() override { ASSERT_NE(scene_, nullptr) << "GamePlay failed to load:\n" << Joined(*errors_); }

    static std::string Joined(const std::vector<std::string>& lines) {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }
    // Throws where Target returns null: a missing path ends the test with a message naming it, so
    // callers can use the reference at once.
    static SceneObject& At(const std::string& path) {
        SceneObject* o = scene_->Find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    static Json Field(const std::string& path, const std::string& type, const std::string& field) {
        Component* c = At(path).GetComponentByType(type);
        if (!c) throw std::runtime_error("no " + type + " on " + path);
        return GetFieldValue(*c, field);
    }
    static Json Gm(const std::string& field) { return Field("/GameManager", "GameManager", field); }
    /// The object a reference reads as (references come back as {"path", ...}).
    static SceneObject* Target(const Json& ref) {
        // An empty reference is not an object with a path, so it gives null just like a path that
        // finds nothing.
        return ref.is_object() && ref.contains("path") ? scene_->Find(ref["path"].get<std::string>())
                                                       : nullptr;
    }
    // -1 marks a reference that does not resolve, as distinct from 0 for a place without children.
    // Compared with an entry of 1 or more, both fail.
    static int ChildCount(const Json& ref) {
        SceneObject* o = Target(ref);
        return o ? static_cast<int>(o->Xform().Children().size()) : -1;
    }
    /// An array field holds `n` references, each resolving.
    static void ExpectRefs(const Json& array, size_t n, const std::string& what) {
        // The size is checked before the loop so that no index runs past the end. These ASSERTs
        // leave only this helper; the calling test goes on. Entries beyond the first n are allowed
        // and not looked at.
        ASSERT_TRUE(array.is_array()) << what;
        ASSERT_GE(array.size(), n) << what;
        for (size_t i = 0; i < n; ++i) EXPECT_NE(Target(array[i]), nullptr) << what << "[" << i << "]";
    }
    // The number of stages the level starts with, which on a loading or unloading level is its
    // number of cars. Entry(0, 16), for example, reads PointsArray[15].
    static int Entry(int mode, int level) {
        return (mode == 0 ? Gm("PointsArray") : Gm("PointsArrayMode2"))[level - 1].get<int>();
    }

    static inline Scene* scene_ = nullptr;
    static inline std::vector<std::string>* errors_ = nullptr;
};

// Left empty on purpose: the level controller finds the player vehicle's sound group at start,
// the orbit camera has no body of its own, a park point's bar has no handle, and a park point on
// the ground (truck, ship and unloading places) has no replacement car - only the transporter's
// park points show one.
bool IntentionallyEmpty(const std::string& line) {
    static const char* kAllowed[] = {
        "/GameManager: GameManager.AllAudiosources is empty",
        "/DriverCam: MouseOrbitImproved.rigidbody is empty",
    };
    // These two must match the whole line, so another empty field on the same object is still
    // reported.
    for (const char* a : kAllowed)
        if (line == a) return true;
    const std::string barWithoutHandle = "/ProgressCanvas/ProgressSlider: Slider.handleRect is empty";
    // Only the end of the line is compared, because any park point may own such a bar. The size
    // test comes first: without it the unsigned subtraction would wrap round on a shorter line.
    if (line.size() > barWithoutHandle.size() &&
        line.compare(line.size() - barWithoutHandle.size(), barWithoutHandle.size(), barWithoutHandle) == 0)
        return true;
    // rfind with position 0 can match only at the start, so each of these is a prefix test. It is
    // case-sensitive, hence both spellings of the unloading containers.
    bool groundParkPoint = line.rfind("/ParkPoints/", 0) == 0 || line.rfind("/Containers/Unload", 0) == 0 ||
                           line.rfind("/Containers/unload", 0) == 0 ||
                           line.rfind("/Harbour/ShipGarageParkPoint", 0) == 0;
    // Being on the ground excuses an empty ReplaceCar only; any other empty field of the same park
    // point still counts.
    return groundParkPoint && line.find(": PointActivityController.ReplaceCar is empty") != std::string::npos;
}

TEST_F(GamePlaySceneTest, EveryReferenceResolvesButTheListedOnes) {
    std::vector<std::string> unexpected;
    // The lines are gathered first and reported together, so one run shows every unexpected
    // reference.
    for (const std::string& line : Validate(*scene_))
        if (!IntentionallyEmpty(line)) unexpected.push_back(line);
    EXPECT_TRUE(unexpected.empty()) << Joined(unexpected);
}

TEST_F(GamePlaySceneTest, EveryLevelHasAnEntryACountdownAndAGuidePerStage) {
    ASSERT_EQ(Gm("PointsArray").size(), static_cast<size_t>(kMode0Levels));
    ASSERT_EQ(Gm("PointsArrayMode2").size(), static_cast<size_t>(kMode1Levels));
    // GameTime is one array for both modes, so it has to reach the longer one, mode 0.
    ASSERT_GE(Gm("GameTime").size(), static_cast<size_t>(kMode0Levels));
    for (int mode : {0, 1}) {
        int levels = mode == 0 ? kMode0Levels : kMode1Levels;
        Json guides = Gm(mode == 0 ? "LevelsForArrows" : "LevelsForArrowsMode2");
        ExpectRefs(guides, levels, "guides");
        for (int n = 1; n <= levels; ++n) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " level " + std::to_string(n));
            LevelKind kind = LevelCatalogue::KindOf(mode, n);
            int entry = Entry(mode, n);
            // Mode 1 reads the same GameTime entries as mode 0, so changing one of the first ten
            // affects a level in each mode. The lower bound grows with the stages: a level with 6
            // cars needs at least 60 seconds.
            int seconds = Gm("GameTime")[n - 1].get<int>();
            // Set and finite (the autopilot's play-through shows each one leaves time to win).
            EXPECT_GE(seconds, 10 * entry);
            EXPECT_LE(seconds, 600);
            if (kind == LevelKind::Loading || kind == LevelKind::Unloading) {
                EXPECT_GE(entry, 1);
                EXPECT_LE(entry, 6);
            } else {
                // The remaining kinds have a single stage whatever the level number.
                EXPECT_EQ(entry, 1);  // one truck or the ship to park
            }
            EXPECT_GE(ChildCount(guides[n - 1]), entry) << "one guide child per stage";
        }
    }
}

// The car places, spots and park points each level kind indexes (by entry, by level, by truck).
TEST_F(GamePlaySceneTest, LoadingLevelsHaveTheirPlacesAndTransporterSpots) {
    struct Case {
        int mode, level;
        const char* container;
        // -1 means the spot follows from the number of cars; any other value is used as it stands.
        int spot;  // index into the dummy transporter spots
    };
    const Case cases[] = {
        {0, 1, "LoadLevel1Pos", -1},      {0, 4, "LoadLevel2Pos", -1},      {0, 7, "LoadLevel3Pos", -1},
        {0, 10, "LoadLevel4Pos", -1},     {0, 13, "LoadLevel5Pos", -1},     {0, 16, "LoadLevel6Pos", 5},
        {0, 19, "LoadLevel7Pos", 6},      {1, 1, "loadLevel1PosMode2", -1}, {1, 5, "loadLevel2PosMode2", -1},
        {1, 8, "loadLevel3PosMode2", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.container));
        int entry = Entry(c.mode, c.level);
        EXPECT_EQ(ChildCount(Gm(c.container)), entry) << "one place per car";
        Json spots = Gm(c.mode == 0 ? "DummyTruckLoadPos" : "dummyTruckLoadPosMode2");
        // A level with 3 cars uses spot 2. Level 19 has to name its spot 6, since entries stop at
        // 6 and entry - 1 therefore at 5.
        int spot = c.spot >= 0 ? c.spot : entry - 1;
        // The spot is an index, so spot + 1 references are needed: spot 6 takes seven.
        ExpectRefs(spots, spot + 1, "transporter spot");
        EXPECT_GE(Gm("LoadCarStartPositions").size(), static_cast<size_t>(entry));
    }
}

TEST_F(GamePlaySceneTest, UnloadingLevelsMatchTheirLoadingLevel) {
    struct Case {
        // In each row the unloading level comes two after its loading level, in both modes. Mode
        // 0's level 19 has no row, because its partner would be level 21, past the end.
        int mode, level, loadLevel;
        const char *unload, *load;
        int spot;
    };
    const Case cases[] = {
        {0, 3, 1, "UnloadLevel1Pos", "LoadLevel1Pos", 0},
        {0, 6, 4, "UnloadLevel2Pos", "LoadLevel2Pos", 1},
        {0, 9, 7, "UnloadLevel3Pos", "LoadLevel3Pos", 2},
        {0, 12, 10, "UnloadLevel4Pos", "LoadLevel4Pos", 3},
        {0, 15, 13, "UnloadLevel5Pos", "LoadLevel5Pos", 4},
        {0, 18, 16, "UnloadLevel6Pos", "LoadLevel6Pos", 5},
        {1, 3, 1, "unloadLevel1PosMode2", "loadLevel1PosMode2", 0},
        {1, 7, 5, "unloadLevel2PosMode2", "loadLevel2PosMode2", 1},
        {1, 10, 8, "unloadLevel3PosMode2", "loadLevel3PosMode2", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unload));
        int entry = Entry(c.mode, c.level);
        EXPECT_EQ(entry, Entry(c.mode, c.loadLevel)) << "the cycle unloads what it loaded";
        // Both levels must also draw on the same car set, or the cars taken off would not be those
        // put on.
        EXPECT_EQ(LevelCatalogue::UsesSecondCarSet(c.mode, c.level),
                  LevelCatalogue::UsesSecondCarSet(c.mode, c.loadLevel));
        EXPECT_EQ(ChildCount(Gm(c.load)), entry);
        // Spare unloading places are allowed, while the loading side must have exactly one place
        // per car.
        EXPECT_GE(ChildCount(Gm(c.unload)), entry);
        // Each place is a park point, hidden until its stage opens it.
        for (Transform* place : Target(Gm(c.unload))->Xform().Children()) {
            EXPECT_NE(place->Object().GetComponentByType("PointActivityController"), nullptr);
            EXPECT_FALSE(place->Object().ActiveSelf());
        }
        ExpectRefs(Gm(c.mode == 0 ? "DummyTruckUnloadPos" : "dummyTruckUnloadPosMode2"), c.spot + 1, "spot");
        // The pointer reads LoadCarStartPositions[Points] even after the last car.
        EXPECT_GE(Gm("LoadCarStartPositions").size(), static_cast<size_t>(entry + 1));
    }
}

TEST_F(GamePlaySceneTest, DrivingLevelsHaveATruckSpotADriverSpotAndAParkPoint) {
    // Seven is the number of driving levels in mode 0: 2, 5, 8, 11, 14, 17 and 20. Mode 1 has
    // three: 2, 6 and 9. A new driving level needs these counts raised.
    for (const char* f : {"TruckLevelStartPos", "DriverPositions", "TruckParkPoints"})
        ExpectRefs(Gm(f), 7, f);
    for (const char* f : {"truckLevelStarPosMode2", "driverPosMode2", "truckParkPointMode2"})
        ExpectRefs(Gm(f), 3, f);
    ExpectRefs(Field("/Pointer", "PointerHandler", "TruckDestinationPoint"), 7, "pointer destinations");
    ExpectRefs(Field("/Pointer", "PointerHandler", "DestinationPoint"), kTrucks,
               "pointer transporter targets");
    // This goes over the whole array, including entries beyond the seven checked above.
    for (const Json& p : Gm("TruckParkPoints")) EXPECT_FALSE(Target(p)->ActiveSelf()) << p.dump();
}

TEST_F(GamePlaySceneTest, EveryTruckHasItsTruckTransporterAndUnloadSpots) {
    ExpectRefs(Gm("trucks"), kTrucks, "trucks");
    ExpectRefs(Gm("DummyTruckObject"), kTrucks, "dummy transporters");
    ExpectRefs(Gm("dummyTruckController"), kTrucks, "dummy controllers");
    // The largest number of cars any unloading level of either mode hands over; each list below
    // must have a start point for that many.
    int maxUnload = 0;
    for (int mode : {0, 1})
        for (int n = 1; n <= (mode == 0 ? kMode0Levels : kMode1Levels); ++n)
            if (LevelCatalogue::IsUnloading(mode, n)) maxUnload = std::max(maxUnload, Entry(mode, n));
    // Five lists for the five trucks, the first without a number. Raising kTrucks does not extend
    // this list of names.
    for (const char* f : {"UnloadLevelStartPoints", "UnloadLevelStartPoints1", "UnloadLevelStartPoints2",
                          "UnloadLevelStartPoints3", "UnloadLevelStartPoints4"})
        ExpectRefs(Gm(f), maxUnload, f);
    for (int t = 0; t < kTrucks; ++t) {
        std::string dummy = "/Vehicles/DummyTruck" + std::to_string(t);
        SCOPED_TRACE(dummy);
        EXPECT_FALSE(At(dummy).ActiveSelf());
        // Six is the highest entry a loading or unloading level may have, so every transporter
        // must have a slot for each car, in both car sets.
        for (const char* f : {"DummyCars", "DummyCarsNew", "ParkPoints", "ParkPointsNew"})
            ExpectRefs(Field(dummy, "DummyTruckController", f), 6, f);
        ExpectRefs(Field(dummy, "DummyTruckController", "Planes"), 2, "Planes");
        // A transporter park point shows the carried car of its slot once its car is parked.
        for (const char* f : {"ParkPoints", "ParkPointsNew"})
            for (const Json& p : Field(dummy, "DummyTruckController", f))
                EXPECT_NE(Target(Field(p["path"], "PointActivityController", "ReplaceCar")), nullptr);
        EXPECT_EQ(At("/Vehicles/Truck" + std::to_string(t)).Tag(), "Player");
    }
}

TEST_F(GamePlaySceneTest, CarSetsHoldEveryCarTheirLevelsHandOver) {
    size_t needNew = 0, needOld = 0;
    for (int mode : {0, 1})
        for (int n = 1; n <= (mode == 0 ? kMode0Levels : kMode1Levels); ++n) {
            // Driving and ship levels hand over no cars, so their entries must not raise the
            // counts.
            if (!LevelCatalogue::IsLoading(mode, n) && !LevelCatalogue::IsUnloading(mode, n)) continue;
            // The reference picks which of the two maxima this level raises, so each set is
            // measured only by the levels that use it.
            size_t& need = LevelCatalogue::UsesSecondCarSet(mode, n) ? needNew : needOld;
            need = std::max(need, static_cast<size_t>(Entry(mode, n)));
        }
    Json cars = Field("/CarControlChanger", "CarControlChanger", "Cars");
    Json carsNew = Field("/CarControlChanger", "CarControlChanger", "CarsNew");
    ExpectRefs(cars, needOld, "Cars");
    ExpectRefs(carsNew, needNew, "CarsNew");
    // All cars of both sets are checked, even those beyond the number needed.
    for (const Json* set : {&cars, &carsNew})
        for (const Json& c : *set) {
            // The play-through tests find the vehicle to park by this tag and expect exactly one.
            EXPECT_EQ(Target(c)->Tag(), "Player");
            EXPECT_FALSE(Target(c)->ActiveSelf()) << "the stage update shows each car in turn";
        }
}

TEST_F(GamePlaySceneTest, TaggedObjectsTheLevelObjectsLookFor) {
    EXPECT_EQ(At("/Vehicles/RealShip").Tag(), "Player");
    EXPECT_EQ(At("/Driver").Tag(), "Character");
    EXPECT_GE(scene_->FindAllWithTag("TrashBag").size(), 4u);
    // Unlike the bags, each of these must be unique: a second object with the tag fails as surely
    // as none.
    for (const char* tag : {"Gate", "ShipDoorEnter", "ShipGarageEnter"})
        EXPECT_EQ(scene_->FindAllWithTag(tag).size(), 1u) << tag;
    // No vehicle is active before the level controller picks one.
    for (SceneObject* o : scene_->FindAllWithTag("Player")) EXPECT_FALSE(o->ActiveSelf()) << o->Path();
}

// Every command the level controller's buttons send is one it knows, and every command of its
// table is offered by some button.
TEST_F(GamePlaySceneTest, PanelButtonsSendTheControllersCommands) {
    // A hand-kept copy of the controller's command table; a command added there or removed has to
    // be changed here too.
    const std::set<std::string> known = {"pause",   "resume", "home", "restart", "next",
                                         "buttons", "wheel",  "tilt", "now",     "later"};
    std::set<std::string> bound;
    scene_->ForEachInHierarchy([&](SceneObject& o) {
        Component* b = o.GetComponentByType("Button");
        if (!b) return;
        for (const Json& call : GetFieldValue(*b, "onClick")) {
            // Buttons may also call other methods; those calls are passed over.
            if (call.value("method", "") != "BtnActions") continue;
            std::string cmd = call.value("arg", "");
            // Checked at each button so that the failure names the one with the unknown command. A
            // call without an argument reads as an empty command and fails here as well.
            EXPECT_TRUE(known.count(cmd)) << o.Path() << " sends \"" << cmd << "\"";
            bound.insert(cmd);
        }
    });
    // Equality covers the other direction: a known command that no button sends is missing from
    // bound.
    EXPECT_EQ(bound, known);
}

}  // namespace
}  // namespace ah::test
