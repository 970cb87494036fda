// The driving camera's share of a frame in the real "GamePlay" scene: one chase-view placement
// (the vehicle measured twice a second, the sphere casts that pick a clear line and pull the view
// in). Each case loads a level through the harness as a player would, holds the throttle, and then
// times the camera's LateUpdate on its own, once per frame, between ordinary frames.
//   0/16: a car in the loading yard beside a transporter; 0/17: the loaded truck in the city
//   (measured on foot: the camera still follows the truck); 1/4: the ship at sea.
// Goal: at most 30 us per placement and 0 allocations (counters camera_us, allocs_per_frame).
#include <benchmark/benchmark.h>

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <chrono>

#include "AllTypes.h"
#include "gameplay/KitAdditions.h"
#include "platform/Platform.h"
#include "platform/engine/Core.h"
#include "platform/engine/MemoryStore.h"
#include "platform/sim/Harness.h"
#include "platform/vehicle/DrivingCamera.h"
#include "support/AllocationCounter.h"

namespace {

// Initialization --------------------------------------------------------------------------

struct Level {
    ah::MemoryStore store;
    ah::Engine engine;
    std::unique_ptr<ah::Platform> platform;
    std::unique_ptr<ah::Harness> harness;

    Level(int mode, int level) {
        ah::RegisterAllTypes();
        ah::Log::SetEcho(false);
        engine.SetStore(&store);
        engine.SetAssetsDir(AH_SOURCE_DIR "/assets");
        platform = std::make_unique<ah::Platform>(engine);
        harness = std::make_unique<ah::Harness>(engine);
        Do({{"cmd", "pref"}, {"key", "ModeNo"}, {"value", mode}});
        Do({{"cmd", "pref"}, {"key", "LevelNo" + std::to_string(mode)}, {"value", level}});
        Do({{"cmd", "load"}, {"scene", "GamePlay"}});
        const std::string ok = "/Canvas/ObjPanel/Box/OKButton";
        for (int i = 0; i < 240 && !Active(ok); ++i) Do({{"cmd", "frames"}, {"n", 1}});
        Do({{"cmd", "click"}, {"path", ok}});
        Do({{"cmd", "click"}, {"path", "/Canvas/HowToPlayPanel/Buttons"}});
        Do({{"cmd", "input"}, {"vehicle", {{"throttle", 0.6}, {"steer", 0.2}}}});
        Do({{"cmd", "frames"}, {"n", 120}});  // rolling, past every Start
    }
    ~Level() {
        ah::Time::SetTimeScale(1);
        ah::RemoveKitAdditions();
    }
    void Do(const ah::Json& c) {
        ah::Json r = harness->Execute(c);
        if (!r.value("ok", false)) throw std::runtime_error(c.dump() + " -> " + r.dump());
    }
    bool Active(const std::string& path) {
        ah::SceneObject* o = engine.ActiveScene()->Find(path);
        return o && o->ActiveInHierarchy();
    }
};

// Update ----------------------------------------------------------------------------------

void BM_ChasePlacement(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    ah::DrivingCamera* camera = ah::DrivingCamera::instance.Get();
    if (!camera) {
        state.SkipWithError("the level has no driving camera");
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration cameraTime{};
    long frames = 0, allocations = 0;
    for (auto _ : state) {
        level.engine.Tick(1.f / 60);
        long before = ah::bench::Allocations();
        auto t0 = Clock::now();
        camera->LateUpdate();
        auto t1 = Clock::now();
        allocations += ah::bench::Allocations() - before;
        cameraTime += t1 - t0;
        ++frames;
    }
    state.counters["camera_us"] =
        std::chrono::duration<double, std::micro>(cameraTime).count() / static_cast<double>(frames);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_ChasePlacement)
    ->Args({0, 16})
    ->Args({0, 17})
    ->Args({1, 4})
    ->Iterations(1500)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
