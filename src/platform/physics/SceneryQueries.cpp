// Ray, sweep and contact queries that meet resting scenery with the bounds it had awake (see
// BulletWorld.h). Bullet's own query runs first for everything else; a second pass over the
// broadphase takes the resting scenery, widened by Bullet's margin for moving objects.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <LinearMath/btTransformUtil.h>

#include "platform/physics/BulletWorld.h"

namespace ah {

namespace {

bool IsRestingScenery(const btBroadphaseProxy* proxy) {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o && o->isStaticObject() && o->getActivationState() == ISLAND_SLEEPING;
}

btVector3 Margin() {
    return btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin);
}

// The caller's callback, seen by Bullet's pass without resting scenery (or, in the second pass,
// with nothing else); its closest hit stays in step with the caller's.
struct RayPart : btCollisionWorld::RayResultCallback {
    explicit RayPart(btCollisionWorld::RayResultCallback& r) : inner(r) {
        m_closestHitFraction = r.m_closestHitFraction;
        m_collisionFilterGroup = r.m_collisionFilterGroup;
        m_collisionFilterMask = r.m_collisionFilterMask;
        m_flags = r.m_flags;
    }
    btCollisionWorld::RayResultCallback& inner;
    bool sceneryPass = false;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return IsRestingScenery(proxy) == sceneryPass && inner.needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btScalar f = inner.addSingleResult(r, normalInWorldSpace);
        m_closestHitFraction = inner.m_closestHitFraction;
        m_collisionObject = inner.m_collisionObject;
        return f;
    }
};

struct SweepPart : btCollisionWorld::ConvexResultCallback {
    explicit SweepPart(btCollisionWorld::ConvexResultCallback& r) : inner(r) {
        m_closestHitFraction = r.m_closestHitFraction;
        m_collisionFilterGroup = r.m_collisionFilterGroup;
        m_collisionFilterMask = r.m_collisionFilterMask;
    }
    btCollisionWorld::ConvexResultCallback& inner;
    bool sceneryPass = false;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return IsRestingScenery(proxy) == sceneryPass && inner.needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btScalar f = inner.addSingleResult(r, normalInWorldSpace);
        m_closestHitFraction = inner.m_closestHitFraction;
        return f;
    }
};

struct ContactPart : btCollisionWorld::ContactResultCallback {
    explicit ContactPart(btCollisionWorld::ContactResultCallback& r) : inner(r) {
        m_collisionFilterGroup = r.m_collisionFilterGroup;
        m_collisionFilterMask = r.m_collisionFilterMask;
        m_closestDistanceThreshold = r.m_closestDistanceThreshold;
    }
    btCollisionWorld::ContactResultCallback& inner;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !IsRestingScenery(proxy) && inner.needsCollision(proxy);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int partA, int indexA,
                             const btCollisionObjectWrapper* b, int partB, int indexB) override {
        return inner.addSingleResult(cp, a, partA, indexA, b, partB, indexB);
    }
};

// Calls `f(object, widenedMin, widenedMax)` for each resting scenery object whose bounds meet
// [lo, hi] once widened.
template <class F>
void ForRestingScenery(btCollisionWorld& world, const btVector3& lo, const btVector3& hi, F&& f) {
    struct Pass : btBroadphaseAabbCallback {
        F& f;
        explicit Pass(F& fn) : f(fn) {}
        bool process(const btBroadphaseProxy* proxy) override {
            if (IsRestingScenery(proxy))
                return f(static_cast<btCollisionObject*>(proxy->m_clientObject), proxy->m_aabbMin - Margin(),
                         proxy->m_aabbMax + Margin());
            return true;
        }
    } pass(f);
    world.getBroadphase()->aabbTest(lo - Margin(), hi + Margin(), pass);
}

}  // namespace

void RayTestWorld(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                  btCollisionWorld::RayResultCallback& result) {
    RayPart ray(result);
    world.rayTest(from, to, ray);
    ray.sceneryPass = true;
    btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    ForRestingScenery(world, lo, hi, [&](btCollisionObject* o, const btVector3& mn, const btVector3& mx) {
        if (ray.m_closestHitFraction == btScalar(0)) return false;
        btScalar param = 1;
        btVector3 normal;
        if (ray.needsCollision(o->getBroadphaseHandle()) && btRayAabb(from, to, mn, mx, param, normal))
            btCollisionWorld::rayTestSingle(fromT, toT, o, o->getCollisionShape(), o->getWorldTransform(), ray);
        return true;
    });
}

void SweepTestWorld(btCollisionWorld& world, const btConvexShape& shape, const btTransform& from,
                    const btTransform& to, btCollisionWorld::ConvexResultCallback& result) {
    SweepPart sweep(result);
    world.convexSweepTest(&shape, from, to, sweep);
    sweep.sceneryPass = true;
    // The shape's bounds over the sweep, as Bullet's broadphase sees them.
    btVector3 linVel, angVel, castMin, castMax;
    btTransformUtil::calculateVelocity(from, to, 1, linVel, angVel);
    btTransform r(from.getRotation());
    shape.calculateTemporalAabb(r, btVector3(0, 0, 0), angVel, 1, castMin, castMax);
    btVector3 lo = from.getOrigin(), hi = from.getOrigin();
    lo.setMin(to.getOrigin());
    hi.setMax(to.getOrigin());
    ForRestingScenery(world, lo + castMin, hi + castMax,
                      [&](btCollisionObject* o, const btVector3& mn, const btVector3& mx) {
                          if (sweep.m_closestHitFraction == btScalar(0)) return false;
                          btScalar param = 1;
                          btVector3 normal;
                          if (sweep.needsCollision(o->getBroadphaseHandle()) &&
                              btRayAabb(from.getOrigin(), to.getOrigin(), mn - castMax, mx - castMin, param, normal))
                              btCollisionWorld::objectQuerySingle(&shape, from, to, o, o->getCollisionShape(),
                                                                  o->getWorldTransform(), sweep, 0);
                          return true;
                      });
}

void ContactTestWorld(btCollisionWorld& world, btCollisionObject& probe,
                      btCollisionWorld::ContactResultCallback& result) {
    ContactPart contact(result);
    world.contactTest(&probe, contact);
    btVector3 lo, hi;
    probe.getCollisionShape()->getAabb(probe.getWorldTransform(), lo, hi);
    ForRestingScenery(world, lo, hi, [&](btCollisionObject* o, const btVector3&, const btVector3&) {
        if (o != &probe && result.needsCollision(o->getBroadphaseHandle())) world.contactPairTest(&probe, o, result);
        return true;
    });
}

}  // namespace ah
