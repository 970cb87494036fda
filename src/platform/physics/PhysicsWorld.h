// The physics world of one scene (a scene extension), stepped by the physics module once per
// fixed step, after every FixedUpdate. One step:
//  1. Structural changes since the last step take effect: bodies and colliders that were enabled,
//     disabled or changed (trigger, size, kinematic ...) are rebuilt. A step looks only at the
//     colliders that told it of a change (their setters do), at static ones whose transform moved
//     (they watch it) and at those riding on bodies; every one after a structural change.
//  2. Transforms set by game code since the last step (teleports) reach their bodies; kinematic
//     bodies take their MovePosition/MoveRotation targets.
//  3. Bullet steps 0.02 s; dynamic bodies write their pose back to their transforms.
//  4. Trigger events, then collision enter events.
// Trigger rules: a pair raises events only when at least one collider is a trigger and at least
// one belongs to a rigid body (kinematic counts). Enter when the pair starts overlapping, Stay once
// per step while it overlaps (also in the step of the Enter), Exit when it stops. A collider that
// is disabled, deactivated or destroyed while overlapping sends no Exit; one that is activated
// inside a volume sends Enter in the next step. Calls go to every component of both objects, and
// of the objects of their bodies, disabled components included; never to inactive objects.
#pragma once

#include <memory>

#include "platform/engine/Scene.h"
#include "platform/physics/Physics.h"

namespace ah {

class Collider;
class RigidBody;

class PhysicsWorld : public SceneExtension {
  public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    /// One fixed step (the physics module calls it).
    void Step(float dt);
    /// Apply pending structural changes and teleports now (ray casts do this first).
    void SyncFromScene();

    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, const RayFilter& filter);
    bool SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit& hit,
                    const RayFilter& filter, SweepCache* cache = nullptr);
    bool CheckSphere(Vec3 center, float radius, const RayFilter& filter, Collider** first);

    void SetGravity(Vec3 g);
    Vec3 Gravity() const;

    // Registration, called by the components.
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    /// Something about the body's setup changed: rebuild it before the next step.
    void MarkDirty();

    /// Counters for tests and the benchmark.
    int BodyCount() const;
    int ColliderCount() const;
    int64_t StepCount() const;

    struct Impl;
    Impl& GetImpl() { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
};

/// The world of `scene`, created on first use.
PhysicsWorld& WorldOf(Scene& scene);

}  // namespace ah
