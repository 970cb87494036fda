/*
 * Shares one reference that is filled either by Awake or by a scene search in Instance, whichever
 * runs first.
 */
#include "actors/UiObjectController.h"

#include "platform/ui/Image.h"

namespace ah {

void UiObjectController::Awake() {
    // Instance may have stored this very object before its Awake ran, hence the comparison before
    // destroying anything.
    if (!instance)
        instance = this;
    else if (instance.Get() != this)
        GetScene().Destroy(Object());  // the first one stays
}

UiObjectController* UiObjectController::Instance() {
    if (!instance && Engine::Exists()) {
        if (Scene* scene = Engine::Current().ActiveScene())
            instance = scene->FindObjectOfType<UiObjectController>();
    }
    return instance.Get();
}

void UiObjectController::Reflect(TypeBuilder<UiObjectController>& t) {
    t.Field<&UiObjectController::dashBoardImg>("dashBoardImg")
        .Field<&UiObjectController::steerInsideDBImg>("steerInsideDBImg");
}

}  // namespace ah
