// The shipped scenes behind the harness, as the game runs them without a display: every type
// registered, an in-memory store, the platform's modules and a harness to send commands to. The
// fixtures that play levels or tap through menus build on it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "AllTypes.h"
#include "gameplay/KitAdditions.h"
#include "platform/Platform.h"
#include "platform/engine/Core.h"
#include "platform/engine/MemoryStore.h"
#include "platform/sim/Harness.h"

namespace ah::test {

class HarnessRig : public ::testing::Test {
  protected:
    /// `seed` fixes what the game draws at random (traffic, rewards), so a run repeats.
    explicit HarnessRig(std::uint64_t seed = 7) : seed_(seed) {}

    void SetUp() override {
        RegisterAllTypes();
        Log::SetEcho(false);
        Log::Clear();
        Random::Seed(seed_);
        Time::Reset();
        engine.SetStore(&store);
        engine.SetAssetsDir(AH_SOURCE_DIR "/assets");
        platform = std::make_unique<Platform>(engine);
        harness = std::make_unique<Harness>(engine);
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        RemoveKitAdditions();  // the level controller installs them for the process
    }

    /// A command that must succeed.
    Json Do(const Json& command) {
        Json reply = harness->Execute(command);
        EXPECT_TRUE(reply.value("ok", false)) << command.dump() << " -> " << reply.dump();
        return reply;
    }
    void Frames(int n) { Do({{"cmd", "frames"}, {"n", n}}); }
    SceneObject* Find(const std::string& path) {
        return engine.ActiveScene() ? engine.ActiveScene()->Find(path) : nullptr;
    }
    bool Active(const std::string& path) {
        SceneObject* o = Find(path);
        return o && o->ActiveInHierarchy();
    }
    /// Taps a control as a player does; false when nothing tappable is there.
    bool Click(const std::string& path) {
        return Do({{"cmd", "click"}, {"path", path}}).value("clicked", false);
    }
    /// Chooses a level in the stored settings, as the level selection does, and loads the game.
    void StartLevel(int mode, int level) {
        Do({{"cmd", "pref"}, {"key", "ModeNo"}, {"value", mode}});
        Do({{"cmd", "pref"}, {"key", "LevelNo" + std::to_string(mode)}, {"value", level}});
        Do({{"cmd", "load"}, {"scene", "GamePlay"}});
    }

    MemoryStore store;
    Engine engine;
    std::unique_ptr<Platform> platform;
    std::unique_ptr<Harness> harness;

  private:
    std::uint64_t seed_;
};

}  // namespace ah::test
