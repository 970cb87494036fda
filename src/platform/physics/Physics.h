// Scene queries against the running scene's physics world, and world settings.
#pragma once

#include <span>

#include "platform/engine/Math.h"

namespace ah {

class Collider;
class RigidBody;
class Scene;

struct RaycastHit {
    Vec3 point{0};                   // world hit point
    Vec3 normal{0, 1, 0};            // world surface normal at the hit
    float distance = 0;              // from the ray origin
    Collider* collider = nullptr;    // what was hit
    RigidBody* rigidbody = nullptr;  // its body, nullptr for static scenery
};

/// What a ray or sphere cast (or an overlap test) may hit.
struct RayFilter {
    bool hitTriggers = false;                          // trigger colliders are skipped unless set
    const RigidBody* ignoreBody = nullptr;             // e.g. the vehicle casting its own wheel rays
    std::span<const RigidBody* const> ignoreBodies{};  // more bodies passed through (not copied: keep alive)
};

class Physics {
  public:
    /// Closest hit along `direction` (need not be normalised) within `maxDistance`. Casts in the
    /// running scene; false when nothing is hit or there is no scene.
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                        RayFilter filter = {});
    /// The same against one scene's world.
    static bool Raycast(Scene& scene, Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                        RayFilter filter = {});

    /// Closest hit of a sphere of `radius` swept from `origin` along `direction` within
    /// `maxDistance`; `hit.distance` is how far the centre got. Something the sphere already
    /// touches at `origin` may be missed: start it in free space.
    static bool SphereCast(Scene& scene, Vec3 origin, float radius, Vec3 direction, float maxDistance,
                           RaycastHit& hit, RayFilter filter = {});
    /// Whether a sphere at `center` overlaps any collider the filter lets through; the first
    /// one found goes to `*first` when given.
    static bool CheckSphere(Scene& scene, Vec3 center, float radius, RayFilter filter = {},
                            Collider** first = nullptr);

    static Vec3 Gravity();
    static void SetGravity(Vec3 g);  // applies to the running scene and to scenes loaded later
};

}  // namespace ah
