#include "platform/engine/SceneManager.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace ah {

SceneManager::SceneManager(Engine& e) : engine_(e) {}
SceneManager::~SceneManager() = default;

void SceneManager::SetBuilder(SceneBuilder b) {
    builder_ = std::move(b);
    asyncBuilder_ = nullptr;
}

void SceneManager::LoadScene(const std::string& name) {
    pending_ = name;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    pending_.clear();
    if (!builder_) {
        Log::Error("Scene '" + name + "' couldn't be loaded: no scene builder is set");
        return false;
    }
    auto scene = builder_(name);
    if (!scene) return false;
    engine_.SwitchTo(std::move(scene));
    return true;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(const std::string& name) {
    async_ = std::make_shared<AsyncLoad>();
    async_->sceneName = name;
    asyncScene_.reset();
    asyncJob_.reset();
    asyncFrames_ = 0;
    return async_;
}

void SceneManager::LoadPending() {
    std::string name = std::move(pending_);
    pending_.clear();
    LoadSceneNow(name);
}

// The background load builds the scene in one step of its own frame (scene objects only; no hook
// runs), then reports 0.9 and waits for activation. Progress moves in visible steps so a loading
// bar has something to show even when the build is quick.
void SceneManager::StepAsync() {
    ++asyncFrames_;
    if (!asyncScene_ && asyncBuilder_) {
        // Sliced build: the job reads and parses off the main thread and instantiates a little
        // per frame; progress follows it up to 0.9.
        if (!asyncJob_) {
            asyncJob_ = asyncBuilder_(async_->sceneName);
            async_->progress = 0.05f;
            if (!asyncJob_) async_->failed = true;
            return;
        }
        if (!asyncJob_->Step()) {
            asyncJob_.reset();
            async_->failed = true;
            return;
        }
        async_->progress = std::max(async_->progress, std::min(0.05f + 0.85f * asyncJob_->Progress(), 0.89f));
        asyncScene_ = asyncJob_->TakeScene();
        if (!asyncScene_) return;
        asyncJob_.reset();
        async_->progress = 0.9f;
        return;
    }
    if (!asyncScene_) {
        if (asyncFrames_ == 1) {
            async_->progress = 0.1f;
            return;
        }
        if (!builder_) {
            Log::Error("Scene '" + async_->sceneName + "' couldn't be loaded: no scene builder is set");
            async_->failed = true;
            return;
        }
        asyncScene_ = builder_(async_->sceneName);
        if (!asyncScene_) {
            async_->failed = true;
            return;
        }
        async_->progress = 0.5f;
        return;
    }
    if (async_->progress < 0.9f) {
        async_->progress = 0.9f;
        return;
    }
    if (!async_->allowSceneActivation) return;
    auto load = async_;
    async_.reset();
    engine_.SwitchTo(std::move(asyncScene_));
    load->progress = 1.f;
    load->isDone = true;
}

const std::string& SceneManager::ActiveSceneName() const {
    static const std::string none;
    return engine_.ActiveScene() ? engine_.ActiveScene()->Name() : none;
}

}  // namespace ah
