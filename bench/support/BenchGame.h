// The game as the benchmarks drive it: every type registered, an in-memory store, the platform's
// modules and a harness, with levels started the way a player starts them.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "AllTypes.h"
#include "gameplay/KitAdditions.h"
#include "platform/Platform.h"
#include "platform/engine/Core.h"
#include "platform/engine/MemoryStore.h"
#include "platform/sim/Harness.h"

namespace ah::bench {

struct BenchGame {
    MemoryStore store;
    Engine engine;
    std::unique_ptr<Platform> platform;
    std::unique_ptr<Harness> harness;

    BenchGame() {
        RegisterAllTypes();
        Log::SetEcho(false);
        engine.SetStore(&store);
        engine.SetAssetsDir(AH_SOURCE_DIR "/assets");
        platform = std::make_unique<Platform>(engine);
        harness = std::make_unique<Harness>(engine);
    }
    ~BenchGame() {
        Time::SetTimeScale(1);
        RemoveKitAdditions();
    }
    /// A command that must succeed: a benchmark on a broken set-up measures nothing.
    void Do(const Json& c) {
        Json r = harness->Execute(c);
        if (!r.value("ok", false)) throw std::runtime_error(c.dump() + " -> " + r.dump());
    }
    bool Active(const std::string& path) {
        SceneObject* o = engine.ActiveScene()->Find(path);
        return o && o->ActiveInHierarchy();
    }
    /// The level chosen in the stored settings, as the level selection does, and the scene loaded.
    void Load(int mode, int level) {
        Do({{"cmd", "pref"}, {"key", "ModeNo"}, {"value", mode}});
        Do({{"cmd", "pref"}, {"key", "LevelNo" + std::to_string(mode)}, {"value", level}});
        Do({{"cmd", "load"}, {"scene", "GamePlay"}});
    }
    /// Load, confirm the objective and the controls, hold the throttle and roll past every Start.
    void PlayRolling(int mode, int level) {
        Load(mode, level);
        const std::string ok = "/Canvas/ObjPanel/Box/OKButton";
        for (int i = 0; i < 240 && !Active(ok); ++i) Do({{"cmd", "frames"}, {"n", 1}});
        Do({{"cmd", "click"}, {"path", ok}});
        Do({{"cmd", "click"}, {"path", "/Canvas/HowToPlayPanel/Buttons"}});
        Do({{"cmd", "input"}, {"vehicle", {{"throttle", 0.6}, {"steer", 0.2}}}});
        Do({{"cmd", "frames"}, {"n", 120}});
    }
};

}  // namespace ah::bench
