#include "platform/engine/Camera.h"

#include "platform/engine/Reflection.h"

namespace ah {

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field<&Camera::fieldOfView>("fieldOfView")
        .Field<&Camera::nearClipPlane>("nearClipPlane")
        .Field<&Camera::farClipPlane>("farClipPlane")
        .Field<&Camera::depth>("depth")
        .Field<&Camera::backgroundColor>("backgroundColor");
}

}  // namespace ah
