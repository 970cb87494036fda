// The renderer's CPU side of a frame, GL-free: an engine frame of the real "GamePlay" and
// "MainMenu" scenes, then the draw lists (rebuild check, transforms, shadow and camera culling,
// sorting). First a sweep of viewpoints over the whole level finds the busiest view; the timed
// loop then renders from it. Counters: draw calls and triangles of that view (shadow pass and sky
// included, as the GL side submits them), heap allocations per steady-state frame, and the size
// of the vertex and index data the GL side uploads.
// Goals: at most 150 draw calls, at most 1 ms per frame, no allocation per frame.
#include <benchmark/benchmark.h>

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <cstdlib>

#include "AllTypes.h"
#include "core/ProcessFlags.h"
#include "platform/Platform.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Core.h"
#include "platform/engine/MemoryStore.h"
#include "platform/engine/Mesh.h"
#include "platform/render/plan/CameraView.h"
#include "platform/render/plan/DrawPlan.h"
#include "platform/render/plan/ShadowFit.h"
#include "support/AllocationCounter.h"

using namespace ah;
using namespace ah::render;

namespace {

// Initialization --------------------------------------------------------------------------

const char* kAssets = AH_SOURCE_DIR "/assets";
constexpr float kFrame = 1.f / 60;
constexpr float kAspect = 16.f / 9.f;

struct Running {
    explicit Running(const char* sceneName) {
        Log::SetEcho(false);
        RegisterAllTypes();
        engine.SetStore(&store);
        engine.SetAssetsDir(kAssets);
        ProcessFlags::returnMM = true;  // the parked menu view, no intro
        if (!engine.Scenes().LoadSceneNow(sceneName)) throw std::runtime_error("the scene did not load");
        for (int i = 0; i < 240; ++i) engine.Tick(kFrame);
    }
    MemoryStore store;
    Engine engine;
    Platform platform{engine};
};

struct FrameLists {
    DrawList world, shadow;
    int drawCalls = 0;
    int64_t triangles = 0;
};

Camera* TopCamera(const DrawPlan& plan) {
    Camera* top = nullptr;
    for (Camera* c : plan.Cameras())
        if (c->IsEnabled() && c->Object().ActiveInHierarchy() && (!top || c->depth >= top->depth)) top = c;
    return top;
}

// What the renderer does for one camera before it calls GL.
void RenderLists(DrawPlan& plan, Scene& scene, const Camera& cam, FrameLists& out) {
    plan.Sync(scene);
    plan.Update();
    CameraView view = ViewOf(cam, kAspect);
    ShadowFit fit = FitShadow(view.cameraToWorld, cam.fieldOfView, kAspect, cam.nearClipPlane,
                              Vec3(0.3f, -1, 0.4f), ShadowSettings{});
    plan.Collect(Frustum::FromViewProj(fit.viewProj), view.eye, out.shadow, true);
    plan.Collect(Frustum::FromViewProj(view.viewProj), view.eye, out.world, false);
    out.drawCalls = out.shadow.DrawCalls() + out.world.DrawCalls() + 1;  // and the sky
    out.triangles = out.shadow.triangles + out.world.triangles;
}

// Driving-height viewpoints over the level, eight headings each; the camera goes to the busiest.
void FindBusiestView(DrawPlan& plan, Scene& scene, Camera& cam, FrameLists& lists) {
    plan.Sync(scene);
    Aabb level;
    for (const DrawGroup& g : plan.Groups())
        if (g.merged) level.Add(g.bounds);
    for (const DrawItem& it : plan.Items()) level.Add(it.bounds);
    if (level.IsEmpty()) return;
    Vec3 bestPos = cam.Xform().Position();
    Quat bestRot = cam.Xform().Rotation();
    int best = -1;
    for (float x = level.min.x; x <= level.max.x; x += 40)
        for (float z = level.min.z; z <= level.max.z; z += 40)
            for (int h = 0; h < 8; ++h) {
                cam.Xform().SetPosition(Vec3(x, 4, z));
                cam.Xform().SetRotation(math::Euler(10, 45.f * static_cast<float>(h), 0));
                RenderLists(plan, scene, cam, lists);
                if (lists.drawCalls > best) {
                    best = lists.drawCalls;
                    bestPos = cam.Xform().Position();
                    bestRot = cam.Xform().Rotation();
                }
            }
    cam.Xform().SetPosition(bestPos);
    cam.Xform().SetRotation(bestRot);
}

// Update ----------------------------------------------------------------------------------

void BM_RenderFrameCpu(benchmark::State& state, const char* sceneName) {
    Running run(sceneName);
    Scene& scene = *run.engine.ActiveScene();
    DrawPlan plan;
    FrameLists lists;
    plan.Sync(scene);
    plan.Reserve(lists.world);
    plan.Reserve(lists.shadow);
    Camera* cam = TopCamera(plan);
    if (!cam) {
        state.SkipWithError("no camera");
        return;
    }
    FindBusiestView(plan, scene, *cam, lists);
    Vec3 pos = cam->Xform().Position();
    Quat rot = cam->Xform().Rotation();
    for (int i = 0; i < 10; ++i) {  // into steady state
        run.engine.Tick(kFrame);
        cam->Xform().SetPositionAndRotation(pos, rot);
        RenderLists(plan, scene, *cam, lists);
    }
    long before = ah::bench::Allocations();
    long frames = 0, renderAllocs = 0;
    for (auto _ : state) {
        run.engine.Tick(kFrame);
        cam->Xform().SetPositionAndRotation(pos, rot);  // the game's camera rig moved it
        long mark = ah::bench::Allocations();
        RenderLists(plan, scene, *cam, lists);
        renderAllocs += ah::bench::Allocations() - mark;
        ++frames;
    }
    int64_t bytes = 0;
    for (const DrawGroup& g : plan.Groups())
        bytes += static_cast<int64_t>(g.mesh->positions.size() * 48 + g.mesh->indices.size() * 4);
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(ah::bench::Allocations() - before) / static_cast<double>(frames));
    // Of those, the renderer's own (the rest are the game's components).
    state.counters["render_allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(renderAllocs) / static_cast<double>(frames));
    state.counters["draw_calls"] = lists.drawCalls;
    state.counters["shadow_draw_calls"] = lists.shadow.DrawCalls();
    state.counters["triangles"] = static_cast<double>(lists.triangles);
    state.counters["mesh_mib"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK_CAPTURE(BM_RenderFrameCpu, GamePlay, "GamePlay")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RenderFrameCpu, MainMenu, "MainMenu")->Unit(benchmark::kMicrosecond);

}  // namespace
