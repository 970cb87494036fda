// The "MainMenu" scene: its load, one frame of the running menu, and the longest frame while the
// loading screen builds a scene in the background (the menu must stay responsive meanwhile).
// Goals, release build: load at most 30 ms; a menu frame at most 1 ms; no frame of the loading
// screen above 16 ms (one frame at 60 frames per second).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "AllTypes.h"
#include "core/ProcessFlags.h"
#include "frontend/LoadingController.h"
#include "platform/Platform.h"
#include "platform/engine/Core.h"
#include "platform/engine/MemoryStore.h"
#include "platform/engine/SceneLoader.h"

using namespace ah;

namespace {

// Initialization --------------------------------------------------------------------------

const char* kAssets = AH_SOURCE_DIR "/assets";
constexpr float kFrame = 1.f / 60;

struct Menu {
    Menu() {
        Log::SetEcho(false);
        RegisterAllTypes();
        engine.SetStore(&store);
        engine.SetAssetsDir(kAssets);
        ProcessFlags::returnMM = true;  // the parked menu view, no intro
        if (!engine.Scenes().LoadSceneNow("MainMenu")) throw std::runtime_error("MainMenu did not load");
        for (int i = 0; i < 240; ++i) engine.Tick(kFrame);  // past the splash
    }
    MemoryStore store;
    Engine engine;
    Platform platform{engine};
};

// Update ----------------------------------------------------------------------------------

void BM_LoadMainMenu(benchmark::State& state) {
    Log::SetEcho(false);
    RegisterAllTypes();
    for (auto _ : state) {
        SceneLoadResult r = LoadSceneFile(kAssets, "MainMenu");
        if (!r.Ok()) state.SkipWithError("MainMenu did not load");
        benchmark::DoNotOptimize(r.scene.get());
    }
}
BENCHMARK(BM_LoadMainMenu)->Unit(benchmark::kMillisecond);

void BM_MenuFrame(benchmark::State& state) {
    Menu menu;
    for (auto _ : state) menu.engine.Tick(kFrame);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

// The loading screen builds the menu scene itself in the background ("GamePlay" belongs to
// another part of the game); reported: the longest single frame until the scene is ready.
void BM_LoadingScreenLongestFrame(benchmark::State& state) {
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Menu menu;
        state.ResumeTiming();
        LoadingController::instance->LoadLevel("MainMenu");
        auto& load = *LoadingController::instance->Operation();
        for (int i = 0; i < 600 && load.progress < 0.9f && !load.failed; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            menu.engine.Tick(kFrame);
            longest = std::max(
                longest,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        if (load.failed) state.SkipWithError("the background load failed");
    }
    state.counters["longest_frame_ms"] = longest;
}
BENCHMARK(BM_LoadingScreenLongestFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
