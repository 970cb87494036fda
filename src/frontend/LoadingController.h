// The loading screen: loads "GamePlay" in the background under a progress bar and activates it
// only when the player taps continue. Also shows one promotional object at random per start.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Core.h"
#include "platform/ui/Slider.h"

namespace ah {

class LoadingController : public Component {
  public:
    static constexpr float kReadyProgress = 0.9f;  // a background load waits here for activation

    Ref<SceneObject> LoadImg;             // the loading panel with the bar and the button
    Ref<Slider> ProgressSlider;           // 0..1
    Ref<SceneObject> StartToContinueBtn;  // shown once the scene is ready
    Array<Ref<SceneObject>> promo;        // one of them, at random, is shown at start

    /// The loading controller of the loaded scene; set before its first frame, never cleared.
    static inline Ref<LoadingController> instance;

    void Start() override;

    /// Show the loading panel and start loading `Name` in the background.
    void LoadLevel(std::string Name);
    /// The tap-to-continue button: let the loaded scene replace the menu.
    void TapButton();

    /// The load in progress (empty until LoadLevel).
    const std::shared_ptr<AsyncLoad>& Operation() const { return operatios; }
    /// The load as the harness reads it: scene, progress, done and activation flags; null before.
    Json OperationState() const;

    static void Reflect(TypeBuilder<LoadingController>& t);

  private:
    Sequence LoadLevelWait(std::string name);
    std::shared_ptr<AsyncLoad> operatios;
};

}  // namespace ah
