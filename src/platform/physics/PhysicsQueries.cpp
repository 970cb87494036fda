// Ray and sphere casts and sphere overlap tests against a scene's physics world.
#include "platform/engine/Engine.h"
#include "platform/physics/BulletWorld.h"

namespace ah {

namespace {

// The body state behind an object: the object's own for a body, the owner for a separate collider.
// Null for a collider without an owner and for an object of neither kind, so ignoring bodies never
// hides those.
const BodyState* OwnerOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kKindBody) return static_cast<const BodyState*>(o->getUserPointer());
    if (o->getUserIndex() == kKindCollider)
        return static_cast<const ColliderState*>(o->getUserPointer())->owner;
    return nullptr;
}

// Whether a query with `filter` may hit the object of `proxy`.
bool Passes(const btBroadphaseProxy* proxy, const RayFilter& filter) {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!o) return false;
    if (o->getUserIndex() == kKindCollider) {
        auto* c = static_cast<const ColliderState*>(o->getUserPointer());
        if (c->trigger && !filter.hitTriggers) return false;
    } else if (!o->hasContactResponse()) {
        return false;  // a body without colliders
    }
    // Looking up the owner is only worth it when some body is to be ignored.
    if (filter.ignoreBody || !filter.ignoreBodies.empty()) {
        const BodyState* owner = OwnerOf(o);
        // The null check matters when only ignoreBodies is set: a state whose body is gone would
        // otherwise equal the null ignoreBody and be filtered out.
        if (owner && owner->body) {
            if (owner->body == filter.ignoreBody) return false;
            for (const RigidBody* b : filter.ignoreBodies)
                if (owner->body == b) return false;
        }
    }
    return true;
}

// The collider (and its body) a query hit: a compound child by its index, else the object's own.
void FillHit(const btCollisionObject* o, int childIndex, RaycastHit& hit) {
    // Cleared first because callers may reuse a hit: an object of neither kind, or a body without
    // children, must not keep the last query's collider.
    hit.collider = nullptr;
    hit.rigidbody = nullptr;
    if (o->getUserIndex() == kKindCollider) {
        auto* c = static_cast<const ColliderState*>(o->getUserPointer());
        hit.collider = c->collider;
        hit.rigidbody = c->owner ? c->owner->body : nullptr;
    } else if (o->getUserIndex() == kKindBody) {
        auto* b = static_cast<const BodyState*>(o->getUserPointer());
        hit.rigidbody = b->body;
        // An index of -1 or past the end falls back to the first child, so a body that has
        // children still names one of its colliders.
        if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size()))
            hit.collider = b->children[childIndex]->collider;
        else if (!b->children.empty())
            hit.collider = b->children[0]->collider;
    }
}

struct FilteredRay : btCollisionWorld::ClosestRayResultCallback {
    FilteredRay(const btVector3& from, const btVector3& to, const RayFilter& f)
        : ClosestRayResultCallback(from, to), filter(f) {}
    // Held by reference, so the filter must outlive the query; the callback lives on the stack of
    // the call that received it.
    const RayFilter& filter;
    int childIndex = -1;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return Passes(proxy, filter); }

    // Bullet reports a hit here only when it is no farther than the closest so far, so overwriting
    // childIndex each time keeps it paired with the object the base class stores. A hit on a plain
    // shape or a mesh triangle resets it to -1, or the index of an earlier, farther compound child
    // would remain.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Compound children report their index as the triangle index.
        childIndex = r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1
                         ? r.m_localShapeInfo->m_triangleIndex
                         : -1;
        // The base class stores the object, point and world normal, and returns the new closest
        // fraction, which cuts off farther candidates.
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

}  // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           const RayFilter& filter) {
    Impl& w = *impl_;
    // Pending structural changes are synced before the world is read, so the query need not wait
    // for the next step.
    if (w.structureDirty) SyncFromScene();
    float len = glm::length(direction);
    // Written as negated comparisons so that NaN fails too. A direction of nearly zero length
    // cannot be normalised; hit is left untouched on this and every other false return.
    if (!(len > 1e-6f) || !(maxDistance > 0)) return false;
    Vec3 dir = direction / len;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    FilteredRay cb(from, to, filter);
    RayTestWorld(*w.world, from, to, cb);
    if (!cb.hasHit()) return false;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld.normalized());
    // The fraction runs over the segment from origin to origin + dir * maxDistance. With direction
    // (0, 0, 2) and maxDistance 10, dir is (0, 0, 1) and a fraction of 0.25 gives a distance of
    // 2.5, whatever the length of the direction passed in.
    hit.distance = cb.m_closestHitFraction * maxDistance;
    FillHit(cb.m_collisionObject, cb.childIndex, hit);
    return true;
}

