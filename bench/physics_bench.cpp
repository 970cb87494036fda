// Physics step cost: our world step (scene sync, Bullet, transform write-back, trigger and
// collision events) against plain Bullet stepping the very same world, in the same run.
// Scene: flat ground, 40 bodies dropped in a grid, 6 driving vehicles, 4 trigger volumes, and
// (the argument) that many static scenery boxes, two levels deep, as a city block has them.
// Each iteration builds the scene afresh (untimed) and times 100 steps (2 s of simulated time).
#include <benchmark/benchmark.h>

#include "AllTypes.h"
#include "platform/engine/Core.h"
#include "platform/engine/PlatformModules.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"

namespace ah {
namespace {

// Times the same number of fixed steps on identically built scenes in two ways, so that the gap
// between the results is the cost of the engine's layer around Bullet. World owns the engine and
// the physics module, fills the scene and runs it until it is ready to step. One benchmark then
// calls PhysicsWorld::Step; the other syncs once and drives the Bullet world inside it directly.
// Building and teardown happen while the timer is paused, and both report through the same
// counter.
constexpr int kSteps = 100;

// ---- Initialization ----
void BuildScene(Scene& s, int scenery) {
    SceneObject& ground = s.CreateObject("Ground");
    // The box is 1 high and centred at -0.5, so its top face lies at y = 0, the level the other
    // heights are measured from.
    ground.Xform().SetPosition(Vec3(0, -0.5f, 0));
    ground.AddComponent<BoxCollider>().SetSize(Vec3(1000, 1, 1000));
    for (int i = 0; i < 4; ++i) {
        SceneObject& zone = s.CreateObject("Zone");
        zone.Xform().SetPosition(Vec3(-30 + 20 * i, 1, 20));
        auto& b = zone.AddComponent<BoxCollider>();
        b.SetSize(Vec3(8, 2, 8));
        b.SetTrigger(true);
    }
    SceneObject& city = s.CreateObject("City");
    for (int i = 0; i < scenery; ++i) {
        SceneObject& block = s.CreateObject("Block", &city.Xform());
        // Rows of 40, 10 apart in x and z. With 500 boxes the last, i = 499, is column 19 of row
        // 12, at x = -10, z = 180.
        block.Xform().SetPosition(Vec3(-200 + (i % 40) * 10, 0, 60 + (i / 40) * 10));
        SceneObject& wall = s.CreateObject("Wall", &block.Xform());
        wall.Xform().SetLocalPosition(Vec3(0, 2, 0));
        wall.AddComponent<BoxCollider>().SetSize(Vec3(4, 4, 4));
    }
    for (int i = 0; i < 40; ++i) {
        SceneObject& o = s.CreateObject("Crate");
        // Eight columns and five layers: i = 39 lands at x = 15, y = 7. As 8 is even, i % 2 is the
        // same all the way up a column, so whole columns alternate between spheres and boxes.
        o.Xform().SetPosition(Vec3(-20 + (i % 8) * 5, 1 + (i / 8) * 1.5f, -20));
        if (i % 2)
            o.AddComponent<BoxCollider>().SetSize(Vec3(1));
        else
            o.AddComponent<SphereCollider>().SetRadius(0.5f);
        o.AddComponent<RigidBody>().mass = 50;
    }
    for (int v = 0; v < 6; ++v) {
        SceneObject& car = s.CreateObject("Car");
        car.Xform().SetPosition(Vec3(-25 + v * 10, 0.1f, 0));
        auto& rb = car.AddComponent<RigidBody>();
        rb.mass = 1200;
        rb.centerOfMass = Vec3(0, 0.45f, 0);
        auto& body = car.AddComponent<BoxCollider>();
        body.SetSize(Vec3(1.8f, 0.6f, 4.2f));
        body.SetCenter(Vec3(0, 0.6f, 0));
        for (int w = 0; w < 4; ++w) {
            SceneObject& wo = s.CreateObject("Wheel", &car.Xform());
            // Odd w is at positive x and w below 2 at positive z: wheel 0 sits at (-0.8, 1.35) and
            // wheel 3 at (0.8, -1.35). The pair at positive z steers, the other is powered.
            wo.Xform().SetLocalPosition(Vec3(w % 2 ? 0.8f : -0.8f, 0.35f, w < 2 ? 1.35f : -1.35f));
            auto& wh = wo.AddComponent<VehicleWheel>();
            wh.steer = w < 2;
            wh.power = w >= 2;
        }
        auto& vc = car.AddComponent<VehicleController>();
        vc.externalController = true;
        vc.throttleInput = 0.6f;
        vc.steerInput = v % 2 ? 0.3f : -0.3f;
    }
}

struct World {
    Engine engine;
    std::unique_ptr<EngineModule> physics = CreatePhysicsModule();
    explicit World(int scenery) {
        RegisterAllTypes();
        Log::SetEcho(false);
        engine.AddModule(physics.get());
        engine.ActivateScene(std::make_unique<Scene>("Bench"));
        BuildScene(*engine.ActiveScene(), scenery);
        // Two frames: components start, vehicles build their rigs and set their pedals.
        engine.Tick(Time::fixedDeltaTime);
        engine.Tick(Time::fixedDeltaTime);
    }
    // Members are destroyed in reverse order, physics before engine, so the module is removed
    // first; otherwise the engine would briefly hold a dangling pointer.
    ~World() { engine.RemoveModule(physics.get()); }
    PhysicsWorld& Physics() { return WorldOf(*engine.ActiveScene()); }
};

// ---- Update ----
void BM_OurPhysicsStep(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that reset() can destroy the world while the timer is paused; a plain
        // local would be torn down at the end of the loop body, after timing resumes.
        auto w = std::make_unique<World>(static_cast<int>(state.range(0)));
        PhysicsWorld& pw = w->Physics();
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) pw.Step(Time::fixedDeltaTime);
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    // kIsRate divides the step count by the measured time and kInvert turns that over, giving
    // seconds per step: 1,000 steps in 0.05 s yield 0.00005, or 50 microseconds.
    state.counters["us_per_step"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kSteps),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PlainBulletStep(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<World>(static_cast<int>(state.range(0)));
        PhysicsWorld& pw = w->Physics();
        // One untimed sync brings the Bullet world in line with the scene; the timed loop has no
        // further exchange with it.
        pw.SyncFromScene();
        btDiscreteDynamicsWorld& bw = *pw.GetImpl().world;
        state.ResumeTiming();
        // With 0 as the maximum of substeps, Bullet takes exactly one step of the given length per
        // call, so both benchmarks advance the simulation equally.
        for (int i = 0; i < kSteps; ++i) bw.stepSimulation(Time::fixedDeltaTime, 0, Time::fixedDeltaTime);
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.counters["us_per_step"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kSteps),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Argument 0 leaves out the scenery, so comparing it with 500 shows what static boxes add to each
// kind of step.
BENCHMARK(BM_PlainBulletStep)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_OurPhysicsStep)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
}  // namespace ah
