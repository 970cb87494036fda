// Ray casts against a scene's physics world.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "platform/engine/Engine.h"
#include "platform/physics/BulletWorld.h"

namespace ah {

namespace {

struct FilteredRay : btCollisionWorld::ClosestRayResultCallback {
    FilteredRay(const btVector3& from, const btVector3& to, const RayFilter& f)
        : ClosestRayResultCallback(from, to), filter(f) {}
    const RayFilter& filter;
    int childIndex = -1;

    static const BodyState* OwnerOf(const btCollisionObject* o) {
        if (o->getUserIndex() == kKindBody) return static_cast<const BodyState*>(o->getUserPointer());
        if (o->getUserIndex() == kKindCollider)
            return static_cast<const ColliderState*>(o->getUserPointer())->owner;
        return nullptr;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!o) return false;
        if (o->getUserIndex() == kKindCollider) {
            auto* c = static_cast<const ColliderState*>(o->getUserPointer());
            if (c->trigger && !filter.hitTriggers) return false;
        } else if (!o->hasContactResponse()) {
            return false;  // a body without colliders
        }
        if (filter.ignoreBody) {
            const BodyState* owner = OwnerOf(o);
            if (owner && owner->body == filter.ignoreBody) return false;
        }
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Compound children report their index as the triangle index.
        childIndex = r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1
                         ? r.m_localShapeInfo->m_triangleIndex
                         : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

bool IsRestingScenery(const btCollisionObject* o) {
    return o && o->isStaticObject() && o->getActivationState() == ISLAND_SLEEPING;
}

// Leaves resting scenery to the second pass and keeps the caller's result in step.
struct SceneryAwareRay : btCollisionWorld::RayResultCallback {
    explicit SceneryAwareRay(btCollisionWorld::RayResultCallback& r) : inner(r) {
        m_closestHitFraction = r.m_closestHitFraction;
        m_collisionFilterGroup = r.m_collisionFilterGroup;
        m_collisionFilterMask = r.m_collisionFilterMask;
        m_flags = r.m_flags;
    }
    btCollisionWorld::RayResultCallback& inner;
    bool sceneryPass = false;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (IsRestingScenery(static_cast<const btCollisionObject*>(proxy->m_clientObject)) != sceneryPass)
            return false;
        return inner.needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        btScalar f = inner.addSingleResult(r, normalInWorldSpace);
        m_closestHitFraction = inner.m_closestHitFraction;
        m_collisionObject = inner.m_collisionObject;
        return f;
    }
};

struct SceneryPass : btBroadphaseAabbCallback {
    SceneryAwareRay& ray;
    btTransform from, to;
    SceneryPass(SceneryAwareRay& r, const btVector3& f, const btVector3& t) : ray(r) {
        from.setIdentity();
        from.setOrigin(f);
        to.setIdentity();
        to.setOrigin(t);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!ray.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
        const btVector3 margin(gDbvtMargin, gDbvtMargin, gDbvtMargin);
        btScalar param = 1;
        btVector3 normal;
        if (!btRayAabb(from.getOrigin(), to.getOrigin(), proxy->m_aabbMin - margin, proxy->m_aabbMax + margin,
                       param, normal))
            return true;
        btCollisionWorld::rayTestSingle(from, to, o, o->getCollisionShape(), o->getWorldTransform(), ray);
        return true;
    }
};

}  // namespace

void RayTestWorld(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                  btCollisionWorld::RayResultCallback& result) {
    SceneryAwareRay ray(result);
    world.rayTest(from, to, ray);
    ray.sceneryPass = true;
    SceneryPass pass(ray, from, to);
    const btVector3 margin(gDbvtMargin, gDbvtMargin, gDbvtMargin);
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    world.getBroadphase()->aabbTest(lo - margin, hi + margin, pass);
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           const RayFilter& filter) {
    Impl& w = *impl_;
    if (w.structureDirty) SyncFromScene();
    float len = glm::length(direction);
    if (!(len > 1e-6f) || !(maxDistance > 0)) return false;
    Vec3 dir = direction / len;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    FilteredRay cb(from, to, filter);
    RayTestWorld(*w.world, from, to, cb);
    if (!cb.hasHit()) return false;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld.normalized());
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.collider = nullptr;
    hit.rigidbody = nullptr;
    const btCollisionObject* o = cb.m_collisionObject;
    if (o->getUserIndex() == kKindCollider) {
        auto* c = static_cast<const ColliderState*>(o->getUserPointer());
        hit.collider = c->collider;
        hit.rigidbody = c->owner ? c->owner->body : nullptr;
    } else if (o->getUserIndex() == kKindBody) {
        auto* b = static_cast<const BodyState*>(o->getUserPointer());
        hit.rigidbody = b->body;
        if (cb.childIndex >= 0 && cb.childIndex < static_cast<int>(b->children.size()))
            hit.collider = b->children[cb.childIndex]->collider;
        else if (!b->children.empty())
            hit.collider = b->children[0]->collider;
    }
    return true;
}

bool Physics::Raycast(Scene& scene, Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                      RayFilter filter) {
    auto* w = scene.FindExtension<PhysicsWorld>();
    return w && w->Raycast(origin, direction, maxDistance, hit, filter);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, RayFilter filter) {
    if (!Engine::Exists()) return false;
    Scene* s = Engine::Current().ActiveScene();
    return s && Raycast(*s, origin, direction, maxDistance, hit, filter);
}

}  // namespace ah
