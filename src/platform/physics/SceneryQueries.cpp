// Ray, sweep and contact queries that meet resting scenery with the bounds it had awake (see
// BulletWorld.h). One broadphase pass with the query widened by Bullet's margin for moving
// objects; each candidate is then held to the bounds Bullet would have culled it with (resting
// scenery: its own widened by that margin, anything else: its broadphase leaf), and tested
// exactly as Bullet's own query does.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <LinearMath/btAabbUtil2.h>
#include <LinearMath/btTransformUtil.h>

#include "platform/physics/BulletWorld.h"

namespace ah {

namespace {

btVector3 Margin() {
    return btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin);
}

// The bounds Bullet's broadphase held the object to when scenery stayed awake.
void CullBounds(const btBroadphaseProxy* proxy, btVector3& lo, btVector3& hi) {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o && o->isStaticObject() && o->getActivationState() == ISLAND_SLEEPING) {
        lo = proxy->m_aabbMin - Margin();
        hi = proxy->m_aabbMax + Margin();
    } else {
        const btDbvtVolume& v = static_cast<const btDbvtProxy*>(proxy)->leaf->volume;
        lo = v.Mins();
        hi = v.Maxs();
    }
}

// A ray (or a swept shape's centre) through the broadphase, as Bullet's ray and sweep tests cast
// it; `castMin`/`castMax` are the swept shape's bounds about its centre (zero for a ray).
template <class Hit>
struct Pass : btBroadphaseRayCallback {
    btVector3 from, to, castMin, castMax;
    Hit& hit;
    Pass(const btVector3& f, const btVector3& t, const btVector3& cmin, const btVector3& cmax, Hit& h)
        : from(f), to(t), castMin(cmin), castMax(cmax), hit(h) {
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] =
                dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(to - from);
    }
    void Run(btCollisionWorld& world) {
        world.getBroadphase()->rayTest(from, to, *this, castMin - Margin(), castMax + Margin());
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if (hit.Done()) return false;
        btVector3 lo, hi;
        CullBounds(proxy, lo, hi);
        btVector3 bounds[2] = {lo - castMax, hi - castMin};
        btScalar tmin = 1;
        if (!btRayAabb2(from, m_rayDirectionInverse, m_signs, bounds, tmin, 0, m_lambda_max)) return true;
        hit.Test(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

}  // namespace

void RayTestWorld(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                  btCollisionWorld::RayResultCallback& result) {
    struct Hit {
        btCollisionWorld::RayResultCallback& result;
        btTransform from, to;
        bool Done() const { return result.m_closestHitFraction == btScalar(0); }
        void Test(btCollisionObject* o) {
            if (result.needsCollision(o->getBroadphaseHandle()))
                btCollisionWorld::rayTestSingle(from, to, o, o->getCollisionShape(), o->getWorldTransform(),
                                                result);
        }
    } hit{result, btTransform(btQuaternion::getIdentity(), from),
          btTransform(btQuaternion::getIdentity(), to)};
    Pass<Hit> pass(from, to, btVector3(0, 0, 0), btVector3(0, 0, 0), hit);
    pass.Run(world);
}

void SweepTestWorld(btCollisionWorld& world, const btConvexShape& shape, const btTransform& from,
                    const btTransform& to, btCollisionWorld::ConvexResultCallback& result) {
    // The shape's bounds over the sweep, as Bullet's sweep test takes them.
    btVector3 linVel, angVel, castMin, castMax;
    btTransformUtil::calculateVelocity(from, to, 1, linVel, angVel);
    btTransform r(from.getRotation());
    shape.calculateTemporalAabb(r, btVector3(0, 0, 0), angVel, 1, castMin, castMax);
    struct Hit {
        btCollisionWorld::ConvexResultCallback& result;
        const btConvexShape& shape;
        const btTransform &from, &to;
        bool Done() const { return result.m_closestHitFraction == btScalar(0); }
        void Test(btCollisionObject* o) {
            if (result.needsCollision(o->getBroadphaseHandle()))
                btCollisionWorld::objectQuerySingle(&shape, from, to, o, o->getCollisionShape(),
                                                    o->getWorldTransform(), result, 0);
        }
    } hit{result, shape, from, to};
    Pass<Hit> pass(from.getOrigin(), to.getOrigin(), castMin, castMax, hit);
    pass.Run(world);
}

void ContactTestWorld(btCollisionWorld& world, btCollisionObject& probe,
                      btCollisionWorld::ContactResultCallback& result) {
    struct Overlap : btBroadphaseAabbCallback {
        btCollisionWorld& world;
        btCollisionObject& probe;
        btCollisionWorld::ContactResultCallback& result;
        btVector3 lo, hi;
        Overlap(btCollisionWorld& w, btCollisionObject& p, btCollisionWorld::ContactResultCallback& r)
            : world(w), probe(p), result(r) {
            probe.getCollisionShape()->getAabb(probe.getWorldTransform(), lo, hi);
        }
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (o == &probe) return true;
            btVector3 mn, mx;
            CullBounds(proxy, mn, mx);
            if (!TestAabbAgainstAabb2(lo, hi, mn, mx)) return true;
            if (result.needsCollision(o->getBroadphaseHandle())) world.contactPairTest(&probe, o, result);
            return true;
        }
    } overlap(world, probe, result);
    world.getBroadphase()->aabbTest(overlap.lo - Margin(), overlap.hi + Margin(), overlap);
}

}  // namespace ah
