#include "platform/engine/Transform.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"

namespace ah {

Transform::Transform(SceneObject& owner) : owner_(&owner) {
    ShareLife(owner.LifeToken());
}

Transform::~Transform() {
    if (queued_) owner_->GetScene().ForgetMoved(*this);
}

const std::string& Transform::Name() const {
    return owner_->Name();
}

void Transform::MarkWorldStale() {
    if (!fresh_) return;                  // so is everything below
    const bool below = fresh_ & kMatrix;  // else nothing below is current
    fresh_ = 0;
    ++worldVersion_;
    if (watchers_ && !queued_) {
        queued_ = true;
        owner_->GetScene().QueueMoved(*this);
    }
    if (below)
        for (Transform* c : children_) c->MarkWorldStale();
}

void Transform::AddWatcher() {
    ++watchers_;
    Pose();  // a fresh pose: the next change marks it stale, which is what queues it
}

void Transform::RemoveWatcher() {
    if (watchers_ > 0) --watchers_;
}

namespace {

// glm's products, four lanes at a time in the very order of operations glm uses, so every value
// comes out bit for bit as glm's own (replays and the physics read them).
typedef float Lanes __attribute__((vector_size(16)));

Lanes Load(const Vec4& v) {
    Lanes r;
    std::memcpy(&r, &v, sizeof r);
    return r;
}
Lanes Splat(float f) {
    return Lanes{f, f, f, f};
}

// glm's mat4 * mat4: each column ((a0 b0 + a1 b1) + a2 b2) + a3 b3.
void Multiply(const Mat4& a, const Mat4& b, Mat4& out) {
    const Lanes a0 = Load(a[0]), a1 = Load(a[1]), a2 = Load(a[2]), a3 = Load(a[3]);
    for (int j = 0; j < 4; ++j) {
        const Lanes r = a0 * Splat(b[j][0]) + a1 * Splat(b[j][1]) + a2 * Splat(b[j][2]) + a3 * Splat(b[j][3]);
        std::memcpy(&out[j], &r, sizeof r);
    }
}

// glm's mat4 * vec4(p, 1): (m0 x + m1 y) + (m2 z + m3 1).
Vec3 MultiplyPoint(const Mat4& m, Vec3 p) {
    const Lanes r = (Load(m[0]) * Splat(p.x) + Load(m[1]) * Splat(p.y)) +
                    (Load(m[2]) * Splat(p.z) + Load(m[3]) * Splat(1.f));
    return Vec3(r[0], r[1], r[2]);
}

}  // namespace

// The same arithmetic as composing the chain on every call, done once per change. The local
// matrix is translate * rotate * scale written out: the products with the identity's zeros and
// ones that composing them would add change no value.
void Transform::ComputeMatrix() const {
    Mat4 local = glm::mat4_cast(localRotation_);
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = Vec4(localPosition_, 1);
    if (parent_)
        Multiply(parent_->Matrix().world_, local, world_);
    else
        world_ = local;
    fresh_ |= kMatrix;
}

// A pose needs the parent's matrix and pose, not this transform's own matrix. The position
// comes from the parent's matrix as a point, as it always has: not from this matrix's last
// column, whose sums run in another order.
void Transform::ComputePose() const {
    if (parent_) {
        const Transform& p = parent_->Matrix().Pose();
        worldPosition_ = MultiplyPoint(p.world_, localPosition_);
        worldRotation_ = p.worldRotation_ * localRotation_;
        worldScale_ = p.worldScale_ * localScale_;
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    fresh_ |= kPose;
}

const Mat4& Transform::WorldToLocal() const {
    Matrix();
    if (!(fresh_ & kInverse)) {
        worldInverse_ = glm::inverse(world_);
        fresh_ |= kInverse;
    }
    return worldInverse_;
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Changed();
}
void Transform::SetLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    Changed();
}
void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    Changed();
}

Vec3 Transform::TransformPoint(Vec3 p) const {
    return MultiplyPoint(Matrix().world_, p);
}

Vec3 Transform::InverseTransformPoint(Vec3 p) const {
    return MultiplyPoint(WorldToLocal(), p);
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::Rotate(Vec3 e, bool worldSpace) {
    Quat r = math::Euler(e);
    if (worldSpace)
        SetRotation(r * Rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

void Transform::Translate(Vec3 d, bool worldSpace) {
    SetPosition(Position() + (worldSpace ? d : Rotation() * d));
}

void Transform::LookAt(Vec3 target, Vec3 up) {
    SetRotation(math::LookRotation(target - Position(), up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    Vec3 wp = Position();
    Quat wr = Rotation();
    Vec3 ws = LossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else {
        owner_->GetScene().RemoveRoot(*owner_);
    }
    parent_ = parent;
    MarkWorldStale();
    if (parent_)
        parent_->children_.push_back(this);
    else
        owner_->GetScene().AddRoot(*owner_);  // still part of the scene's hierarchy
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = parent_ ? parent_->LossyScale() : Vec3(1);
        SetLocalScale(Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    Changed();
    owner_->GetScene().OnReparented();
    owner_->OnParentChanged();
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount())
        throw MissingReference("child " + std::to_string(index) + " of " + owner_->Path() +
                               " is out of range (" + std::to_string(ChildCount()) + " children)");
    return *children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->Name() == part) {
                next = c;
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

int Transform::SiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

uint64_t Transform::StampsUpTo(const Transform* ancestor, bool* reached) const {
    uint64_t sum = 0;
    const Transform* t = this;
    for (; t && t != ancestor; t = t->parent_) sum += t->stamp_;
    if (reached) *reached = t == ancestor;
    return sum;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

}  // namespace ah
