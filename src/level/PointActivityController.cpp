#include "level/PointActivityController.h"

#include "core/Settings.h"
#include "core/TriggerTags.h"
#include "level/LevelCatalogue.h"
#include "level/LevelRun.h"
#include "level/LevelSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Slider.h"

namespace ah {

namespace {
// Fifty steps of 0.02 s add up to a hair under 1 in floats: a bar that far from its maximum is full.
constexpr float kFullTolerance = 1e-4f;
}  // namespace

void PointActivityController::Start() {
    levelNo = StoredLevel();
}

void PointActivityController::OnTriggerEnter(Collider& other) {
    if (!other.Object().CompareTag(Tags::Player)) return;
    ProgressSlider->SetValue(0);
    ProgressSlider->Object().SetActive(true);
}

void PointActivityController::OnTriggerExit(Collider&) {
    // Whatever leaves, the hold starts over: the bar only ever shows one unbroken stay.
    ProgressSlider->SetValue(0);
    ProgressSlider->Object().SetActive(false);
}

void PointActivityController::OnTriggerStay(Collider& other) {
    if (!other.Object().CompareTag(Tags::Player)) return;
    Slider& bar = *ProgressSlider;
    bar.Object().SetActive(true);
    // Inside a physics step the frame time is the step length: one unit per second of game time
    // for every staying collider of the vehicle.
    bar.SetValue(bar.Value() + Time::deltaTime());
    if (bar.Value() < bar.maxValue - kFullTolerance || IsEnter) return;
    Complete(other.Object());
}

void PointActivityController::Complete(SceneObject& parked) {
    IsEnter = true;
    if (Settings::Get(Settings::Sound) == 1 && ParkedAudioSource) ParkedAudioSource->Play();
    ProgressSlider->Object().SetActive(false);

    const int mode = StoredMode();
    if (mode == Settings::kModeTruck || mode == Settings::kModeHarbour) {
        // The report sets up the next stage (or completes the level) before it returns. A fault in
        // it or in the replacement is logged and the park point still switches itself off.
        Scene::Guard(*this, "OnTriggerStay", [&] {
            if (LevelCatalogue::IsUnloading(mode, levelNo))
                LevelRun::current->PointsIncrement();
            else
                LevelRun::current->PointsDecrement();
        });
        if (LevelCatalogue::IsLoading(mode, levelNo)) {
            Scene::Guard(*this, "OnTriggerStay", [&] {
                ReplaceCar->SetActive(true);
                parked.SetActive(false);
            });
        }
    }
    Object().SetActive(false);
}

void PointActivityController::Reflect(TypeBuilder<PointActivityController>& t) {
    t.Field<&PointActivityController::ProgressSlider>("ProgressSlider")
        .Field<&PointActivityController::ReplaceCar>("ReplaceCar")
        .Field<&PointActivityController::ParkedAudioSource>("ParkedAudioSource")
        .Field<&PointActivityController::IsEnter>("IsEnter")
        .Field<&PointActivityController::levelNo>("levelNo");
}

}  // namespace ah
