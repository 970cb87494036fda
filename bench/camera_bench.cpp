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

#include "platform/vehicle/DrivingCamera.h"
#include "support/AllocationCounter.h"
#include "support/BenchGame.h"

namespace {

// Initialization --------------------------------------------------------------------------

struct Level : ah::bench::BenchGame {
    Level(int mode, int level) { PlayRolling(mode, level); }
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
