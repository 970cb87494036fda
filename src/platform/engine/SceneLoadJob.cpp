// The JSON loader as the engine's scene builder. A background load reads and parses the files
// on a worker thread (std::async) and instantiates on the main thread a few milliseconds per
// frame, so no frame waits for a big scene.
#include <future>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneManager.h"

namespace ah {

namespace {

constexpr double kSliceMs = 4.0;  // main-thread build time per frame

class SceneLoadJob : public SceneBuildJob {
  public:
    SceneLoadJob(const std::string& assetsDir, const std::string& name) : name_(name) {
        source_ =
            std::async(std::launch::async, [assetsDir, name] { return ReadSceneSource(assetsDir, name); });
    }

    bool Step() override {
        if (failed_) return false;
        if (!inst_) {
            if (source_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return true;
            inst_ = std::make_unique<SceneInstantiator>(source_.get());
        }
        if (scene_ || !inst_->Step(kSliceMs)) return true;
        scene_ = LogLoadResult(inst_->Take(), name_);
        failed_ = scene_ == nullptr;
        return !failed_;
    }

    float Progress() const override { return inst_ ? 0.2f + 0.8f * inst_->Progress() : 0.f; }

    std::unique_ptr<Scene> TakeScene() override { return std::move(scene_); }

  private:
    std::string name_;
    std::future<SceneSource> source_;
    std::unique_ptr<SceneInstantiator> inst_;
    std::unique_ptr<Scene> scene_;
    bool failed_ = false;
};

}  // namespace

void InstallSceneLoader(Engine& engine) {
    Engine* e = &engine;
    SceneManager& scenes = engine.Scenes();
    scenes.SetBuilder(
        [e](const std::string& name) { return LogLoadResult(LoadSceneFile(e->AssetsDir(), name), name); });
    scenes.SetAsyncBuilder([e](const std::string& name) -> std::unique_ptr<SceneBuildJob> {
        return std::make_unique<SceneLoadJob>(e->AssetsDir(), name);
    });
}

}  // namespace ah