bool Physics::Raycast(Scene& scene, Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                      RayFilter filter) {
    // A scene that has no physics world answers false; the query does not make one.
    auto* w = scene.FindExtension<PhysicsWorld>();
    return w && w->Raycast(origin, direction, maxDistance, hit, filter);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, RayFilter filter) {
    // Checked before Engine::Current() is asked, so a call without an engine is a plain miss, as
    // is one without an active scene.
    if (!Engine::Exists()) return false;
    Scene* s = Engine::Current().ActiveScene();
    return s && Raycast(*s, origin, direction, maxDistance, hit, filter);
}

namespace {

// The sweep's counterpart of FilteredRay: same filter and same child index rule, on Bullet's
// convex cast results.
struct FilteredSweep : btCollisionWorld::ClosestConvexResultCallback {
    FilteredSweep(const btVector3& from, const btVector3& to, const RayFilter& f)
        : ClosestConvexResultCallback(from, to), filter(f) {}
    const RayFilter& filter;
    int childIndex = -1;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return Passes(proxy, filter); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        childIndex = r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1
                         ? r.m_localShapeInfo->m_triangleIndex
                         : -1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct FilteredOverlap : btCollisionWorld::ContactResultCallback {
    FilteredOverlap(const btCollisionObject& p, const RayFilter& f) : probe(p), filter(f) {}
    const btCollisionObject& probe;
    const RayFilter& filter;
    const btCollisionObject* found = nullptr;
    int childIndex = -1;

    // Once something is found, the remaining objects are turned away here, before their contacts
    // are computed.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return !found && Passes(proxy, filter); }

    // One pair can report several points, so found is tested again here and the first overlap
    // stands. A distance of exactly 0 still counts as an overlap.
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int partA, int indexA,
                             const btCollisionObjectWrapper* b, int partB, int indexB) override {
        // Contacts within the collision margin are reported too: only a real overlap counts.
        if (found || cp.getDistance() > 0) return 0;
        // The probe may come either side, depending on the pair's collision algorithm.
        const bool probeFirst = a->getCollisionObject() == &probe;
        found = (probeFirst ? b : a)->getCollisionObject();
        const int part = probeFirst ? partB : partA, index = probeFirst ? indexB : indexA;
        // Part -1 marks the index as a compound child; otherwise it is a triangle's and must not
        // be used to pick a collider.
        childIndex = part == -1 ? index : -1;
        return 0;
    }
};

}  // namespace

bool PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit& hit,
                              const RayFilter& filter, SweepCache* cache) {
    Impl& w = *impl_;
    if (w.structureDirty) SyncFromScene();
    float len = glm::length(direction);
    if (!(len > 1e-6f) || !(maxDistance > 0) || !(radius > 0)) return false;
    Vec3 dir = direction / len;
    btSphereShape sphere(radius);
    // A sphere looks the same from every side, so both ends use the identity rotation and only the
    // origin moves.
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * maxDistance));
    FilteredSweep cb(from.getOrigin(), to.getOrigin(), filter);
    // The cache may be null.
    SweepTestWorld(*w.world, sphere, from, to, cb, cache);
    if (!cb.hasHit()) return false;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld.normalized());
    // This is the centre's travel, while hit.point lies on the surface touched. A sphere of radius
    // 0.5 sent 10 m towards a wall 5 m away stops at a fraction of about 0.45: distance 4.5, with
    // the point 5 m from the origin.
    hit.distance = cb.m_closestHitFraction * maxDistance;
    FillHit(cb.m_hitCollisionObject, cb.childIndex, hit);
    return true;
}

bool PhysicsWorld::CheckSphere(Vec3 center, float radius, const RayFilter& filter, Collider** first) {
    Impl& w = *impl_;
    if (w.structureDirty) SyncFromScene();
    if (!(radius > 0)) return false;
    btSphereShape sphere(radius);
    // A temporary object that is not added to the world here. It keeps a pointer to the sphere,
    // which is declared first and so outlives it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    FilteredOverlap cb(probe, filter);
    ContactTestWorld(*w.world, probe, cb);
    if (!cb.found) return false;
    // FillHit resolves the collider through a local hit whose other fields are unused. Without an
    // overlap, *first is not written.
    if (first) {
        RaycastHit h;
        FillHit(cb.found, cb.childIndex, h);
        *first = h.collider;
    }
    return true;
}

bool Physics::SphereCast(Scene& scene, Vec3 origin, float radius, Vec3 direction, float maxDistance,
                         RaycastHit& hit, RayFilter filter, SweepCache* cache) {
    auto* w = scene.FindExtension<PhysicsWorld>();
    return w && w->SphereCast(origin, radius, direction, maxDistance, hit, filter, cache);
}

bool Physics::CheckSphere(Scene& scene, Vec3 center, float radius, RayFilter filter, Collider** first) {
    auto* w = scene.FindExtension<PhysicsWorld>();
    return w && w->CheckSphere(center, radius, filter, first);
}

}  // namespace ah
