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
    float progress = 0;            // 0..0.9 while building, 1 when activated
    bool isDone = false;           // the scene has been activated
    bool allowSceneActivation = true;
    bool failed = false;
};

class SceneManager {
public:
    explicit SceneManager(Engine& e) : engine_(e) {}

    /// How scenes are built by name (default: the JSON loader over assets/scenes/NAME.json).
    void SetBuilder(SceneBuilder b) { builder_ = std::move(b); }
    const SceneBuilder& Builder() const { return builder_; }

    /// Foreground load: takes effect at the start of the next frame.
    void LoadScene(const std::string& name);
    /// Foreground load at once (harness and tests); false when the scene could not be built.
    bool LoadSceneNow(const std::string& name);
    /// Background load. Only one runs at a time; a second request replaces the first.
    std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);

    /// Frame-loop side: apply pending changes (step 1) and advance a background load.
    void ApplyPending();
    void AdvanceAsync();
    const std::string& ActiveSceneName() const;

private:
    Engine& engine_;
    SceneBuilder builder_;
    std::string pending_;
    std::shared_ptr<AsyncLoad> async_;
    std::unique_ptr<Scene> asyncScene_;
    int asyncFrames_ = 0;
};

}  // namespace ah
