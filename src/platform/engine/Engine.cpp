/*
 * Runs the game a frame at a time: Tick sets the clock values, lets a pending scene change happen,
 * then calls the modules and the active scene in a fixed order. ActivateScene swaps scenes through
 * SwitchTo, which tells the modules before the unload and after the activation. Modules are held
 * as raw pointers and sorted into one list per frame hook. A global pointer gives access to the
 * single instance.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/FaultLog.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Store.h"
#include "platform/engine/Time.h"

namespace ah {

namespace {
Engine* g_engine = nullptr;
}

Engine::Engine() : scenes_(std::make_unique<SceneManager>(*this)) {
    // Throwing before g_engine is touched leaves the first engine registered, since the destructor
    // doesn't run for an object whose constructor threw.
    if (g_engine) throw std::logic_error("only one Engine may exist at a time");
    g_engine = this;
    Time::Reset();
    FaultLog::Flush();
    InstallSceneLoader(*this);
}

// Modules still get the unloading call here, so each must be alive or already removed when the
// engine is destroyed.
Engine::~Engine() {
    if (active_) {
        for (auto* m : modules_) m->OnSceneUnloading(*active_);
        active_->Unload();
        active_.reset();
    }
    FaultLog::Flush();
    g_engine = nullptr;
}

Engine& Engine::Current() {
    if (!g_engine) throw std::logic_error("no Engine exists");
    return *g_engine;
}
bool Engine::Exists() {
    return g_engine != nullptr;
}

Store& Engine::GetStore() {
    if (!store_) throw std::logic_error("no settings store is set");
    return *store_;
}

void Engine::AddModule(EngineModule* m) {
    modules_.push_back(m);
    SortModules();
}

void Engine::RemoveModule(EngineModule* m) {
    modules_.erase(std::remove(modules_.begin(), modules_.end(), m), modules_.end());
    SortModules();
}

// Rebuilds the lists after every add or remove, asking each module for its hooks again. Hooks() of
// 5 puts a module in beginFrame_ and render_ (1 + 4).
void Engine::SortModules() {
    beginFrame_.clear();
    fixedStep_.clear();
    render_.clear();
    endFrame_.clear();
    for (EngineModule* m : modules_) {
        const unsigned h = m->Hooks();
        if (h & EngineModule::kBeginFrame) beginFrame_.push_back(m);
        if (h & EngineModule::kFixedStep) fixedStep_.push_back(m);
        if (h & EngineModule::kRender) render_.push_back(m);
        if (h & EngineModule::kEndFrame) endFrame_.push_back(m);
    }
}

void Engine::SwitchTo(std::unique_ptr<Scene> next) {
    FaultLog::Flush();  // the old scene's faults end with it
    if (active_) {
        for (auto* m : modules_) m->OnSceneUnloading(*active_);
        active_->Unload();
        active_.reset();
    }
    // Set before Activate, so ActiveScene() already gives the new scene while its components
    // awake. A null `next` leaves no scene running.
    active_ = std::move(next);
    if (active_) {
        active_->Activate();
        for (auto* m : modules_) m->OnSceneActivated(*active_);
    }
}

void Engine::ActivateScene(std::unique_ptr<Scene> scene) {
    SwitchTo(std::move(scene));
}

void Engine::Tick(float frameDt) {
    auto& t = Time::Mutable();
    // A negative time counts as 0, and a long stall is cut, which bounds the fixed steps it can
    // cause.
    float capped = std::min(std::max(frameDt, 0.f), Time::maximumDeltaTime);
    ++t.frameCount;
    t.unscaledDeltaTime = capped;
    t.deltaTime = capped * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += capped;

    // 1. scene changes
    scenes_->ApplyPending();
    scenes_->AdvanceAsync();
    // 2. input
    for (auto* m : beginFrame_) m->BeginFrame(capped);
    Scene* s = active_.get();
    if (s) {
        // 3. fixed steps (the scene may change inside a hook: re-read after each step)
        t.fixedAccumulator += static_cast<double>(capped) * t.timeScale;
        // With steps of 0.02 s, a frame of 0.05 s from an empty accumulator runs two and carries
        // 0.01 over. The small tolerance keeps rounding from delaying a step that is due.
        while (t.fixedAccumulator >= Time::fixedDeltaTime - 1e-7 && t.timeScale > 0) {
            t.fixedAccumulator -= Time::fixedDeltaTime;
            t.inFixed = true;
            s->RunStarts();
            s->RunFixedUpdate();
            for (auto* m : fixedStep_) m->FixedStep(*s, Time::fixedDeltaTime);
            s->ResumeSequences(WaitKind::FixedStep);
            t.inFixed = false;
        }
        if (t.timeScale <= 0) t.fixedAccumulator = 0;
        // 4. start, update
        s->RunStarts();
        s->RunUpdate();
        // 5. sequences and delayed calls
        s->AdvanceWaits(t.deltaTime, capped);
        s->ResumeSequences(WaitKind::NextFrame);
        s->RunDueWaitsAndInvokes();
        // 6. late update
        s->RunLateUpdate();
        // 7. render, deferred destroys
        for (auto* m : render_) m->Render(*s);
        s->FlushDestroys();
    }
    for (auto* m : endFrame_) m->EndFrame();
    FaultLog::EndFrame();
}

Scene& ActiveScene() {
    Scene* s = Engine::Current().ActiveScene();
    if (!s) throw MissingReference("there is no running scene");
    return *s;
}

}  // namespace ah
