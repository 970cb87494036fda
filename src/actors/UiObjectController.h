// Holder of the driving screen's two dashboard images (the control switcher shows the steering
// image, the hood view the dashboard). A scene singleton: a second one removes itself.
#pragma once

#include "platform/engine/Core.h"

namespace ah {

class Image;

class UiObjectController : public Component {
  public:
    Ref<Image> dashBoardImg;      // the dashboard; shown by the driving camera's hood view
    Ref<Image> steerInsideDBImg;  // the steering image inside the dashboard

    /// The live singleton (set on creation, or by the first Instance() lookup).
    static inline Ref<UiObjectController> instance;
    /// The singleton, looked up in the running scene when unset; nullptr when there is none.
    static UiObjectController* Instance();

    void Awake() override;

    static void Reflect(TypeBuilder<UiObjectController>& t);
};

}  // namespace ah
