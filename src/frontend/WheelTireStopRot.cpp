/*
 * Keeps two wheels spinning from the start until an object with the car tag enters the trigger,
 * then stops them, opens the main menu panel and hides that object.
 */
#include "frontend/WheelTireStopRot.h"

#include "actors/RotatingAroundXAxis.h"
#include "core/Require.h"
#include "core/TriggerTags.h"
#include "frontend/MainMenuController.h"
#include "platform/physics/Collider.h"

namespace ah {

void WheelTireStopRot::Start() {
    SpinWheels(true);
}

void WheelTireStopRot::OnTriggerEnter(Collider& other) {
    SceneObject& car = other.Object();
    // Anything else that enters leaves the wheels spinning and the menu closed.
    if (!car.CompareTag(Tags::CarAnim)) return;
    SpinWheels(false);
    MainMenuController::instance->MMPanel->SetActive(true);
    car.SetActive(false);
}

void WheelTireStopRot::SpinWheels(bool spin) {
    // Only the spinner component is switched, so the wheel object itself stays active.
    Require(wheel1->GetComponent<RotatingAroundXAxis>(), "wheel1's RotatingAroundXAxis").SetEnabled(spin);
    Require(wheel2->GetComponent<RotatingAroundXAxis>(), "wheel2's RotatingAroundXAxis").SetEnabled(spin);
}

void WheelTireStopRot::Reflect(TypeBuilder<WheelTireStopRot>& t) {
    t.Field<&WheelTireStopRot::wheel1>("wheel1").Field<&WheelTireStopRot::wheel2>("wheel2");
}

}  // namespace ah
