// Base of every behaviour attached to a scene object. The frame loop (Engine.h) calls the hooks
// in a fixed order; see Engine.h for the whole lifecycle. Fields hold scene references (Ref) and
// tuning values with their defaults as member initialisers; each type registers its fields and
// bindable methods in a static Reflect() (Reflection.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Sequence.h"

namespace ah {

class SceneObject;
class Transform;
class Scene;
class Collider;
struct TypeInfo;

/// What a collision callback receives (solid, non-trigger contacts).
struct Collision {
    Collider* other = nullptr;  // the other collider
    float impulse = 0;          // strength of the first contact, N*s
    float relativeSpeed = 0;    // m/s along the contact normal
};

class Component : public Object {
  public:
    ~Component() override;

    // Lifecycle hooks, in the order the frame loop calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Trigger and collision callbacks, after each physics step.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}

    SceneObject& Object() const { return *object_; }
    Transform& Xform() const;
    Scene& GetScene() const;
    bool IsEnabled() const { return enabled_; }
    /// Enabling calls OnEnable (and queues Start) when the object is active; disabling calls OnDisable.
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    const TypeInfo* Type() const { return type_; }
    std::string TypeName() const;
    /// "TypeName on /Path/To/Object", for log lines.
    std::string Describe() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    /// Start a sequence owned by this component. Refused (logged) when the object is inactive.
    void StartSequence(Sequence sequence);
    /// End every sequence this component started.
    void StopAllSequences();

    /// Call `method` after `delay` seconds of scaled time (runs on while disabled or inactive).
    template <class T>
    void Invoke(void (T::*method)(), float delay);
    template <class T>
    void InvokeRepeating(void (T::*method)(), float delay, float interval);
    void InvokeCall(std::function<void()> call, float delay, float interval = -1, const char* name = "");
    void CancelInvoke();
    bool IsInvoking() const;

    // Engine side.
    bool Awoken() const { return awoken_; }
    bool Started() const { return started_; }

  private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool queuedForStart_ = false;
    bool onEnableCalled_ = false;  // OnEnable ran more recently than OnDisable
    int64_t order_ = 0;            // creation order, stands for hierarchy order
};

}  // namespace ah

#include "platform/engine/SceneObject.h"

namespace ah {

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
void Component::Invoke(void (T::*method)(), float delay) {
    T* self = static_cast<T*>(this);
    InvokeCall([self, method] { (self->*method)(); }, delay, -1);
}
template <class T>
void Component::InvokeRepeating(void (T::*method)(), float delay, float interval) {
    T* self = static_cast<T*>(this);
    InvokeCall([self, method] { (self->*method)(); }, delay, interval);
}

}  // namespace ah
