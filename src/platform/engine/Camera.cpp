#include "platform/engine/Camera.h"

#include <vector>

#include "platform/engine/Reflection.h"

namespace ah {

namespace {
// Cameras in hierarchy-enable order; kept so the per-frame lookup needs no scene walk.
// Never destroyed: a scene still alive at exit disables its cameras during static teardown.
std::vector<Camera*>& Enabled() {
    static auto* list = new std::vector<Camera*>();
    return *list;
}
void Forget(Camera* c) {
    std::erase(Enabled(), c);
}
}  // namespace

Camera::~Camera() {
    Forget(this);
}

void Camera::OnEnable() {
    Forget(this);
    Enabled().push_back(this);
}

void Camera::OnDisable() {
    Forget(this);
}

Camera* Camera::Main() {
    Camera* best = nullptr;
    for (Camera* c : Enabled())
        if (!best || c->depth > best->depth) best = c;
    return best;
}

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field<&Camera::fieldOfView>("fieldOfView")
        .Field<&Camera::nearClipPlane>("nearClipPlane")
        .Field<&Camera::farClipPlane>("farClipPlane")
        .Field<&Camera::depth>("depth")
        .Field<&Camera::backgroundColor>("backgroundColor");
}

}  // namespace ah
