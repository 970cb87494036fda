/*
 * Passes velocities, forces, pose requests and sleep settings on to a Bullet body while the world
 * simulates it, and falls back to stored values or the transform otherwise. OnEnable hands the
 * component to the world of its scene and OnDisable takes it back; the state pointer held here,
 * and the flag inside it, decide which path a call takes. Velocities are also kept on the
 * component, so they can be set before a body exists. Forces are not kept: without a live body
 * they are dropped.
 */
#include "platform/physics/RigidBody.h"

#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BulletWorld.h"

namespace ah {

namespace {
// A state can exist while its body is outside the world, so both are tested. Null sends the caller
// to its fallback.
btRigidBody* Live(const RigidBody& r) {
    BodyState* s = r.State();
    return s && s->inWorld ? s->rb.get() : nullptr;
}
}  // namespace

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
    // The world is reached through the state here, not through GetScene(); with no state there is
    // nothing to remove.
    if (BodyState* s = State()) s->world->scene->Extension<PhysicsWorld>().RemoveBody(*this);
}

void RigidBody::OnEnable() {
    WorldOf(GetScene()).AddBody(*this);
}
void RigidBody::OnDisable() {
    if (State()) WorldOf(GetScene()).RemoveBody(*this);
}
void RigidBody::OnDestroy() {
    OnDisable();
}

Vec3 RigidBody::Velocity() const {
    if (btRigidBody* b = Live(*this)) return FromBt(b->getLinearVelocity());
    return pendingVelocity_;
}
void RigidBody::SetVelocity(Vec3 v) {
    // Stored even when a body is live, so the pending value is there for the world to read when it
    // takes a body up.
    pendingVelocity_ = v;
    if (btRigidBody* b = Live(*this)) {
        b->setLinearVelocity(ToBt(v));
        // Bullet does not move a sleeping body, so the new velocity would show no effect until
        // something else woke it.
        b->activate(true);
    }
}
Vec3 RigidBody::AngularVelocity() const {
    if (btRigidBody* b = Live(*this)) return FromBt(b->getAngularVelocity());
    return pendingAngularVelocity_;
}
void RigidBody::SetAngularVelocity(Vec3 w) {
    pendingAngularVelocity_ = w;
    if (btRigidBody* b = Live(*this)) {
        b->setAngularVelocity(ToBt(w));
        b->activate(true);
    }
}
// Bullet takes the point relative to the centre of mass, in world axes, and adds the spin's part
// to the linear velocity.
Vec3 RigidBody::PointVelocity(Vec3 p) const {
    if (btRigidBody* b = Live(*this))
        return FromBt(b->getVelocityInLocalPoint(ToBt(p) - b->getCenterOfMassPosition()));
    return pendingVelocity_;
}

void RigidBody::AddForce(Vec3 f, ForceMode mode) {
    btRigidBody* b = Live(*this);
    if (!b || isKinematic) return;
    b->activate(true);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(ToBt(f));
            break;
        case ForceMode::Acceleration:
            // Force is mass times acceleration: with mass 2 and f = 3 the force is 6, and Bullet's
            // division by the mass gives 3 again. The floor matches the clamp on the mass field.
            b->applyCentralForce(ToBt(f * std::max(mass, 0.001f)));
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(ToBt(f));
            break;
        case ForceMode::VelocityChange:
            b->setLinearVelocity(b->getLinearVelocity() + ToBt(f));
            break;
    }
}

void RigidBody::AddForceAtPosition(Vec3 f, Vec3 p, ForceMode mode) {
    btRigidBody* b = Live(*this);
    if (!b || isKinematic) return;
    b->activate(true);
    btVector3 rel = ToBt(p) - b->getCenterOfMassPosition();
    float m = std::max(mass, 0.001f);
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(ToBt(f), rel);
            break;
        case ForceMode::Acceleration:
            b->applyForce(ToBt(f * m), rel);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(ToBt(f), rel);
            break;
        case ForceMode::VelocityChange:
            // Scaled by the mass so that the linear velocity changes by f: mass 2 and f = 3 make
            // an impulse of 6, which is 3 m/s. The offset adds spin on top.
            b->applyImpulse(ToBt(f * m), rel);
            break;
    }
}

void RigidBody::AddTorque(Vec3 t, ForceMode mode) {
    btRigidBody* b = Live(*this);
    if (!b || isKinematic || freezeRotation) return;
    b->activate(true);
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(ToBt(t));
            break;
        case ForceMode::Acceleration:
            // Bullet stores only the inverse inertia tensor. Inverting it gives the inertia in
            // world axes, which turns an angular acceleration into the torque that causes it.
            b->applyTorque(b->getInvInertiaTensorWorld().inverse() * ToBt(t));
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(ToBt(t));
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + ToBt(t));
            break;
    }
}

void RigidBody::MovePosition(Vec3 p) {
    // With a state the request is only recorded, and a second call before it is used replaces the
    // first. Without one the transform moves at once.
    if (BodyState* s = State()) {
        s->hasMovePos = true;
        s->movePos = p;
    } else {
        Xform().SetPosition(p);
    }
}
void RigidBody::MoveRotation(Quat q) {
    if (BodyState* s = State()) {
        s->hasMoveRot = true;
        s->moveRot = glm::normalize(q);
    } else {
        Xform().SetRotation(q);
    }
}

Vec3 RigidBody::Position() const {
    if (BodyState* s = State(); s && s->inWorld) {
        Vec3 p;
        Quat q;
        // Bullet places a body by its centre of mass, so the object's position comes from the
        // world's conversion; the rotation below needs no such offset.
        s->world->BodyObjectPose(*s, p, q);
        return p;
    }
    return Object().Xform().Position();
}
Quat RigidBody::Rotation() const {
    if (BodyState* s = State(); s && s->inWorld) return FromBt(s->rb->getWorldTransform().getRotation());
    return Object().Xform().Rotation();
}

void RigidBody::WakeUp() {
    if (btRigidBody* b = Live(*this)) b->activate(true);
}
bool RigidBody::IsSleeping() const {
    btRigidBody* b = Live(*this);
    return b && !b->isActive();
}
void RigidBody::SetNeverSleep(bool never) {
    neverSleep_ = never;
    if (btRigidBody* b = Live(*this)) {
        // Bullet's ordinary state setter refuses to leave DISABLE_DEACTIVATION, so both directions
        // use the forced one.
        if (never)
            b->forceActivationState(DISABLE_DEACTIVATION);
        else if (!isKinematic)
            b->forceActivationState(ACTIVE_TAG);
    }
}

void RigidBody::Reflect(TypeBuilder<RigidBody>& t) {
    t.Field<&RigidBody::mass>("mass")
        .Field<&RigidBody::drag>("drag")
        .Field<&RigidBody::friction>("friction")
        .Field<&RigidBody::angularDrag>("angularDrag")
        .Field<&RigidBody::useGravity>("useGravity")
        .Field<&RigidBody::isKinematic>("isKinematic")
        .Field<&RigidBody::freezeRotation>("freezeRotation")
        .Field<&RigidBody::centerOfMass>("centerOfMass");
}

}  // namespace ah
