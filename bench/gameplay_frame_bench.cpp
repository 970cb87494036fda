// Frame cost of the real "GamePlay" scene next to the cost of Bullet stepping the same world.
// Each case loads a level through the harness as a player would (stored mode and level, the
// objective confirmed), holds the throttle of the player's vehicle, and then times, in one run:
//   frame:  engine.Tick(1/60) - hooks, our physics sync and trigger events, Bullet's step
//   bullet: btDiscreteDynamicsWorld::stepSimulation on the very same world, nothing else
// Goal: frame / bullet at most 1.5 (the "ratio" counter), 0 allocations per frame.
// With AH_ALLOC_SITES=1 in the environment it also prints the call stacks that allocated inside
// the timed frames, most frequent first (addr2line turns the addresses into lines).
#include <benchmark/benchmark.h>

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <chrono>
#include <cstdlib>

#include "gameplay/GameManager.h"
#include "level/TimerController.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/AllocationCounter.h"
#include "support/BenchGame.h"

namespace {

// Initialization --------------------------------------------------------------------------

struct Level : ah::bench::BenchGame {
    Level(int mode, int level) { PlayRolling(mode, level); }
    btDiscreteDynamicsWorld& Bullet() { return *ah::WorldOf(*engine.ActiveScene()).GetImpl().world; }
};

// Update ----------------------------------------------------------------------------------

void BM_GamePlayFrame(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    using Clock = std::chrono::steady_clock;
    Clock::duration frameTime{}, bulletTime{};
    long frames = 0, allocations = 0;
    ah::PhysicsWorld& physics = ah::WorldOf(*level.engine.ActiveScene());
    btDiscreteDynamicsWorld& bullet = level.Bullet();
    const bool sites = std::getenv("AH_ALLOC_SITES") != nullptr;
    for (auto _ : state) {
        long before = ah::bench::Allocations();
        int64_t steps = physics.StepCount();
        ah::bench::TraceSites(sites);
        auto t0 = Clock::now();
        level.engine.Tick(1.f / 60);
        auto t1 = Clock::now();
        ah::bench::TraceSites(false);
        allocations += ah::bench::Allocations() - before;
        // A 1/60 s frame holds 0 or 1 fixed steps of 0.02 s: step Bullet as often, on its own.
        for (int64_t k = physics.StepCount() - steps; k > 0; --k) bullet.stepSimulation(0.02f, 0, 0.02f);
        auto t2 = Clock::now();
        frameTime += t1 - t0;
        bulletTime += t2 - t1;
        ++frames;
    }
    double frameUs =
        std::chrono::duration<double, std::micro>(frameTime).count() / static_cast<double>(frames);
    double bulletUs =
        std::chrono::duration<double, std::micro>(bulletTime).count() / static_cast<double>(frames);
    if (sites) ah::bench::PrintSites(frames);
    // Frames of a finished level would measure the end panel, not the game.
    ah::TimerController* timer = ah::TimerController::instance.Get();
    ah::GameManager* gm = level.engine.ActiveScene()->FindObjectOfType<ah::GameManager>();
    if (!timer || timer->time <= 0 || !gm || gm->IsEntered || gm->IsCompleted)
        state.SkipWithError("the level ended inside the timed frames");
    state.counters["frame_us"] = frameUs;
    state.counters["bullet_us"] = bulletUs;
    state.counters["ratio"] = bulletUs > 0 ? frameUs / bulletUs : 0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["bodies"] = ah::WorldOf(*level.engine.ActiveScene()).BodyCount();
    state.counters["colliders"] = ah::WorldOf(*level.engine.ActiveScene()).ColliderCount();
}
// Mode 0 level 1: a car driven in the loading yard; mode 1 level 2: the truck at the harbour. 1,500
// frames (25 s of play) each, inside the countdowns (30 s and 135 s): the level runs throughout.
BENCHMARK(BM_GamePlayFrame)->Args({0, 1})->Args({1, 2})->Iterations(1500)->Unit(benchmark::kMicrosecond);

}  // namespace
