// The JSON loader as the engine's scene builder: foreground and background loads by name, and
// a failed load that leaves the running scene running.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "SceneTestSupport.h"

using namespace ah;
using namespace ah::test;

namespace {

// Loads small JSON scenes by name from a temporary assets folder and checks which scene is active
// afterwards and what was logged. The base fixture writes two loadable scenes and one with a
// reference that leads nowhere. The fixture derived from it runs its tests once per threading mode
// and ticks the engine until a background load reaches the state a test waits for. Engine and
// folder are new for each test, while the log is reached through static calls and so has to be
// cleared.
class SceneLoadingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();  // the checks below read this test's lines only
        RegisterSceneTestTypes();
        engine.SetAssetsDir(assets.Dir());
        assets.Scene(
            "Menu",
            R"({"scene": "Menu", "objects": [{"name": "M", "components": [{"type": "LoaderProbe"}]}]})");
        assets.Scene(
            "Level",
            R"({"scene": "Level", "objects": [{"name": "L", "components": [{"type": "LoaderProbe"}]}]})");
        assets.Scene(
            "Broken",
            R"({"objects": [{"name": "B", "components": [{"type": "LoaderProbe", "target": {"ref": "/Nowhere"}}]}]})");
    }
    // Declared before the engine and so destroyed after it: the folder is still there while the
    // engine shuts down.
    TempAssets assets;
    Engine engine;
};

TEST_F(SceneLoadingTest, ForegroundLoadByNameAwakesTheScene) {
    ASSERT_TRUE(engine.Scenes().LoadSceneNow("Menu"));
    Scene* s = engine.ActiveScene();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Name(), "Menu");
    EXPECT_TRUE(s->Find("/M")->GetComponent<LoaderProbe>()->awoken);
}

TEST_F(SceneLoadingTest, FailedLoadLogsAndLeavesTheRunningSceneRunning) {
    ASSERT_TRUE(engine.Scenes().LoadSceneNow("Menu"));
    LoaderProbe* menu = engine.ActiveScene()->Find("/M")->GetComponent<LoaderProbe>();
    engine.Scenes().LoadScene("Broken");
    engine.Tick(kFrame);
    ASSERT_TRUE(engine.ActiveScene());
    EXPECT_EQ(engine.ActiveScene()->Name(), "Menu");
    EXPECT_TRUE(menu->Started());
    EXPECT_TRUE(Log::Contains("Scene load error: scenes/Broken.json: /B: LoaderProbe.target: reference"));
    // A missing file takes another path than a bad reference: LoadSceneNow reports it by its
    // return value as well as in the log.
    EXPECT_FALSE(engine.Scenes().LoadSceneNow("NoSuchScene"));
    EXPECT_EQ(engine.ActiveScene()->Name(), "Menu");
    EXPECT_TRUE(Log::Contains("Scene load error: scenes/NoSuchScene.json: cannot open"));
    engine.Tick(kFrame);  // the frame goes on
}

// Both ways of sharing the work between frames keep the same progress contract. With the worker
// thread the frames run ahead of it, so each frame also yields a moment of real time.
class BackgroundLoadTest : public SceneLoadingTest, public ::testing::WithParamInterface<SceneLoadThreading> {
  protected:
    // Checks `done` before each frame, the first included, and gives up quietly after 5000 frames,
    // so callers must check the outcome themselves.
    void TickUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            engine.Tick(kFrame);
            if (GetParam() == SceneLoadThreading::Worker)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_P(BackgroundLoadTest, ProgressRisesAndStopsAtNineTenthsUntilActivationIsAllowed) {
    InstallSceneLoader(engine, GetParam());
    ASSERT_TRUE(engine.Scenes().LoadSceneNow("Menu"));
    auto load = engine.Scenes().LoadSceneAsync("Level");
    load->allowSceneActivation = false;
    float last = load->progress;
    bool rose = true;
    TickUntil([&] {
        // Once false, `rose` stays false: progress 0.5 then 0.4 fails for good, while 0.5 twice
        // passes, since a frame may find nothing new.
        rose = rose && load->progress >= last && engine.ActiveScene()->Name() == "Menu";
        last = load->progress;
        return load->progress >= 0.9f;
    });
    EXPECT_TRUE(rose);
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    // Further frames must not push a finished load past 0.9 or switch scenes while activation is
    // held back.
    for (int i = 0; i < 5; ++i) engine.Tick(kFrame);
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(engine.ActiveScene()->Name(), "Menu");
    load->allowSceneActivation = true;
    engine.Tick(kFrame);
    EXPECT_TRUE(load->isDone);
    EXPECT_FLOAT_EQ(load->progress, 1.f);
    EXPECT_EQ(engine.ActiveScene()->Name(), "Level");
    EXPECT_TRUE(engine.ActiveScene()->Find("/L")->GetComponent<LoaderProbe>()->awoken);
}

TEST_P(BackgroundLoadTest, FailedLoadIsFlaggedAndTheRunningSceneStays) {
    InstallSceneLoader(engine, GetParam());
    ASSERT_TRUE(engine.Scenes().LoadSceneNow("Menu"));
    auto load = engine.Scenes().LoadSceneAsync("Broken");
    TickUntil([&] { return load->failed; });
    EXPECT_TRUE(load->failed);
    // A failed load never counts as done, so code waiting on a load has to look at `failed` too.
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(engine.ActiveScene()->Name(), "Menu");
    EXPECT_TRUE(Log::Contains("Scene load error: scenes/Broken.json: /B: LoaderProbe.target"));
}

INSTANTIATE_TEST_SUITE_P(Threading, BackgroundLoadTest,
                         ::testing::Values(SceneLoadThreading::SameFrame, SceneLoadThreading::Worker),
                         [](const auto& info) {
                             // Names the runs by mode instead of by index; gtest needs these names
                             // to be unique.
                             return info.param == SceneLoadThreading::Worker ? "Worker" : "SameFrame";
                         });

// No loader is installed here, so this holds the engine's default one to an exact schedule: below
// 0.9 after one tick, at 0.9 after the second.
TEST_F(SceneLoadingTest, SameFrameBackgroundLoadIsReadyOnTheSameFrameEveryRun) {
    ASSERT_TRUE(engine.Scenes().LoadSceneNow("Menu"));
    auto load = engine.Scenes().LoadSceneAsync("Level");
    load->allowSceneActivation = false;
    engine.Tick(kFrame);
    EXPECT_LT(load->progress, 0.9f);
    engine.Tick(kFrame);
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
}

}  // namespace
