// Scene queries against the running scene's physics world, and world settings.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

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

/// Lets sphere casts made again and again around one place (a chase camera's, frame after
/// frame) skip the walk through the resting scenery's tree: the resting objects near the last
/// casts are remembered and looked up afresh only once the resting scenery changed (something
/// woke, settled, moved, came or went) or a cast leaves that neighbourhood. Casts answer exactly
/// as without it. One per caller; what it remembers is looked at only while the version it was
/// found in holds (versions are never reused, across worlds too).
class SweepCache {
  public:
    explicit SweepCache(float reach = 4) : reach(reach) {}
    float reach;  // m remembered around a cast's bounds when the neighbourhood is looked up

    // Kept by the physics queries.
    uint64_t version = 0;              // the resting scenery's version it was found in (0: nothing found yet)
    Vec3 lo{0}, hi{0};                 // the neighbourhood's bounds
    std::vector<const void*> resting;  // the resting objects whose bounds meet it
    int lookups = 0;                   // times the neighbourhood was looked up (for tests)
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
                           RaycastHit& hit, RayFilter filter = {}, SweepCache* cache = nullptr);
    /// Whether a sphere at `center` overlaps any collider the filter lets through; the first
    /// one found goes to `*first` when given.
    static bool CheckSphere(Scene& scene, Vec3 center, float radius, RayFilter filter = {},
                            Collider** first = nullptr);

    static Vec3 Gravity();
    static void SetGravity(Vec3 g);  // applies to the running scene and to scenes loaded later
};

}  // namespace ah
