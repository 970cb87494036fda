#include "platform/engine/Transform.h"

#include <algorithm>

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

void Transform::Changed() {
    ++stamp_;
    MarkWorldStale();
}

void Transform::MarkWorldStale() {
    if (worldStale_) return;  // so is everything below
    worldStale_ = true;
    ++worldVersion_;
    if (watchers_ && !queued_) {
        queued_ = true;
        owner_->GetScene().QueueMoved(*this);
    }
    for (Transform* c : children_) c->MarkWorldStale();
}

void Transform::AddWatcher() {
    ++watchers_;
    World();  // a fresh pose: the next change marks it stale, which is what queues it
}

void Transform::RemoveWatcher() {
    if (watchers_ > 0) --watchers_;
}

// The same arithmetic as composing the chain on every call, done once per change. The local
// matrix is translate * rotate * scale written out: the products with the identity's zeros and
// ones that composing them would add change no value.
const Transform& Transform::World() const {
    if (!worldStale_) return *this;
    Mat4 local = glm::mat4_cast(localRotation_);
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = Vec4(localPosition_, 1);
    if (parent_) {
        const Transform& p = parent_->World();
        world_ = p.world_ * local;
        worldPosition_ = Vec3(p.world_ * Vec4(localPosition_, 1));
        worldRotation_ = p.worldRotation_ * localRotation_;
        worldScale_ = p.worldScale_ * localScale_;
    } else {
        world_ = local;
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldStale_ = false;
    return *this;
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

Mat4 Transform::LocalToWorld() const {
    return World().world_;
}

Vec3 Transform::Position() const {
    return World().worldPosition_;
}

Quat Transform::Rotation() const {
    return World().worldRotation_;
}

Vec3 Transform::LossyScale() const {
    return World().worldScale_;
}

Vec3 Transform::TransformPoint(Vec3 p) const {
    return Vec3(World().world_ * Vec4(p, 1));
}

Vec3 Transform::InverseTransformPoint(Vec3 p) const {
    return Vec3(glm::inverse(LocalToWorld()) * Vec4(p, 1));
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
