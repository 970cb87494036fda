// The autopilot plays the shipped levels through the player's own inputs: every level of both
// modes in one run from a fresh store, one level through the harness command, and a level started
// from a spot it has to get itself out of. Real physics, no display.
#include <gtest/gtest.h>

#include <queue>
#include <set>
#include <string>

#include "HarnessRig.h"
#include "platform/sim/Autopilot.h"
#include "platform/sim/PlayAll.h"

namespace ah::test {
namespace {

class AutopilotPlayTest : public HarnessRig {
  protected:
    AutopilotPlayTest() : HarnessRig(0) {}
    void TearDown() override {
        harness->Execute({{"cmd", "autopilot"}, {"on", false}});
        HarnessRig::TearDown();
    }
    int Pref(const std::string& key) {
        Json v = Do({{"cmd", "pref"}, {"key", key}})["value"];
        return v.is_number() ? v.get<int>() : -1;
    }
};

// Under the address sanitizer the play-through is ten times slower: there it plays the first
// three levels of each mode (loading, driving, unloading), the full 30 run in the other builds.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kLevelsPerMode = 3;
#else
constexpr int kLevelsPerMode = 0;  // all
#endif

// The proof that every level can be driven: all 30 won in order, each inside its countdown, the
// unlocks and the cash exactly what the completions and the bags on the way pay.
TEST_F(AutopilotPlayTest, PlaysEveryLevelOfBothModesFromAFreshStore) {
    sim::PlayAllReport report = sim::PlayAll(*harness, nullptr, kLevelsPerMode);
    const int played = kLevelsPerMode ? 2 * kLevelsPerMode : 30;
    ASSERT_EQ(static_cast<int>(report.levels.size()), played);
    int bags = 0;
    for (const sim::LevelResult& r : report.levels) {
        EXPECT_TRUE(r.won) << sim::FormatLevel(r);
        EXPECT_GT(r.countdown, 0) << sim::FormatLevel(r);
        bags += r.bags;
    }
    EXPECT_EQ(Pref("LevelCompleted"), kLevelsPerMode ? kLevelsPerMode + 1 : 21);
    EXPECT_EQ(Pref("LevelCompleted1"), kLevelsPerMode ? kLevelsPerMode + 1 : 11);
    EXPECT_EQ(Pref("TotalCash"), 200 + 500 * played + 10 * bags);
    const Json log = Do({{"cmd", "log"}});
    for (const Json& line : log["lines"])
        EXPECT_NE(line.value("level", ""), "error") << line.value("text", "");
}

// Switched on by the harness command, it answers the panels itself and goes on with "next".
TEST_F(AutopilotPlayTest, TheHarnessCommandPlaysALevelAndGoesOn) {
    StartLevel(0, 1);
    Json on = Do({{"cmd", "autopilot"}, {"on", true}});
    EXPECT_EQ(on["on"], true);
    for (int i = 0; i < 120 && Pref("LevelNo0") == 1; ++i) Do({{"cmd", "run"}, {"seconds", 1}});
    EXPECT_EQ(Pref("LevelNo0"), 2) << "never went on to level 2";
    EXPECT_EQ(Pref("LevelCompleted"), 2);
    Do({{"cmd", "run"}, {"seconds", 2}});
    EXPECT_FALSE(Active("/Canvas/GameCompletePanel"));
    EXPECT_NE(Do({{"cmd", "autopilot"}})["phase"], "won") << "level 2 is not under way";
    Json off = Do({{"cmd", "autopilot"}, {"on", false}});
    EXPECT_EQ(off["on"], false);
    Json held = Do({{"cmd", "input"}});
    EXPECT_EQ(held["vehicle"]["throttle"], 0) << "switched off, it let go of the pedals";
    EXPECT_FALSE(harness->Execute({{"cmd", "autopilot"}, {"on", "yes"}}).value("ok", true));
}

// The menu's attract loop walks the front end by its buttons: garage, a mode, its highest unlocked
// level, the loading screen; after the level it goes home and starts the other mode.
TEST_F(AutopilotPlayTest, TheAttractLoopGoesThroughTheMenuIntoEachMode) {
    Do({{"cmd", "load"}, {"scene", "MainMenu"}});
    Do({{"cmd", "autopilot"}, {"on", true}, {"attract", true}});
    std::set<std::string> seen;  // mode and scene pairs
    for (int i = 0; i < 240 && !seen.count("1 GamePlay"); ++i) {
        Do({{"cmd", "run"}, {"seconds", 1}});
        seen.insert(std::to_string(Pref("ModeNo")) + " " + engine.ActiveScene()->Name());
    }
    EXPECT_TRUE(seen.count("0 GamePlay")) << "no truck-mode level was started";
    EXPECT_TRUE(seen.count("1 GamePlay")) << "the harbour mode was never started";
    EXPECT_EQ(Pref("LevelCompleted"), 2) << "the truck-mode level was not won on the way";
}

// Started nose against a building and facing away from its goal, the truck backs out, turns and
// still parks in time.
TEST_F(AutopilotPlayTest, RecoversFromAWallAndStillWins) {
    StartLevel(0, 2);
    sim::Autopilot& pilot = harness->GetAutopilot();
    pilot.GetOptions().goOn = false;
    Do({{"cmd", "autopilot"}, {"on", true}});
    // Let the driver board first, then put the truck nose to the city's south wall.
    bool walked = false;  // the truck is driven briefly while the objective still types itself out
    for (int i = 0; i < 120 && !(walked && !Active("/Driver") && pilot.Phase() == "drive"); ++i) {
        Do({{"cmd", "run"}, {"seconds", 0.5}});
        walked = walked || Active("/Driver");
    }
    ASSERT_EQ(pilot.Phase(), "drive");
    Json players = Do({{"cmd", "find"}, {"tag", "Player"}})["paths"];
    ASSERT_EQ(players.size(), 1u);
    Do({{"cmd", "teleport"},
        {"path", players[0]},
        {"position", {-200, 0.5, -391}},
        {"rotation", {0, 180, 0}}});
    std::set<std::string> phases;
    for (int i = 0; i < 1200 && pilot.LastOutcome() == sim::Autopilot::Outcome::None; ++i) {
        Do({{"cmd", "run"}, {"seconds", 0.25}});
        phases.insert(pilot.Phase());
    }
    EXPECT_EQ(pilot.LastOutcome(), sim::Autopilot::Outcome::Won) << pilot.Status().dump();
    EXPECT_TRUE(phases.count("reverse") || phases.count("turn")) << "it never had to back out";
}

// The road graph the world generator writes: every link names real nodes and every node can be
// reached from every other, so a route exists between any two places on it.
TEST_F(AutopilotPlayTest, TheRoadGraphIsOneConnectedNetwork) {
    StartLevel(0, 2);
    Json nodes = Do({{"cmd", "get"}, {"type", "RoadGraph"}, {"field", "Nodes"}})["value"];
    Json links = Do({{"cmd", "get"}, {"type", "RoadGraph"}, {"field", "Links"}})["value"];
    ASSERT_GT(nodes.size(), 2u);
    ASSERT_EQ(links.size() % 2, 0u);
    std::vector<std::vector<int>> next(nodes.size());
    for (size_t i = 0; i < links.size(); i += 2) {
        int a = links[i], b = links[i + 1];
        ASSERT_TRUE(a >= 0 && b >= 0 && a < int(nodes.size()) && b < int(nodes.size())) << a << "-" << b;
        next[a].push_back(b);
        next[b].push_back(a);
    }
    std::vector<bool> seen(nodes.size());
    std::queue<int> open;
    open.push(0);
    seen[0] = true;
    while (!open.empty()) {
        int i = open.front();
        open.pop();
        for (int j : next[i])
            if (!seen[j]) seen[j] = true, open.push(j);
    }
    for (size_t i = 0; i < nodes.size(); ++i) EXPECT_TRUE(seen[i]) << "node " << i << " " << nodes[i].dump();
}

}  // namespace
}  // namespace ah::test
