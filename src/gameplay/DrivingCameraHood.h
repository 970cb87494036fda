// The game's state on the driving camera: whether the hood view is the current view, and the
// stored level read at every view change. Added to the camera by the kit additions.
#pragma once

#include "platform/engine/Core.h"

namespace ah {

class DrivingCamera;

class DrivingCameraHood : public Component {
  public:
    bool hood = false;  // the hood view is the current view; only the chase view clears it
    int levelNo = 0;    // the stored level, read again at every view change

    static void Reflect(TypeBuilder<DrivingCameraHood>& t);

    /// The camera's state, added on first use.
    static DrivingCameraHood& Of(DrivingCamera& camera);
    /// Whether the running scene's driving camera is in the hood view (false without a camera).
    static bool InHoodView();
};

}  // namespace ah
