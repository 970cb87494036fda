// Ray, sweep and contact queries that meet resting scenery with the bounds it had awake (see
// BulletWorld.h). One broadphase pass with the query widened by Bullet's margin for moving
// objects; each candidate is then held to the bounds Bullet would have culled it with (resting
// scenery: its own widened by that margin, anything else: its broadphase leaf), and tested
// exactly as Bullet's own query does.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <LinearMath/btAabbUtil2.h>
#include <LinearMath/btTransformUtil.h>

#include <atomic>

#include "platform/physics/BulletWorld.h"

namespace ah {

namespace {
std::atomic<uint64_t> g_restingVersions{0};
}  // namespace

RestingAwareBroadphase::RestingAwareBroadphase() : restingVersion_(++g_restingVersions) {
    // A moving object's leaf reaches ahead of where it goes (by half its half size), so it is put
    // back in the tree, and searched for new pairs, every few steps instead of every step: each
    // car of the traffic and each body trigger moved by a step cost a re-insertion and a walk of
    // both trees. Pairs show up a little earlier; contacts and trigger events still come from
    // the shapes themselves.
    m_prediction = kLeafLookAhead;
}

void RestingAwareBroadphase::Changed() {
    restingVersion_ = ++g_restingVersions;
}

void RestingAwareBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (static_cast<btDbvtProxy*>(proxy)->stage == STAGECOUNT) Changed();
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void RestingAwareBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                                     const btVector3& aabbMax, btDispatcher* dispatcher) {
    if (static_cast<btDbvtProxy*>(proxy)->stage == STAGECOUNT) Changed();  // it leaves the resting tree
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

void RestingAwareBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    const btDbvtProxy* head = m_stageRoots[STAGECOUNT];
    const int leaves = m_sets[1].m_leaves;
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    if (m_stageRoots[STAGECOUNT] != head || m_sets[1].m_leaves != leaves) Changed();
}

void RestingAwareBroadphase::resetPool(btDispatcher* dispatcher) {
    Changed();
    btDbvtBroadphase::resetPool(dispatcher);
}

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
    // What Run does, with the resting tree's part taken from `cache`. The leaves Bullet's walk
    // reaches are those that pass its test on their own bounds (a parent's bounds hold its
    // children's, so a leaf that passes has parents that pass): the cache keeps every resting
    // leaf that could, and each is put to that same test. Only the order the resting candidates
    // are tried in may differ, and the closest hit does not depend on it.
    void Run(btCollisionWorld& world, SweepCache& cache) {
        auto& bp = static_cast<RestingAwareBroadphase&>(*world.getBroadphase());
        const btVector3 aabbMin = castMin - Margin(), aabbMax = castMax + Margin();
        struct Leaf : btDbvt::ICollide {
            Pass& pass;
            explicit Leaf(Pass& p) : pass(p) {}
            void Process(const btDbvtNode* leaf) override {
                pass.process(static_cast<const btBroadphaseProxy*>(leaf->data));
            }
        } leaf(*this);
        thread_local btAlignedObjectArray<const btDbvtNode*> stack;
        bp.m_sets[0].rayTestInternal(bp.m_sets[0].m_root, from, to, m_rayDirectionInverse, m_signs,
                                     m_lambda_max, aabbMin, aabbMax, stack, leaf);
        // The cast's bounds, a centimetre wider for rounding: every leaf the walk could reach meets them.
        const btVector3 slack(0.01f, 0.01f, 0.01f);
        btVector3 lo = from, hi = from;
        lo.setMin(to);
        hi.setMax(to);
        lo += aabbMin - slack;
        hi += aabbMax + slack;
        const bool inside = lo.x() >= cache.lo.x && lo.y() >= cache.lo.y && lo.z() >= cache.lo.z &&
                            hi.x() <= cache.hi.x && hi.y() <= cache.hi.y && hi.z() <= cache.hi.z;
        if (cache.version != bp.RestingVersion() || !inside) Remember(bp, cache, lo, hi);
        for (const void* p : cache.resting) {
            const btDbvtNode* node = static_cast<const btDbvtProxy*>(p)->leaf;
            btVector3 bounds[2] = {node->volume.Mins() - aabbMax, node->volume.Maxs() - aabbMin};
            btScalar tmin = 1;
            if (btRayAabb2(from, m_rayDirectionInverse, m_signs, bounds, tmin, 0, m_lambda_max))
                leaf.Process(node);
        }
    }
    // The resting leaves whose bounds meet the cast's bounds grown by the cache's reach.
    static void Remember(RestingAwareBroadphase& bp, SweepCache& cache, const btVector3& lo,
                         const btVector3& hi) {
        const btVector3 reach(cache.reach, cache.reach, cache.reach);
        const btDbvtVolume near = btDbvtVolume::FromMM(lo - reach, hi + reach);
        cache.lo = Vec3(near.Mins().x(), near.Mins().y(), near.Mins().z());
        cache.hi = Vec3(near.Maxs().x(), near.Maxs().y(), near.Maxs().z());
        cache.version = bp.RestingVersion();
        cache.resting.clear();
        ++cache.lookups;
        struct Collect : btDbvt::ICollide {
            std::vector<const void*>& into;
            explicit Collect(std::vector<const void*>& v) : into(v) {}
            void Process(const btDbvtNode* leaf) override { into.push_back(leaf->data); }
        } collect(cache.resting);
        bp.m_sets[1].collideTV(bp.m_sets[1].m_root, near, collect);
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
                    const btTransform& to, btCollisionWorld::ConvexResultCallback& result,
                    SweepCache* cache) {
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
    if (cache)
        pass.Run(world, *cache);
    else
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
