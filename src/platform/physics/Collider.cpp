/*
 * Keeps a collider registered with its scene's physics world while it is enabled, and passes
 * setting changes on. A null state means unregistered: removal is then skipped, and a changed
 * setting is merely stored.
 */
#include "platform/physics/Collider.h"

#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BulletWorld.h"

namespace ah {

Collider::Collider() = default;

// Catches a collider destroyed while still registered, which would leave the world pointing at
// freed memory.
Collider::~Collider() {
    if (ColliderState* s = State()) s->world->scene->Extension<PhysicsWorld>().RemoveCollider(*this);
}

void Collider::OnEnable() {
    WorldOf(GetScene()).AddCollider(*this);
}
void Collider::OnDisable() {
    if (State()) WorldOf(GetScene()).RemoveCollider(*this);
}
void Collider::OnDestroy() {
    OnDisable();
}

// Once built, the world's recorded owner answers. Before that the search climbs from the
// collider's own object, passing over disabled bodies.
RigidBody* Collider::AttachedRigidbody() const {
    if (ColliderState* s = State(); s && s->built) return s->owner ? s->owner->body : nullptr;
    // Not placed yet: the body it will join.
    for (const Transform* t = &Object().Xform(); t; t = t->Parent())
        for (RigidBody* b : t->Object().GetComponents<RigidBody>())
            if (b->IsActiveAndEnabled()) return b;
    return nullptr;
}

void Collider::SetTrigger(bool trigger) {
    Set(isTrigger_, trigger);
}
void Collider::SetCenter(Vec3 center) {
    Set(center_, center);
}

void Collider::SettingsChanged() {
    if (ColliderState* s = State()) s->world->ColliderChanged(*s);
}

void Collider::Reflect(TypeBuilder<Collider>& t) {
    t.Field<&Collider::isTrigger_>("isTrigger").Field<&Collider::center_>("center");
}

}  // namespace ah
