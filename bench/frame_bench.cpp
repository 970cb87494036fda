// Frame cost of the engine loop: 10,000 active components, each with an Update.
// Goal: at most 0.5 ms per frame, no allocation per frame in steady state.
#include <benchmark/benchmark.h>

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <cstdlib>

#include "platform/engine/Core.h"
#include "support/AllocationCounter.h"

namespace {

struct Spinner : ah::Component {
    float angle = 0;
    void Update() override { angle += 90.f * ah::Time::deltaTime(); }
};

void BM_Frame10kUpdates(benchmark::State& state) {
    ah::Log::SetEcho(false);
    ah::Engine engine;
    auto scene = std::make_unique<ah::Scene>("Bench");
    for (int i = 0; i < 100; ++i) {
        auto& parent = scene->CreateObject("Group" + std::to_string(i));
        for (int j = 0; j < 100; ++j) scene->CreateObject("Item", &parent.Xform()).AddComponent<Spinner>();
    }
    engine.ActivateScene(std::move(scene));
    for (int i = 0; i < 10; ++i) engine.Tick(1.f / 60);  // past Start, into steady state
    long before = ah::bench::Allocations();
    long frames = 0;
    for (auto _ : state) {
        engine.Tick(1.f / 60);
        ++frames;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(ah::bench::Allocations() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_Frame10kUpdates)->Unit(benchmark::kMicrosecond);

}  // namespace
