#include "level/PointerAbovePlayer.h"

#include <algorithm>
#include <cmath>

#include "core/TriggerTags.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshRenderer.h"

namespace ah {

void PointerAbovePlayer::Reflect(TypeBuilder<PointerAbovePlayer>& t) {
    t.Field<&PointerAbovePlayer::clearance>("clearance")
        .Field<&PointerAbovePlayer::smoothing>("smoothing")
        .Field<&PointerAbovePlayer::lengthPerScale>("lengthPerScale");
}

float PointerAbovePlayer::TopOf(const SceneObject& o, float* length) {
    const Vec3 origin = o.Xform().Position();
    Vec3 heading = o.Xform().Forward();
    heading.y = 0;
    heading = glm::length(heading) > 1e-3f ? glm::normalize(heading) : Vec3(0, 0, 1);
    float top = origin.y, front = 0, back = 0;
    // Every frame: walk the renderers in place. A box's highest corner (and its reach along the
    // heading) is its centre plus each of its axes' extents turned into world space, whichever
    // way they point: no need to turn all eight corners.
    o.ForEachComponentInChildren<MeshRenderer>([&](const MeshRenderer& r) {
        if (!r.mesh || !r.IsEnabled()) return;
        const Mesh& m = *r.mesh;
        const Mat4 world = r.Xform().LocalToWorld();
        const Vec3 half = (m.boundsMax - m.boundsMin) * 0.5f;
        const Vec3 centre(world * Vec4((m.boundsMin + m.boundsMax) * 0.5f, 1));
        float up = 0, reach = 0;
        for (int i = 0; i < 3; ++i) {
            const Vec3 axis = Vec3(world[i]) * half[i];
            up += std::fabs(axis.y);
            reach += std::fabs(glm::dot(axis, heading));
        }
        top = std::max(top, centre.y + up);
        const float along = glm::dot(centre - origin, heading);
        front = std::max(front, along + reach);
        back = std::min(back, along - reach);
    });
    if (length) *length = front - back;
    return top;
}

void PointerAbovePlayer::LateUpdate() {
    // On foot the driver is the one to guide; else the vehicle being driven.
    SceneObject* followed = GetScene().FindWithTag(Tags::Character);
    if (!followed) followed = GetScene().FindWithTag(Tags::Player);
    if (!followed) return;
    float length = 0;
    const float want = TopOf(*followed, &length) + clearance;
    const float scale = lengthPerScale > 0 ? std::max(1.f, length / lengthPerScale) : 1.f;
    Xform().SetLocalScale(Vec3(scale));
    if (followed != followed_) {
        height_ = want;  // a new target: no sweep across the map
        followed_ = followed;
    } else {
        height_ += (want - height_) * std::clamp(Time::unscaledDeltaTime() * smoothing, 0.f, 1.f);
    }
    Vec3 at = followed->Xform().Position();
    Xform().SetPosition(Vec3(at.x, height_, at.z));
}

}  // namespace ah
