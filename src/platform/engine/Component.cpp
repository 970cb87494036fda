/*
 * Passes a component's requests on to its object and that object's scene, which are reached
 * through object_. The pointer is used without a check, so these calls need a component already
 * attached to an object.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Scene.h"

namespace ah {

Component::~Component() {
    Kill();
}

Transform& Component::Xform() const {
    return object_->Xform();
}
Scene& Component::GetScene() const {
    return object_->GetScene();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && object_->ActiveInHierarchy();
}

// The flag changes before the scene is called, so a hook run from there sees the new state. In a
// scene that is not live, or on an inactive object, the scene is told of the change but asked to
// run no hook.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Scene& s = object_->GetScene();
    s.NoteEligibilityChange();
    if (!s.IsLive() || !object_->ActiveInHierarchy()) return;
    if (enabled)
        s.AwakeAndEnable(*this);
    else
        s.DisableComponent(*this);
}

std::string Component::TypeName() const {
    // Without type info the name falls back to the compiler's own for the object's actual class.
    return type_ ? type_->name : std::string(typeid(*this).name());
}

std::string Component::Describe() const {
    return TypeName() + " on " + object_->Path();
}

void Component::StartSequence(Sequence sequence) {
    object_->GetScene().StartSequence(*this, std::move(sequence));
}
void Component::StopAllSequences() {
    object_->GetScene().StopSequencesOf(*this);
}

void Component::InvokeCall(std::function<void()> call, float delay, float interval, const char* name) {
    object_->GetScene().AddInvoke(*this, std::move(call), delay, interval, name);
}
void Component::CancelInvoke() {
    object_->GetScene().CancelInvokes(*this);
}
bool Component::IsInvoking() const {
    return object_->GetScene().HasInvokes(*this);
}

}  // namespace ah
