// A body simulated by the physics world. Colliders on its object and on child objects (down to
// the next RigidBody) make up its shape. Settings are plain fields; the world applies changes
// before the next physics step. Velocities and forces act on the simulated body at once.
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflection.h"

namespace ah {

/// How AddForce interprets its vector.
enum class ForceMode {
    Force,           // N, applied over the next physics step
    Acceleration,    // m/s^2, applied over the next step whatever the mass
    Impulse,         // N*s, changes the velocity at once
    VelocityChange,  // m/s, added to the velocity at once whatever the mass
};

struct BodyState;  // the world's side of a body (PhysicsWorld.cpp)

class RigidBody : public Component {
  public:
    float mass = 1;               // kg; clamped to at least 0.001
    float drag = 0;               // linear damping per second (0: none)
    float angularDrag = 0.05f;    // angular damping per second
    float friction = 0.5f;        // surface friction of its colliders (a contact uses the product of both)
    bool useGravity = true;       // world gravity acts on it
    bool isKinematic = false;     // moved by MovePosition/MoveRotation or its transform, never by forces
    bool freezeRotation = false;  // no rotation from contacts or torques
    Vec3 centerOfMass{0};         // local offset of the centre of mass from the object origin

    RigidBody();
    ~RigidBody() override;

    /// World velocity, m/s. Readable and settable also before the body is simulated.
    Vec3 Velocity() const;
    void SetVelocity(Vec3 v);
    /// World angular velocity, rad/s.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 w);
    /// Velocity of the body at a world point (linear plus rotation about the centre of mass).
    Vec3 PointVelocity(Vec3 worldPoint) const;

    /// Push the body through its centre of mass; no effect on kinematic bodies.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// Push at a world point (adds a torque about the centre of mass).
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    /// Kinematic: move there during the next step, pushing dynamic bodies on the way.
    /// Dynamic: placed there before the next step, velocity kept.
    void MovePosition(Vec3 worldPosition);
    void MoveRotation(Quat worldRotation);

    /// Pose of the simulated body (the transform follows it after every step).
    Vec3 Position() const;
    Quat Rotation() const;
    /// Wake it up so it takes part in the next step (bodies at rest sleep).
    void WakeUp();
    bool IsSleeping() const;
    /// Keep it from ever falling asleep (vehicles).
    void SetNeverSleep(bool neverSleep);

    /// Simulated by the world right now (its object active and the component enabled).
    bool IsSimulated() const { return state_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(TypeBuilder<RigidBody>& t);

    // World side.
    BodyState* State() const { return state_; }
    void SetState(BodyState* s) { state_ = s; }
    bool NeverSleep() const { return neverSleep_; }
    Vec3 PendingVelocity() const { return pendingVelocity_; }
    Vec3 PendingAngularVelocity() const { return pendingAngularVelocity_; }
    void KeepVelocities(Vec3 v, Vec3 w) {
        pendingVelocity_ = v;
        pendingAngularVelocity_ = w;
    }

  private:
    BodyState* state_ = nullptr;  // owned by the world
    // Values kept while not simulated, handed to the world when it takes the body up.
    Vec3 pendingVelocity_{0};
    Vec3 pendingAngularVelocity_{0};
    bool neverSleep_ = false;
};

}  // namespace ah
