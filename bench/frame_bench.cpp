// Frame cost of the engine loop: 10,000 active components, each with an Update.
// Goal: at most 0.5 ms per frame, no allocation per frame in steady state.
#include <benchmark/benchmark.h>

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/engine/Core.h"

namespace {

std::atomic<long> g_allocations{0};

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
    long before = g_allocations.load();
    long frames = 0;
    for (auto _ : state) {
        engine.Tick(1.f / 60);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_Frame10kUpdates)->Unit(benchmark::kMicrosecond);

}  // namespace

// Count heap allocations to check the steady-state frame allocates nothing.
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
