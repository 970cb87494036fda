/*
 * Keeps a scene node's tag, path, active state and component list in step with its Scene.
 * SetActive and OnParentChanged both end in RefreshActive, which derives the cached
 * activeInHierarchy_ from the object's own flag and its parent's cached one, then passes the
 * change down the subtree.
 */
#include "platform/engine/SceneObject.h"

#include "platform/engine/Component.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Scene.h"

namespace ah {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
    scene_->Untag(*this);
    Kill();
}

void SceneObject::SetTag(std::string t) {
    if (t == tag_) return;
    // Untag runs while tag_ still holds the old value, Tag once it holds the new one.
    scene_->Untag(*this);
    tag_ = std::move(t);
    scene_->Tag(*this);
}

std::string SceneObject::Path() const {
    std::string p;
    // Built from the leaf up by prepending: "/Leaf", then "/Child/Leaf".
    for (const Transform* t = &transform_; t; t = t->Parent()) p = "/" + t->Name() + p;
    return p;
}

bool SceneObject::IsStaticInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->Parent())
        if (t->Object().static_) return true;
    return false;
}

void SceneObject::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    RefreshActive(true);
}

void SceneObject::OnParentChanged() {
    RefreshActive(true);
}

void SceneObject::RefreshActive(bool notify) {
    Transform* p = transform_.Parent();
    bool now = active_ && (!p || p->Object().activeInHierarchy_);
    // Children depend on this object only through the cached value, so an unchanged result ends
    // the walk here.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    scene_->NoteEligibilityChange();
    scene_->OnActivityChanged();
    if (notify && scene_->IsLive() && !destroyRequested_) {
        if (now) {
            // Indexed because a hook may add components and reallocate the vector, which would
            // invalidate iterators.
            for (size_t i = 0; i < components_.size(); ++i) scene_->AwakeAndEnable(*components_[i]);
        } else {
            for (auto& c : components_) scene_->DisableComponent(*c);
            scene_->StopSequencesOfObject(*this);
        }
    }
    // Children follow (a copy: hooks may reparent).
    auto children = transform_.Children();
    for (Transform* c : children) c->Object().RefreshActive(notify);
}

Component& SceneObject::AddComponent(const TypeInfo& type) {
    return AddComponent(type.create(), &type);
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> c, const TypeInfo* type) {
    // Owner and type are set before the scene hears of the component, since a live scene may awake
    // it at once.
    c->object_ = this;
    c->type_ = type;
    Component& ref = *c;
    LabelFields(ref);
    components_.push_back(std::move(c));
    scene_->OnComponentAdded(ref);
    return ref;
}

Component* SceneObject::GetComponentByType(std::string_view typeName, int index) const {
    int seen = 0;
    for (auto& c : components_) {
        // Base types match too, and the break counts a component once; index 1 returns the second
        // match.
        for (const TypeInfo* t = c->Type(); t; t = t->base) {
            if (t->name == typeName) {
                if (seen++ == index) return c.get();
                break;
            }
        }
    }
    return nullptr;
}

}  // namespace ah
