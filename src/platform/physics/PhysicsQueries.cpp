// Ray casts against a scene's physics world.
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

}  // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           const RayFilter& filter) {
    Impl& w = *impl_;
    if (w.structureDirty) SyncFromScene();
    float len = glm::length(direction);
    if (!(len > 1e-6f) || !(maxDistance > 0)) return false;
    Vec3 dir = direction / len;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    FilteredRay cb(from, to, filter);
    w.world->rayTest(from, to, cb);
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
