// Scene loading by name. A foreground load takes effect at the start of the next frame; a
// background load builds the scene over several frames, reports progress up to 0.9 and waits
// there until activation is allowed, without ever blocking a frame.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Engine.h"

namespace ah {

/// Handle on a background load (shared between the requester and the manager).
struct AsyncLoad {
    std::string sceneName;
    float progress = 0;   // 0..0.9 while building, 1 when activated
    bool isDone = false;  // the scene has been activated
    bool allowSceneActivation = true;
    bool failed = false;
};

/// A scene being built over several frames (the heavy part may run on a worker thread).
class SceneBuildJob {
  public:
    virtual ~SceneBuildJob() = default;
    /// Main thread, once per frame: a bounded slice of work. False when the build failed (logged).
    virtual bool Step() = 0;
    /// 0..1 of the build.
    virtual float Progress() const = 0;
    /// The built scene once finished, else null (ownership passes to the caller).
    virtual std::unique_ptr<Scene> TakeScene() = 0;
};

/// Starts a background build of a scene by name.
using AsyncSceneBuilder = std::function<std::unique_ptr<SceneBuildJob>(const std::string& name)>;

class SceneManager {
  public:
    explicit SceneManager(Engine& e);
    ~SceneManager();

    /// How scenes are built by name (default: the JSON loader over assets/scenes/NAME.json).
    /// Setting a builder drops the background builder: background loads then call this one.
    void SetBuilder(SceneBuilder b);
    const SceneBuilder& Builder() const { return builder_; }
    /// How background loads build scenes in slices (set with the JSON loader).
    void SetAsyncBuilder(AsyncSceneBuilder b) { asyncBuilder_ = std::move(b); }

    /// Foreground load: takes effect at the start of the next frame.
    void LoadScene(const std::string& name);
    /// Foreground load at once (harness and tests); false when the scene could not be built.
    bool LoadSceneNow(const std::string& name);
    /// Background load. Only one runs at a time; a second request replaces the first.
    std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);

    /// Frame-loop side: apply pending changes (step 1) and advance a background load.
    void ApplyPending() {
        if (!pending_.empty()) [[unlikely]]
            LoadPending();
    }
    void AdvanceAsync() {
        if (async_ && !async_->isDone && !async_->failed) [[unlikely]]
            StepAsync();
    }
    const std::string& ActiveSceneName() const;

  private:
    void LoadPending();
    void StepAsync();
    Engine& engine_;
    SceneBuilder builder_;
    AsyncSceneBuilder asyncBuilder_;
    std::unique_ptr<SceneBuildJob> asyncJob_;
    std::string pending_;
    std::shared_ptr<AsyncLoad> async_;
    std::unique_ptr<Scene> asyncScene_;
    int asyncFrames_ = 0;
};

}  // namespace ah
