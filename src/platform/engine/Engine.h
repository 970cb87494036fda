// The engine: owns the running scene and runs the frame loop on the main thread.
//
// One Tick(frameDt):
//  1. A scene change requested earlier takes effect: the old scene gets OnDisable/OnDestroy; in
//     the new one, object by object in hierarchy order, each component of an active object gets
//     Awake then OnEnable. No Start runs before every object has awoken.
//  2. Input events (modules' BeginFrame).
//  3. Fixed steps: accumulate min(frameDt, 1/3 s) * timeScale; per 0.02 s: Start for components
//     not started yet, every FixedUpdate, the physics step and trigger events (modules'
//     FixedStep), then FixedStep waits resume.
//  4. Start for components not started yet (per-type priority, then hierarchy order), every Update.
//  5. NextFrame waits resume; elapsed Seconds / RealSeconds waits resume; due delayed calls run.
//  6. Every LateUpdate.
//  7. Render (modules' Render, app only). End of frame: deferred destroys.
// timeScale 0: no fixed steps, scaled waits and delayed calls stand still, deltaTime is 0; Update,
// LateUpdate, NextFrame and RealSeconds go on.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Scene.h"

namespace ah {

class Store;
class Scene;

/// A platform subsystem plugged into the frame loop (physics, input, audio, renderer, ads).
class EngineModule {
  public:
    /// Which of the per-frame calls a module has (Hooks()): the frame loop makes only those.
    enum FrameHook : unsigned { kBeginFrame = 1, kFixedStep = 2, kRender = 4, kEndFrame = 8, kAllHooks = 15 };
    virtual ~EngineModule() = default;
    /// The per-frame calls this module overrides (read once, when it is added).
    virtual unsigned Hooks() const { return kAllHooks; }
    virtual void OnSceneActivated(Scene&) {}
    virtual void OnSceneUnloading(Scene&) {}
    virtual void BeginFrame(float /*unscaledDt*/) {}
    virtual void FixedStep(Scene&, float /*dt*/) {}
    virtual void Render(Scene&) {}
    virtual void EndFrame() {}
};

/// Builds a scene by name (the JSON loader, or a test fixture). Returns nullptr and logs on failure.
using SceneBuilder = std::function<std::unique_ptr<Scene>(const std::string& name)>;

class SceneManager;

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine of this process (exactly one exists at a time).
    static Engine& Current();
    static bool Exists();

    /// Run one frame of `frameDt` seconds of real time.
    void Tick(float frameDt);

    Scene* ActiveScene() const { return active_.get(); }
    SceneManager& Scenes() { return *scenes_; }

    /// Make `scene` the running scene at once (no frame run): old scene unloads, new one awakes.
    void ActivateScene(std::unique_ptr<Scene> scene);

    void AddModule(EngineModule* m);
    void RemoveModule(EngineModule* m);
    const std::vector<EngineModule*>& Modules() const { return modules_; }

    /// Persistent settings (set by the app or the harness before the first scene loads).
    void SetStore(Store* s) { store_ = s; }
    Store& GetStore();
    bool HasStore() const { return store_ != nullptr; }

    /// Folder holding scenes/, prefabs/, audio/, sprites/ ...
    void SetAssetsDir(std::string dir) { assetsDir_ = std::move(dir); }
    const std::string& AssetsDir() const { return assetsDir_; }

  private:
    friend class SceneManager;
    void SwitchTo(std::unique_ptr<Scene> next);
    std::unique_ptr<Scene> active_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<EngineModule*> modules_;
    // The modules with each per-frame call, in the order they were added.
    std::vector<EngineModule*> beginFrame_, fixedStep_, render_, endFrame_;
    void SortModules();
    Store* store_ = nullptr;
    std::string assetsDir_ = "assets";
};

/// Convenience: the running scene (throws MissingReference when there is none).
Scene& ActiveScene();

}  // namespace ah
