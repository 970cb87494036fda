#include "level/PointerAbovePlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/TriggerTags.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshRenderer.h"

namespace ah {

void PointerAbovePlayer::Reflect(TypeBuilder<PointerAbovePlayer>& t) {
    t.Field<&PointerAbovePlayer::clearance>("clearance")
        .Field<&PointerAbovePlayer::smoothing>("smoothing")
        .Field<&PointerAbovePlayer::lengthPerScale>("lengthPerScale")
        .Field<&PointerAbovePlayer::personScale>("personScale")
        .Field<&PointerAbovePlayer::personClearance>("personClearance")
        .Field<&PointerAbovePlayer::face>("face");
}

void PointerAbovePlayer::Start() {
    if (Transform* f = face.Get()) faceRest_ = f->LocalRotation();
}

namespace {

// The roll by `roll` scaled by `share` (0..1), for the rare views from nearly along the axis.
[[gnu::noinline, gnu::cold]] Quat ScaledRoll(float x, float y, float share) {
    float roll = std::atan2(-x, y);
    const float half = glm::pi<float>() / 2;
    if (roll > half) roll -= 2 * half;
    if (roll < -half) roll += 2 * half;
    return glm::angleAxis(roll * share, Vec3(0, 0, 1));
}

}  // namespace

// The roll about the arrow's axis that brings its face's normal nearest the camera. Both faces
// look alike, so the roll stays within a quarter turn either way; seen from (nearly) along its
// axis the arrow stays level, as no roll shows it better and the direction across flips there.
void PointerAbovePlayer::FaceTheCamera() {
    Transform* f = face.Get();
    const Camera* camera = Camera::Main();
    if (!f || !camera) return;
    const Transform& arrow = Xform();
    const Vec3 eye = camera->Xform().Position(), at = arrow.Position();
    const Quat turn = arrow.Rotation();
    if (f == faced_.face && f->ChangeStamp() == faced_.stamp && eye == faced_.camera && at == faced_.arrow &&
        turn == faced_.rotation)
        return;
    faced_ = {eye, at, turn, nullptr, 0};
    const Vec3 toCamera = glm::inverse(turn) * (eye - at);
    const float distance = glm::length(toCamera), across = glm::length(Vec2(toCamera));
    if (distance < 1e-3f) return;
    // A turn by a about +z takes the face's normal (0, 1, 0) to (-sin a, cos a, 0).
    const float share = std::clamp((across / distance - 0.15f) / 0.25f, 0.f, 1.f);
    if (share < 1) [[unlikely]] {
        f->SetLocalRotation(ScaledRoll(toCamera.x, toCamera.y, share) * faceRest_);
    } else {
        // The whole roll, straight from its cosine and sine (the view across the axis): turned
        // by half a turn into the quarter turns either way, then halved for the quaternion.
        float c = toCamera.y / across, s = -toCamera.x / across;
        if (c < 0) c = -c, s = -s;
        const float halfCos = std::sqrt((1 + c) * 0.5f);  // at least cos(45 degrees)
        f->SetLocalRotation(Quat(halfCos, 0, 0, s / (2 * halfCos)) * faceRest_);
    }
    faced_.face = f;
    faced_.stamp = f->ChangeStamp();
}

Vec3 PointerAbovePlayer::Heading(const SceneObject& o) {
    // The level part of the object's forward axis, the third column of its rotation's matrix.
    const Quat q = o.Xform().Rotation();
    const Vec2 level(2 * (q.x * q.z + q.w * q.y), 1 - 2 * (q.x * q.x + q.y * q.y));
    const float length = glm::length(level);
    return length > 1e-3f ? Vec3(level.x / length, 0, level.y / length) : Vec3(0, 0, 1);
}

// A box's highest corner (and its reach along the heading) is its centre plus each of its axes'
// extents turned into world space, whichever way they point: no need to turn all eight corners.
void PointerAbovePlayer::Add(const MeshRenderer& r, Vec3 origin, Vec3 heading, Extent& e) {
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
    e.top = std::max(e.top, centre.y + up);
    const float along = glm::dot(centre - origin, heading);
    e.front = std::max(e.front, along + reach);
    e.back = std::min(e.back, along - reach);
}

float PointerAbovePlayer::TopOf(const SceneObject& o, float* length) {
    const Vec3 origin = o.Xform().Position(), heading = Heading(o);
    Extent e{origin.y};
    o.ForEachComponentInChildren<MeshRenderer>([&](const MeshRenderer& r) { Add(r, origin, heading, e); });
    if (length) *length = e.front - e.back;
    return e.top;
}

namespace {

constexpr uint8_t kRestless = 8;  // frames between the measures of a part that keeps moving

}  // namespace

[[gnu::noinline, gnu::cold]] void PointerAbovePlayer::ListParts(const SceneObject& o, uint64_t version) {
    parts_.clear();
    o.ForEachComponentInChildren<MeshRenderer>([&](const MeshRenderer& r) { parts_.push_back({&r}); }, true);
    listFor_ = &o;
    listVersion_ = version;
}

// The part's box in the followed object's frame, once it holds still there.
[[gnu::noinline]] void PointerAbovePlayer::Box(Part& p, const Transform& root) {
    const Mat4 local = glm::inverse(root.LocalToWorld()) * p.renderer->Xform().LocalToWorld();
    const Vec3 half = (p.mesh->boundsMax - p.mesh->boundsMin) * 0.5f;
    p.centre = Vec3(local * Vec4((p.mesh->boundsMin + p.mesh->boundsMax) * 0.5f, 1));
    for (int i = 0; i < 3; ++i) p.axes[i] = Vec3(local[i]) * half[i];
    p.boxed = true;
}

// A part measured in the world as it stands now, kept for the frames it is not measured.
[[gnu::noinline]] void PointerAbovePlayer::Measure(Part& p, Vec3 origin, Vec3 heading) {
    const float far = std::numeric_limits<float>::max();
    Extent m{-far, -far, far};
    Add(*p.renderer, origin, heading, m);
    p.last = {m.top - origin.y, m.front, m.back};
}

float PointerAbovePlayer::TopOfFollowed(const SceneObject& o, float& length) {
    const uint64_t version = GetScene().StructureVersion();
    if (&o != listFor_ || version != listVersion_) [[unlikely]]
        ListParts(o, version);
    const Transform& root = o.Xform();
    const Vec3 origin = root.Position(), heading = Heading(o);
    // The followed object's pose, once a part needs it: its matrix's second row gives a point's
    // height, and the heading taken into its frame a point's reach along it.
    bool haveFrame = false;
    Vec3 up(0), along(0);
    float baseUp = 0, baseAlong = 0;
    Extent e{origin.y};
    // What TopOf walks: the renderers of active objects, in the same order.
    for (Part& p : parts_) {
        const MeshRenderer& r = *p.renderer;
        if (!r.Object().ActiveInHierarchy() || !r.mesh || !r.IsEnabled()) {
            // Its last measure may be old when it comes back: it is measured again if it moves.
            p.moved = false;
            p.skip = 0;
            continue;
        }
        const bool sameMesh = r.mesh.get() == p.mesh;
        bool measured = false;  // else its last measure is carried along
        if (p.skip > 0 && sameMesh) {
            if (--p.skip == 0) {
                // Its turn: the chain noted with the measure tells next frame whether it still moves.
                p.chain = r.Xform().StampsUpTo(&root);
                Measure(p, origin, heading);
            }
            measured = true;
        } else if (const uint64_t chain = r.Xform().StampsUpTo(&root); chain != p.chain || !sameMesh) {
            p.chain = chain;
            p.mesh = r.mesh.get();
            p.boxed = false;
            p.skip = 0;
            if (p.moved && sameMesh) {
                // Moved again since last frame's measure: it keeps moving, so that measure stands
                // for a few frames.
                p.skip = kRestless - 1;
            } else {
                // Moved this frame (or new): measured in the world as it stands, boxed once it
                // holds still.
                p.moved = true;
                Measure(p, origin, heading);
            }
            measured = true;
        }
        if (measured) {
            e.top = std::max(e.top, origin.y + p.last.top);
            e.front = std::max(e.front, p.last.front);
            e.back = std::min(e.back, p.last.back);
            continue;
        }
        p.moved = false;
        if (!haveFrame) {
            const Mat4 world = root.LocalToWorld();
            up = Vec3(world[0].y, world[1].y, world[2].y);
            along = glm::transpose(glm::mat3(world)) * heading;
            baseUp = world[3].y;
            baseAlong = glm::dot(Vec3(world[3]) - origin, heading);
            haveFrame = true;
        }
        if (!p.boxed) [[unlikely]]
            Box(p, root);
        float top = 0, reach = 0;
        for (const Vec3& axis : p.axes) {
            top += std::fabs(glm::dot(axis, up));
            reach += std::fabs(glm::dot(axis, along));
        }
        const float at = baseAlong + glm::dot(p.centre, along);
        e.top = std::max(e.top, baseUp + glm::dot(p.centre, up) + top);
        e.front = std::max(e.front, at + reach);
        e.back = std::min(e.back, at - reach);
    }
    length = e.front - e.back;
    return e.top;
}

void PointerAbovePlayer::LateUpdate() {
    // On foot the driver is the one to guide; else the vehicle being driven.
    SceneObject* followed = GetScene().FindWithTag(Tags::Character);
    const bool onFoot = followed != nullptr;
    if (!followed) followed = GetScene().FindWithTag(Tags::Player);
    if (!followed) return;
    float length = 0;
    const float want = TopOfFollowed(*followed, length) + (onFoot ? personClearance : clearance);
    float scale = lengthPerScale > 0 ? std::max(1.f, length / lengthPerScale) : 1.f;
    if (onFoot) scale = personScale;
    if (Xform().LocalScale() != Vec3(scale)) Xform().SetLocalScale(Vec3(scale));
    if (followed != followed_) {
        height_ = want;  // a new target: no sweep across the map
        followed_ = followed;
    } else {
        height_ += (want - height_) * std::clamp(Time::unscaledDeltaTime() * smoothing, 0.f, 1.f);
    }
    const Vec3 at = followed->Xform().Position(), place(at.x, height_, at.z);
    // Moved only when it is elsewhere, so a still arrow keeps its pose (and version) as it is.
    if (Xform().Position() != place) Xform().SetPosition(place);
    FaceTheCamera();
}

}  // namespace ah
