/*
 * Loads a scene in two stages that share the operatios handle. LoadLevel opens the panel and
 * starts LoadLevelWait, which holds activation back, moves the bar and finally shows the continue
 * button. TapButton then releases the activation, so it needs an earlier LoadLevel. OperationState
 * reads the same handle and changes nothing.
 */
#include "frontend/LoadingController.h"

#include "frontend/MainMenuController.h"
#include "frontend/StepGuard.h"

namespace ah {

void LoadingController::Start() {
    instance = this;
    // The instance is set before this step, so an empty promo array can't keep other controllers
    // from finding it.
    RunStep(*this, "Start.promo", [this] { promo[Random::Range(0, promo.Length())]->SetActive(true); });
}

void LoadingController::LoadLevel(std::string Name) {
    LoadImg->SetActive(true);
    StartSequence(LoadLevelWait(std::move(Name)));
}

// Polls once per frame and never blocks: the menu stays responsive while the scene builds.
Sequence LoadingController::LoadLevelWait(std::string name) {
    operatios = Engine::Current().Scenes().LoadSceneAsync(name);
    // Without this the new scene could replace the menu as soon as it was ready, before the player
    // taps.
    operatios->allowSceneActivation = false;
    while (!operatios->isDone) {
        if (operatios->failed) {
            // Nothing to continue to: give the menu back instead of a loading screen that never ends.
            Log::Error("Scene '" + name + "' couldn't be loaded; the loading screen closes");
            LoadImg->SetActive(false);
            co_return;
        }
        // Stretches the range up to kReadyProgress over the whole bar: a progress of 0.45 shows as
        // 0.5, and 0.9 as 1.
        ProgressSlider->SetValue(math::Clamp01(operatios->progress / kReadyProgress));
        co_await NextFrame{};
        if (operatios->progress >= kReadyProgress) {
            StartToContinueBtn->SetActive(true);
            co_return;
        }
    }
}

void LoadingController::TapButton() {
    if (!operatios) throw MissingReference("operatios is empty: no load was started");
    operatios->allowSceneActivation = true;
    MainMenuController::instance->ClickPlay();
}

Json LoadingController::OperationState() const {
    if (!operatios) return Json();
    return {{"sceneName", operatios->sceneName},
            {"progress", operatios->progress},
            {"isDone", operatios->isDone},
            {"allowSceneActivation", operatios->allowSceneActivation},
            {"failed", operatios->failed}};
}

void LoadingController::Reflect(TypeBuilder<LoadingController>& t) {
    t.Field<&LoadingController::LoadImg>("LoadImg")
        .Field<&LoadingController::ProgressSlider>("ProgressSlider")
        .Field<&LoadingController::StartToContinueBtn>("StartToContinueBtn")
        .Field<&LoadingController::promo>("promo")
        .Property<&LoadingController::OperationState, nullptr>("operatios")
        .Method<&LoadingController::LoadLevel>("LoadLevel")
        .Method<&LoadingController::TapButton>("TapButton");
}

}  // namespace ah
