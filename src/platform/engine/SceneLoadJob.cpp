// The JSON loader as the engine's scene builder. In the Worker mode a background load reads and
// parses the files on a worker thread (std::async) and instantiates on the main thread a few
// milliseconds per frame, so no frame waits for a big scene. In the SameFrame mode (headless
// runs) the whole build happens in the second frame of the load, so the frame on which a scene
// becomes ready does not depend on the machine's speed. A job dropped while its worker still
// parses (a newer load replaced it) waits for the parse to end: a few milliseconds at most.
#include <future>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneManager.h"

namespace ah {

namespace {

constexpr double kSliceMs = 4.0;  // main-thread build time per frame

class SceneLoadJob : public SceneBuildJob {
  public:
    SceneLoadJob(const std::string& assetsDir, const std::string& name, SceneLoadThreading threading)
        : assetsDir_(assetsDir), name_(name), threaded_(threading == SceneLoadThreading::Worker) {
        if (threaded_)
            source_ = std::async(std::launch::async,
                                 [assetsDir, name] { return ReadSceneSource(assetsDir, name); });
    }

    bool Step() override {
        if (failed_) return false;
        if (!inst_ && !threaded_) {
            inst_ = std::make_unique<SceneInstantiator>(ReadSceneSource(assetsDir_, name_));
        } else if (!inst_) {
            if (source_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return true;
            inst_ = std::make_unique<SceneInstantiator>(source_.get());
        }
        if (scene_ || !inst_->Step(threaded_ ? kSliceMs : 0)) return true;
        scene_ = LogLoadResult(inst_->Take(), name_);
        failed_ = scene_ == nullptr;
        return !failed_;
    }

    float Progress() const override { return inst_ ? 0.2f + 0.8f * inst_->Progress() : 0.f; }

    std::unique_ptr<Scene> TakeScene() override { return std::move(scene_); }

  private:
    std::string assetsDir_;
    std::string name_;
    bool threaded_;
    std::future<SceneSource> source_;
    std::unique_ptr<SceneInstantiator> inst_;
    std::unique_ptr<Scene> scene_;
    bool failed_ = false;
};

}  // namespace

void InstallSceneLoader(Engine& engine, SceneLoadThreading threading) {
    Engine* e = &engine;
    SceneManager& scenes = engine.Scenes();
    scenes.SetBuilder(
        [e](const std::string& name) { return LogLoadResult(LoadSceneFile(e->AssetsDir(), name), name); });
    scenes.SetAsyncBuilder([e, threading](const std::string& name) -> std::unique_ptr<SceneBuildJob> {
        return std::make_unique<SceneLoadJob>(e->AssetsDir(), name, threading);
    });
}

}  // namespace ah
