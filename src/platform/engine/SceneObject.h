// A node of a scene: name, tag, active flag, transform and components. Owned by its Scene.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace ah {

class Component;
class Scene;
struct TypeInfo;

class SceneObject : public Object {
  public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string t);
    bool CompareTag(const std::string& t) const { return tag_ == t; }

    bool ActiveSelf() const { return active_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Activation awakes and enables the components at once; deactivation disables them at once.
    void SetActive(bool active);

    /// Scenery that never moves (scene key "static"); the renderer may merge it at load. The flag
    /// covers the object's subtree: moving a static object afterwards is a content fault.
    bool IsStatic() const { return static_; }
    void SetStatic(bool s) { static_ = s; }
    /// Marked static itself or below an object that is.
    bool IsStaticInHierarchy() const;

    Transform& Xform() { return transform_; }
    const Transform& Xform() const { return transform_; }
    Scene& GetScene() const { return *scene_; }
    /// "/Root/Child/Leaf".
    std::string Path() const;
    bool IsDestroyRequested() const { return destroyRequested_; }

    /// Add a component; in a live scene it gets Awake (and OnEnable) at once when active.
    template <class T>
    T& AddComponent();
    Component& AddComponent(const TypeInfo& type);
    Component& AddComponent(std::unique_ptr<Component> c, const TypeInfo* type);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// First T on this object or below (depth first, hierarchy order).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    /// Calls `f(T&)` for each T on this object and below, in the order GetComponentsInChildren
    /// lists them, without building a list (for per-frame code).
    template <class T, class F>
    void ForEachComponentInChildren(F&& f, bool includeInactive = false) const;
    /// Calls `f(T&)` for each T on this object.
    template <class T, class F>
    void ForEachComponent(F&& f) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    Component* GetComponentByType(std::string_view typeName, int index = 0) const;

    // Engine side.
    void OnParentChanged();

  private:
    friend class Scene;
    void RefreshActive(bool notify);
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    bool static_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* SceneObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    ForEachComponent<T>([&](T& t) { out.push_back(&t); });
    return out;
}

template <class T, class F>
void SceneObject::ForEachComponent(F&& f) const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) f(*t);
}

template <class T, class F>
void SceneObject::ForEachComponentInChildren(F&& f, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    ForEachComponent<T>(f);
    for (Transform* c : transform_.Children()) c->Object().ForEachComponentInChildren<T>(f, includeInactive);
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_.Children())
        if (T* t = c->Object().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    ForEachComponentInChildren<T>([&](T& t) { out.push_back(&t); }, includeInactive);
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->Parent())
        if (T* c = t->Object().GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace ah
