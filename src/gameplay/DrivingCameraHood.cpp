/*
 * Keeps the hood view flag in a component on the driving camera's own object; Of adds that
 * component when it is absent, while InHoodView only reads it.
 */
#include "gameplay/DrivingCameraHood.h"

#include "platform/vehicle/DrivingCamera.h"

namespace ah {

void DrivingCameraHood::Reflect(TypeBuilder<DrivingCameraHood>& t) {
    t.Field<&DrivingCameraHood::hood>("hood").Field<&DrivingCameraHood::levelNo>("levelNo");
}

DrivingCameraHood& DrivingCameraHood::Of(DrivingCamera& camera) {
    if (auto* state = camera.GetComponent<DrivingCameraHood>()) return *state;
    return camera.Object().AddComponent<DrivingCameraHood>();
}

bool DrivingCameraHood::InHoodView() {
    DrivingCamera* camera = DrivingCamera::instance.Get();
    if (!camera) return false;
    auto* state = camera->GetComponent<DrivingCameraHood>();
    // A camera without the component counts as not in the hood view.
    return state && state->hood;
}

}  // namespace ah
