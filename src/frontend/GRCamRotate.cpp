/*
 * Adds a fixed yaw step per frame, a full turn every 1200 frames.
 */
#include "frontend/GRCamRotate.h"

namespace ah {

void GRCamRotate::Update() {
    Xform().Rotate(Vec3(0, kDegreesPerFrame, 0));
}

}  // namespace ah
