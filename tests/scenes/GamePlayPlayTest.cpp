// Plays levels of the shipped "GamePlay" scene through the harness, as a player would reach each
// goal: choose the level in the stored settings, load the scene, confirm the objective and the
// controls, then for every stage put the player's vehicle into the open park point and let the
// bar fill. Real physics (the park points fill from trigger events), no display.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "HarnessRig.h"

namespace ah::test {
namespace {

class GamePlayPlayTest : public HarnessRig {
  protected:
    /// The objective types itself out and stops the game; OK, then the on-screen buttons.
    void ConfirmObjective() {
        const std::string ok = "/Canvas/ObjPanel/Box/OKButton";
        for (int i = 0; i < 240 && !Active(ok); ++i) Frames(1);
        ASSERT_TRUE(Active(ok)) << "the objective never offered OK";
        EXPECT_EQ(Time::timeScale(), 0.f);
        Do({{"cmd", "click"}, {"path", ok}});
        ASSERT_TRUE(Active("/Canvas/HowToPlayPanel"));
        Do({{"cmd", "click"}, {"path", "/Canvas/HowToPlayPanel/Buttons"}});
        EXPECT_FALSE(Active("/Canvas/HowToPlayPanel"));
        EXPECT_EQ(Time::timeScale(), 1.f);
    }
    /// The park point of the current stage: the one active and not yet used.
    SceneObject* OpenParkPoint() {
        SceneObject* found = nullptr;
        engine.ActiveScene()->ForEachInHierarchy([&](SceneObject& o) {
            Component* p = o.GetComponentByType("PointActivityController");
            if (!found && p && o.ActiveInHierarchy() && !GetFieldValue(*p, "IsEnter").get<bool>()) found = &o;
        });
        return found;
    }
    /// Drive (teleport) the player's vehicle into the open park point and hold it there until the
    /// park point reports.
    void ParkCurrentStage(int stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        SceneObject* park = OpenParkPoint();
        ASSERT_NE(park, nullptr) << "no park point is open";
        Json players = Do({{"cmd", "find"}, {"tag", "Player"}})["paths"];
        ASSERT_EQ(players.size(), 1u) << "exactly one vehicle is the player's: " << players.dump();
        Vec3 at = park->Xform().Position() + Vec3(0, 0.3f, 0);
        Vec3 turn = park->Xform().EulerAngles();
        Do({{"cmd", "teleport"},
            {"path", players[0]},
            {"position", {at.x, at.y, at.z}},
            {"rotation", {turn.x, turn.y, turn.z}}});
        Ref<SceneObject> watched(park);
        for (int i = 0; i < 40 && watched && watched->ActiveSelf(); ++i) Frames(15);
        ASSERT_TRUE(watched);
        EXPECT_FALSE(watched->ActiveSelf()) << park->Path() << " never reported the parked vehicle";
    }
    int Pref(const std::string& key) {
        Json v = Do({{"cmd", "pref"}, {"key", key}})["value"];
        return v.is_number() ? v.get<int>() : -1;
    }
};

struct PlayCase {
    int mode, level;
    const char* kind;
};

void PrintTo(const PlayCase& c, std::ostream* os) {
    *os << "mode " << c.mode << " level " << c.level << " (" << c.kind << ")";
}

class GamePlayLevelTest : public GamePlayPlayTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(GamePlayLevelTest, ParkingEveryStageCompletesTheLevelAndPays) {
    const PlayCase& c = GetParam();
    StartLevel(c.mode, c.level);
    ConfirmObjective();
    int stages = 0;
    while (!Active("/Canvas/GameCompletePanel") && stages < 8 && !HasFatalFailure())
        ParkCurrentStage(++stages);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Active("/Canvas/GameCompletePanel"));
    EXPECT_EQ(stages,
              GetFieldValue(*engine.ActiveScene()->Find("/GameManager")->GetComponentByType("GameManager"),
                            c.mode == 0 ? "PointsArray" : "PointsArrayMode2")[c.level - 1]
                  .get<int>());
    EXPECT_FALSE(Active("/Canvas/TimeUpPanel"));
    EXPECT_FALSE(Active("/Canvas/GameOverPanel"));
    EXPECT_EQ(Pref("TotalCash"), 200 + 500);
    EXPECT_EQ(Time::timeScale(), 0.f);
    // No step of the level stopped on a scene fault on the way.
    const Json log = Do({{"cmd", "log"}});  // kept: a range-for over a temporary's member dangles
    for (const Json& line : log["lines"])
        EXPECT_NE(line.value("level", ""), "error") << line.value("text", "");
}

// Every level of both modes: each one's data (entry, places, spots, guides, park points) has to
// carry it from the start to the completion panel.
std::vector<PlayCase> AllLevels() {
    std::vector<PlayCase> cases;
    for (int n = 1; n <= 20; ++n)
        cases.push_back({0, n, n % 3 == 1 ? "loading" : n % 3 == 2 ? "driving" : "unloading"});
    const char* mode1[] = {"loading", "driving",   "unloading", "ship",    "loading",
                           "driving", "unloading", "loading",   "driving", "unloading"};
    for (int n = 1; n <= 10; ++n) cases.push_back({1, n, mode1[n - 1]});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Levels, GamePlayLevelTest, ::testing::ValuesIn(AllLevels()), [](const auto& info) {
    return "Mode" + std::to_string(info.param.mode) + "Level" + std::to_string(info.param.level) + "_" +
           info.param.kind;
});

// The harbour route: the truck opens the gate and the ship's doors by driving into their volumes,
// and a bag it drives through pays its 10 once (only the truck's own collider collects it).
TEST_F(GamePlayPlayTest, HarbourGateDoorsAndBagsAnswerTheTruck) {
    StartLevel(1, 2);
    ConfirmObjective();
    auto put = [&](const std::string& path) {
        Vec3 at = engine.ActiveScene()->Find(path)->Xform().Position();
        Do({{"cmd", "teleport"},
            {"path", "/Vehicles/Truck0"},
            {"position", {at.x, 0.3f, at.z}},
            {"rotation", {0, 90, 0}}});
        Frames(10);
    };
    auto param = [&](const std::string& path, const std::string& name) {
        return Do({{"cmd", "get"}, {"path", path}, {"component", "Animator"}, {"field", name}})["value"];
    };
    put("/Harbour/Gate/GateVolume");
    EXPECT_EQ(param("/Harbour/Gate", "gate_open"), true);
    put("/Harbour/CashBags/Bag0");
    EXPECT_FALSE(Active("/Harbour/CashBags/Bag0"));
    EXPECT_EQ(Pref("TotalCash"), 210);
    EXPECT_EQ(param("/Harbour/Gate", "gate_open"), false) << "left the gate behind";
    put("/Harbour/EntryDoorVolume");
    EXPECT_EQ(param("/Harbour/EntryDoor", "door_open"), true);
    put("/Harbour/GarageDoorVolume");
    EXPECT_EQ(param("/Harbour/GarageDoor", "door_open"), true);
    EXPECT_EQ(param("/Harbour/EntryDoor", "door_open"), false);
}

// A car that goes off the quay fails the level; the ship sails on the same water.
TEST_F(GamePlayPlayTest, TheSeaFailsACarButNotTheShip) {
    StartLevel(0, 1);
    ConfirmObjective();
    Json players = Do({{"cmd", "find"}, {"tag", "Player"}})["paths"];
    ASSERT_EQ(players.size(), 1u);
    Do({{"cmd", "teleport"}, {"path", players[0]}, {"position", {700, -4, 0}}});
    Do({{"cmd", "run"}, {"seconds", 2}});
    EXPECT_TRUE(Active("/Canvas/GameOverPanel"));
    EXPECT_EQ(Time::timeScale(), 0.f);

    StartLevel(1, 4);
    ConfirmObjective();
    Do({{"cmd", "run"}, {"seconds", 3}});
    EXPECT_FALSE(Active("/Canvas/GameOverPanel"));
    EXPECT_TRUE(Active("/Vehicles/RealShip"));
}

// A damaged store can hold any level: the scene still loads and runs, and the harness keeps
// answering; levels past the end are capped to the last one and played.
TEST_F(GamePlayPlayTest, StoredLevelsOutOfRangeLoadAndRun) {
    struct Case {
        int mode, stored, playedAs;  // playedAs -1: no level of the catalogue
    };
    const Case cases[] = {{0, 0, -1}, {0, 99, 20}, {1, 0, -1}, {1, 99, 10}, {0, -3, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " stored " + std::to_string(c.stored));
        StartLevel(c.mode, c.stored);
        Do({{"cmd", "run"}, {"seconds", 3}});
        ASSERT_NE(engine.ActiveScene(), nullptr);
        EXPECT_EQ(engine.ActiveScene()->Name(), "GamePlay");
        if (c.playedAs > 0) {
            EXPECT_EQ(Pref("LevelNo" + std::to_string(c.mode)), c.playedAs);
        }
        Json pause = Do({{"cmd", "click"}, {"path", "/Canvas/PauseBtn"}});
        EXPECT_TRUE(pause.value("clicked", false));
        EXPECT_TRUE(Active("/Canvas/PausePanel"));
        Time::SetTimeScale(1);
    }
}

}  // namespace
}  // namespace ah::test
