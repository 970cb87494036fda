#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsShapes.h"

namespace ah {

namespace {

Vec3 g_gravity{0, -9.81f, 0};

// Changes whenever any transform from `t` up to the root was set or reparented.
uint64_t ChainStamp(const Transform& t, const Transform* stopAt = nullptr) {
    uint64_t s = 1469598103934665603ull;
    for (const Transform* p = &t; p && p != stopAt; p = p->Parent()) {
        s ^= p->ChangeStamp() + (reinterpret_cast<uintptr_t>(p) << 1);
        s *= 1099511628211ull;
    }
    return s;
}

btTransform MakeTransform(Vec3 p, Quat q) {
    return btTransform(ToBt(q), ToBt(p));
}

// The shift from a body's object to its centre of mass. The identity basis is the very matrix
// the identity rotation makes (so every product comes out the same), without working it out
// from the quaternion each time.
btTransform ComShift(Vec3 com) {
    return btTransform(btMatrix3x3::getIdentity(), ToBt(com));
}

// Scene values that are not finite fall back to the default.
float FrictionOf(const RigidBody& rb) {
    return std::isfinite(rb.friction) ? std::max(rb.friction, 0.f) : 0.5f;
}

// Bullet's damping multiplies the velocity by (1 - d)^dt; a drag of k per second should take
// about k * dt off per step, as the game's tuning expects.
float DampingFor(float drag) {
    if (drag <= 0) return 0;
    float perStep = std::max(0.f, 1.f - drag * 0.02f);
    return std::clamp(1.f - std::pow(perStep, 50.f), 0.f, 1.f);
}

// Walked for every collider after each structural change: no list is built on the way.
RigidBody* FindOwnerBody(const Collider& c) {
    for (const Transform* t = &c.Object().Xform(); t; t = t->Parent()) {
        RigidBody* found = nullptr;
        t->Object().ForEachComponent<RigidBody>([&found](RigidBody& b) {
            if (!found && b.IsSimulated()) found = &b;
        });
        if (found) return found;
    }
    return nullptr;
}

}  // namespace

PhysicsWorld& WorldOf(Scene& scene) {
    return scene.Extension<PhysicsWorld>();
}

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>()) {
    Impl& w = *impl_;
    w.scene = &scene;
    // Bullet's default pools hold 4,096 contact manifolds and as many pair algorithms, written
    // through up front (4.6 MB a world, and a level load holds two worlds for a moment). The
    // play-through never has more than 4 manifolds at once; beyond the pool Bullet takes them from
    // the heap.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 128;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 128;
    w.config = std::make_unique<btDefaultCollisionConfiguration>(pools);
    w.dispatcher = std::make_unique<btCollisionDispatcher>(w.config.get());
    w.broadphase = std::make_unique<RestingAwareBroadphase>();
    w.solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    w.world = std::make_unique<btDiscreteDynamicsWorld>(w.dispatcher.get(), w.broadphase.get(),
                                                        w.solver.get(), w.config.get());
    w.world->setGravity(ToBt(g_gravity));
    // Static scenery is many objects that never move: only moved ones get their bounds refreshed.
    w.world->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    Impl& w = *impl_;
    for (auto& b : w.bodies) {
        for (btActionInterface* a : b->actions) w.world->removeAction(a);
        if (b->inWorld) w.world->removeRigidBody(b->rb.get());
        if (b->body) b->body->SetState(nullptr);
    }
    for (auto& c : w.colliders) {
        if (c->object) w.world->removeCollisionObject(c->object.get());
        if (c->collider) {
            if (c->watching) c->collider->Object().Xform().RemoveWatcher();
            c->collider->SetState(nullptr);
        }
    }
}

void PhysicsWorld::SetGravity(Vec3 g) {
    impl_->world->setGravity(ToBt(g));
}
Vec3 PhysicsWorld::Gravity() const {
    return FromBt(impl_->world->getGravity());
}
int PhysicsWorld::BodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}
int PhysicsWorld::ColliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}
int64_t PhysicsWorld::StepCount() const {
    return impl_->steps;
}
void PhysicsWorld::MarkDirty() {
    impl_->structureDirty = true;
}

Vec3 Physics::Gravity() {
    return g_gravity;
}
void Physics::SetGravity(Vec3 g) {
    g_gravity = g;
    if (Engine::Exists())
        if (Scene* s = Engine::Current().ActiveScene())
            if (auto* w = s->FindExtension<PhysicsWorld>()) w->SetGravity(g);
}

// ---- registration ----

void PhysicsWorld::AddBody(RigidBody& body) {
    if (body.State()) return;
    auto b = std::make_unique<BodyState>();
    b->world = impl_.get();
    b->body = &body;
    b->id = impl_->nextId++;
    b->motion = std::make_unique<btDefaultMotionState>();
    b->compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1, b->motion.get(), b->compound.get());
    b->rb = std::make_unique<btRigidBody>(info);
    b->rb->setUserPointer(b.get());
    b->rb->setUserIndex(kKindBody);
    body.SetState(b.get());
    impl_->bodies.push_back(std::move(b));
    impl_->structureDirty = true;
}

void PhysicsWorld::RemoveBody(RigidBody& body) {
    BodyState* b = body.State();
    if (!b) return;
    // Keep what the game may read while it is not simulated.
    body.KeepVelocities(FromBt(b->rb->getLinearVelocity()), FromBt(b->rb->getAngularVelocity()));
    body.SetState(nullptr);
    b->body = nullptr;  // freed at the next sync; its colliders move to another owner or go static
    impl_->structureDirty = true;
}

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.State()) return;
    auto c = std::make_unique<ColliderState>();
    c->world = impl_.get();
    c->collider = &collider;
    c->id = impl_->nextId++;
    collider.SetState(c.get());
    impl_->colliders.push_back(std::move(c));
    impl_->structureDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    ColliderState* c = collider.State();
    if (!c) return;
    collider.SetState(nullptr);
    if (c->watching) collider.Object().Xform().RemoveWatcher();
    c->watching = false;
    c->collider = nullptr;
    // Leaving this way sends no Exit: forget its pairs now.
    auto& tp = impl_->triggerPairs;
    tp.erase(std::remove_if(tp.begin(), tp.end(), [c](const Impl::Pair& p) { return p.a == c || p.b == c; }),
             tp.end());
    impl_->structureDirty = true;
}

// ---- sync from the scene ----

namespace {

struct Sync {
    PhysicsWorld::Impl& w;
    bool beforeStep = false;  // Bullet steps right after this sync

    void FreeRemoved() {
        // Removals mark the structure dirty; otherwise there is nothing to free.
        if (!w.structureDirty) [[likely]] {
            if (w.dispatching == 0 && (!w.deadColliders.empty() || !w.deadBodies.empty())) [[unlikely]]
                FreeDead();
            return;
        }
        FreeRemovedStates();
    }

    [[gnu::noinline, gnu::cold]] void FreeDead() {
        w.deadColliders.clear();
        w.deadBodies.clear();
    }

    [[gnu::noinline, gnu::cold]] void FreeRemovedStates() {
        // Colliders first: a body's own objects may ride on it.
        for (auto& c : w.colliders) {
            if (c->collider) continue;
            if (c->object) w.world->removeCollisionObject(c->object.get());
            if (c->owner && c->childIndex >= 0) c->owner->needsRebuild = true;
        }
        Retire(w.colliders, w.deadColliders, [](auto& c) { return c->collider == nullptr; });
        for (auto& b : w.bodies) {
            if (b->body) continue;
            for (btActionInterface* a : b->actions) w.world->removeAction(a);
            if (b->inWorld) w.world->removeRigidBody(b->rb.get());
            for (auto& c : w.colliders)
                if (c->owner == b.get()) {
                    c->owner = nullptr;
                    c->built = false;
                    if (c->object) {
                        w.world->removeCollisionObject(c->object.get());
                        c->object.reset();
                    }
                }
        }
        Retire(w.bodies, w.deadBodies, [](auto& b) { return b->body == nullptr; });
        if (w.dispatching == 0) {
            w.deadColliders.clear();
            w.deadBodies.clear();
        }
    }

    // Takes the removed states out of `live`, keeping them allocated in `dead` until it is safe.
    template <class T, class Pred>
    static void Retire(std::vector<std::unique_ptr<T>>& live, std::vector<std::unique_ptr<T>>& dead,
                       Pred removed) {
        for (auto& p : live)
            if (removed(p)) dead.push_back(std::move(p));
        std::erase_if(live, [](auto& p) { return p == nullptr; });
    }

    // Mode of a collider: compound child of its body, or an object of its own.
    static bool OwnObject(const ColliderState& c) {
        if (!c.owner) return true;
        if (c.trigger) return true;
        return c.desc.kind == ShapeDesc::Kind::TriangleMesh;
    }

    // Looks at the colliders that may have changed: every one after a structural change, else
    // those whose settings changed or whose static transform moved, and those riding on bodies
    // (a part of the chain below the body may have been set).
    void Colliders() {
        if (w.structureDirty) [[unlikely]] {
            AllColliders();
            return;
        }
        // A body switching kinematic changes how triangle meshes ride on it.
        for (auto& b : w.bodies)
            if (b->body->isKinematic != b->kinematic) [[unlikely]]
                RidersChanged(*b);
        w.scene->TakeMovedTransforms(w.moved);
        for (size_t i = 0; i < w.moved.size(); ++i) {
            const Transform* t = w.moved[i];
            size_t at;
            if (i < w.lastMoved.size() && w.lastMoved[i].first == t &&
                w.lastMoved[i].second < w.watchers.size() && w.watchers[w.lastMoved[i].second].first == t) {
                at = w.lastMoved[i].second;
            } else {
                at = static_cast<size_t>(
                    std::lower_bound(w.watchers.begin(), w.watchers.end(), t,
                                     [](const auto& e, const Transform* x) { return e.first < x; }) -
                    w.watchers.begin());
                if (i < w.lastMoved.size())
                    w.lastMoved[i] = {t, at};
                else
                    w.lastMoved.emplace_back(t, at);
            }
            for (; at < w.watchers.size() && w.watchers[at].first == t; ++at)
                if (w.watchers[at].second->collider) w.ColliderChanged(*w.watchers[at].second, false);
        }
        // Index, not iterator: nothing below queues more, but the list is the world's.
        for (size_t i = 0; i < w.changed.size(); ++i) {
            ColliderState& c = *w.changed[i];
            c.queued = false;
            const bool settings = c.settingsChanged;
            c.settingsChanged = false;
            if (c.collider) Update(c, c.owner, settings);
        }
        w.changed.clear();
        for (ColliderState* c : w.riders) Update(*c, c->owner, false);
    }

    [[gnu::noinline, gnu::cold]] void RidersChanged(BodyState& b) {
        for (ColliderState* c : w.riders)
            if (c->owner == &b) w.ColliderChanged(*c);
    }

    [[gnu::noinline, gnu::cold]] void AllColliders() {
        w.riders.clear();
        w.watchers.clear();
        w.lastMoved.clear();
        w.changed.clear();  // may hold states freed above; every live one is looked at here
        for (auto& cp : w.colliders) {
            ColliderState& c = *cp;
            c.queued = false;
            c.settingsChanged = false;
            RigidBody* rb = FindOwnerBody(*c.collider);
            Update(c, rb ? rb->State() : nullptr, true);
            if (c.owner) w.riders.push_back(&c);
            // Static ones hear of their moves from their transform; the rest are looked at
            // every step.
            bool watch = c.owner == nullptr;
            if (watch != c.watching) {
                Transform& xf = c.collider->Object().Xform();
                if (watch)
                    xf.AddWatcher();
                else
                    xf.RemoveWatcher();
                c.watching = watch;
            }
            if (watch) w.watchers.emplace_back(&c.collider->Object().Xform(), &c);
        }
        std::sort(w.watchers.begin(), w.watchers.end());
        // Whatever the pass above read is current; moves from here on queue again.
        w.scene->TakeMovedTransforms(w.moved);
    }

    // `settings`: the collider's own settings may have changed (else only its place).
    void Update(ColliderState& c, BodyState* owner, bool settings) {
        Collider& col = *c.collider;
        // Below a body only the part of the chain up to the body matters (the body moves).
        // Static ones only need to know whether anything above them moved.
        const Transform& xf = col.Object().Xform();
        uint64_t stamp = 0;
        uint32_t version = 0;
        bool moved;
        if (owner) {
            stamp = ChainStamp(xf, &owner->body->Object().Xform());
            moved = stamp != c.chainStamp;
        } else {
            version = xf.WorldVersion();
            moved = version != c.worldVersion;
        }
        bool rebuild = !c.built || owner != c.owner;
        if (!settings && !rebuild && !moved) [[likely]]
            return;
        Apply(c, owner, settings, rebuild, moved, stamp, version);
    }

    // A collider that moved, or whose settings may have changed.
    [[gnu::noinline]] void Apply(ColliderState& c, BodyState* owner, bool settings, bool rebuild, bool moved,
                                 uint64_t stamp, uint32_t version) {
        Collider& col = *c.collider;
        const Transform& xf = col.Object().Xform();
        if (settings) rebuild = rebuild || col.IsTrigger() != c.trigger || col.Center() != c.center;
        ShapeDesc desc;
        bool haveDesc = false;
        auto describe = [&] {
            desc = col.Shape();
            if (desc.kind == ShapeDesc::Kind::TriangleMesh && owner && !owner->body->isKinematic) {
                if (!c.built || c.desc.kind != ShapeDesc::Kind::ConvexHull)
                    Log::Warning("MeshCollider on " + col.Object().Path() +
                                 ": a non-convex mesh on a dynamic body is simulated as its convex hull");
                desc.kind = ShapeDesc::Kind::ConvexHull;
            }
            haveDesc = true;
        };
        if (settings || rebuild) {
            describe();
            rebuild = rebuild || desc != c.desc;
        }
        if (moved) {
            Vec3 scale = xf.LossyScale();
            if (scale != c.scale) rebuild = true;
            c.scale = scale;
        }
        if (rebuild) {
            if (!haveDesc) describe();
            Rebuild(c, owner, desc, col);
        }
        if (moved || rebuild) {
            c.chainStamp = stamp;
            c.worldVersion = version;
            UpdateLocal(c, col);
            if (c.owner && c.childIndex >= 0) c.owner->needsRebuild = true;
            if (c.object && !c.owner) PlaceStatic(c);
        }
    }

    [[gnu::noinline, gnu::cold]] void Rebuild(ColliderState& c, BodyState* owner, const ShapeDesc& desc,
                                              Collider& col) {
        if (c.object) {
            w.world->removeCollisionObject(c.object.get());
            c.object.reset();
        }
        if (c.owner && c.childIndex >= 0) c.owner->needsRebuild = true;
        if (owner) owner->needsRebuild = true;
        c.owner = owner;
        c.childIndex = -1;
        c.desc = desc;
        c.trigger = col.IsTrigger();
        c.center = col.Center();
        c.scale = col.Object().Xform().LossyScale();
        c.built = true;
        if (!BuildShape(c, desc, c.scale)) {
            Log::Warning("Collider on " + col.Object().Path() +
                         " has no usable shape; it collides with nothing");
            return;
        }
        if (!OwnObject(c)) return;  // joins the body's compound at the body rebuild
        c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionShape(c.shape.get());
        c.object->setUserPointer(&c);
        c.object->setUserIndex(kKindCollider);
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        int group = kGroupStatic, mask = kGroupDynamic | kGroupBodyTrigger;
        if (c.trigger) {
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            c.object->setActivationState(DISABLE_DEACTIVATION);
            if (c.owner) {
                flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
                group = kGroupBodyTrigger;
                mask = kGroupAll;
                c.object->setIgnoreCollisionCheck(c.owner->rb.get(), true);
            } else {
                group = kGroupStaticTrigger;
                mask = kGroupDynamic | kGroupKinematic | kGroupBodyTrigger;
            }
        } else if (c.owner) {  // triangle mesh riding on a kinematic body
            flags = btCollisionObject::CF_KINEMATIC_OBJECT;
            c.object->setActivationState(DISABLE_DEACTIVATION);
            group = kGroupKinematic;
            mask = kGroupDynamic | kGroupBodyTrigger | kGroupStaticTrigger;
        }
        c.object->setCollisionFlags(flags);
        if (!c.owner) PlaceStaticTransform(c, col);
        w.world->addCollisionObject(c.object.get(), group, mask);
        // Scenery never moves by itself: asleep, Bullet leaves its bounds alone each step (a move
        // from the scene refreshes them in PlaceStatic) and still collides everything awake with
        // it. Ray casts see it through RayTestWorld.
        if (!c.owner && !c.trigger) c.object->setActivationState(ISLAND_SLEEPING);
    }

    // Collider pose relative to its body's object, or to the world for static ones.
    void UpdateLocal(ColliderState& c, Collider& col) {
        const Transform& t = col.Object().Xform();
        Vec3 p = t.TransformPoint(col.Center());
        Quat q = t.Rotation();
        if (c.owner) {
            const Transform& bt = c.owner->body->Object().Xform();
            Quat inv = glm::inverse(bt.Rotation());
            c.local = MakeTransform(inv * (p - bt.Position()), inv * q);
        } else {
            c.local = MakeTransform(p, q);
        }
    }

    void PlaceStaticTransform(ColliderState& c, Collider& col) {
        UpdateLocal(c, col);
        c.object->setWorldTransform(c.local);
        c.object->setInterpolationWorldTransform(c.local);
    }

    // After UpdateLocal. Awake objects (static triggers) have their bounds refreshed by the step
    // itself before anything reads them, so only a sync outside a step refreshes theirs here.
    void PlaceStatic(ColliderState& c) {
        c.object->setWorldTransform(c.local);
        c.object->setInterpolationWorldTransform(c.local);
        if (c.object->getBroadphaseHandle() && !(beforeStep && c.object->isActive()))
            w.world->updateSingleAabb(c.object.get());
    }

    void Bodies() {
        for (auto& bp : w.bodies) {
            BodyState& b = *bp;
            RigidBody& rb = *b.body;
            float mass = std::isfinite(rb.mass) ? std::max(rb.mass, 0.001f) : 1.f;
            if (mass != b.mass || rb.drag != b.drag || rb.angularDrag != b.angularDrag ||
                FrictionOf(rb) != b.friction || rb.isKinematic != b.kinematic ||
                rb.freezeRotation != b.freeze || rb.useGravity != b.gravity || rb.centerOfMass != b.com)
                b.needsRebuild = true;
            // Switching kinematic changes how triangle meshes ride on it.
            if (rb.isKinematic != b.kinematic) [[unlikely]]
                w.structureDirty = true;
            uint64_t stamp = ChainStamp(rb.Object().Xform());
            bool teleport = stamp != b.chainStamp || !b.inWorld;
            if (b.needsRebuild) [[unlikely]]
                RebuildBody(b, rb, mass);
            if (teleport) Teleport(b, rb, stamp);
            if (b.kinematic && (b.hasMovePos || b.hasMoveRot)) {
                const Transform& t = rb.Object().Xform();
                Vec3 p = b.hasMovePos ? b.movePos : t.Position();
                Quat q = b.hasMoveRot ? b.moveRot : t.Rotation();
                b.motion->setWorldTransform(MakeTransform(p, q) * ComShift(b.com));
            } else if (b.hasMovePos || b.hasMoveRot) {
                const Transform& t = rb.Object().Xform();
                Vec3 p = b.hasMovePos ? b.movePos : t.Position();
                Quat q = b.hasMoveRot ? b.moveRot : t.Rotation();
                SetBodyPose(b, p, q);
                b.hasMovePos = b.hasMoveRot = false;
            }
        }
    }

    [[gnu::noinline, gnu::cold]] void RebuildBody(BodyState& b, RigidBody& rb, float mass) {
        if (b.inWorld) w.world->removeRigidBody(b.rb.get());
        b.inWorld = false;
        b.children.clear();
        for (auto& c : w.colliders)
            if (c->owner == &b && c->shape && !OwnObject(*c)) b.children.push_back(c.get());
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
        btTransform shift(btQuaternion::getIdentity(), ToBt(-rb.centerOfMass));
        for (size_t i = 0; i < b.children.size(); ++i) {
            b.children[i]->childIndex = static_cast<int>(i);
            compound->addChildShape(shift * b.children[i]->local, b.children[i]->shape.get());
        }
        int flags = b.rb->getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (b.children.empty()) {
            // Simulated without a shape: falls and moves, touches nothing.
            b.placeholder = std::make_unique<btSphereShape>(0.05f);
            compound->addChildShape(btTransform::getIdentity(), b.placeholder.get());
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        }
        b.rb->setCollisionShape(compound.get());
        b.compound = std::move(compound);
        b.kinematic = rb.isKinematic;
        b.mass = mass;
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        b.friction = FrictionOf(rb);
        b.freeze = rb.freezeRotation;
        b.gravity = rb.useGravity;
        b.com = rb.centerOfMass;
        int group = kGroupDynamic, mask = kGroupAll;
        if (b.kinematic) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            b.rb->setMassProps(0, btVector3(0, 0, 0));
            b.rb->setActivationState(DISABLE_DEACTIVATION);
            group = kGroupKinematic;
            mask = kGroupDynamic | kGroupBodyTrigger | kGroupStaticTrigger;
        } else {
            btVector3 inertia(0, 0, 0);
            b.compound->calculateLocalInertia(mass, inertia);
            b.rb->setMassProps(mass, inertia);
            b.rb->setActivationState(rb.NeverSleep() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
            b.rb->forceActivationState(rb.NeverSleep() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        }
        b.rb->setCollisionFlags(flags);
        b.rb->updateInertiaTensor();
        b.rb->setDamping(DampingFor(b.drag), DampingFor(b.angularDrag));
        b.rb->setFriction(b.friction);
        b.rb->setAngularFactor(b.freeze ? 0.f : 1.f);
        b.rb->setFlags(b.gravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
        w.world->addRigidBody(b.rb.get(), group, mask);
        if (!b.gravity) b.rb->setGravity(btVector3(0, 0, 0));
        b.inWorld = true;
        b.needsRebuild = false;
        b.rb->activate(true);
        // Triggers and meshes riding on it ignore it.
        for (auto& c : w.colliders)
            if (c->owner == &b && c->object) c->object->setIgnoreCollisionCheck(b.rb.get(), true);
    }

    void SetBodyPose(BodyState& b, Vec3 p, Quat q) {
        btTransform t = MakeTransform(p, q) * ComShift(b.com);
        b.rb->setWorldTransform(t);
        b.rb->setInterpolationWorldTransform(t);
        b.motion->setWorldTransform(t);
        b.rb->activate(true);
    }

    void Teleport(BodyState& b, RigidBody& rb, uint64_t stamp) {
        const Transform& t = rb.Object().Xform();
        bool fresh = b.chainStamp == 0;
        SetBodyPose(b, t.Position(), t.Rotation());
        if (fresh) {
            b.rb->setLinearVelocity(ToBt(rb.PendingVelocity()));
            b.rb->setAngularVelocity(ToBt(rb.PendingAngularVelocity()));
        }
        if (b.kinematic) {
            // A teleport is no motion: nothing gets flung.
            b.rb->setInterpolationLinearVelocity(btVector3(0, 0, 0));
            b.rb->setInterpolationAngularVelocity(btVector3(0, 0, 0));
        }
        b.chainStamp = stamp;
    }

    // Triggers and meshes riding on bodies follow them.
    void RidingObjects() {
        for (ColliderState* c : w.riders) {
            if (!c->object) continue;
            Vec3 p;
            Quat q;
            w.BodyObjectPose(*c->owner, p, q);
            if (c->owner->kinematic && (c->owner->hasMovePos || c->owner->hasMoveRot)) {
                const btTransform& m = c->owner->motion->m_graphicsWorldTrans;
                p = FromBt(m.getOrigin()) - FromBt(m.getBasis() * ToBt(c->owner->com));
                q = FromBt(m.getRotation());
            }
            btTransform t = MakeTransform(p, q) * c->local;
            c->object->setWorldTransform(t);
        }
    }
};

}  // namespace

void PhysicsWorld::Impl::BodyObjectPose(const BodyState& b, Vec3& pos, Quat& rot) const {
    const btTransform& t = b.rb->getWorldTransform();
    rot = FromBt(t.getRotation());
    pos = FromBt(t.getOrigin()) - rot * b.com;
}

btRigidBody* PhysicsWorld::Impl::BulletBody(RigidBody& body) {
    if (!body.State()) return nullptr;
    if (structureDirty || body.State()->needsRebuild || !body.State()->inWorld) {
        Sync s{*this};
        s.FreeRemoved();
        s.Colliders();
        s.Bodies();
        structureDirty = false;
    }
    return body.State() ? body.State()->rb.get() : nullptr;
}

namespace {
void SyncAll(PhysicsWorld::Impl& w, bool beforeStep) {
    Sync s{w, beforeStep};
    s.FreeRemoved();  // cheap when nothing was removed
    s.Colliders();
    s.Bodies();
    s.RidingObjects();
    w.structureDirty = false;
}
}  // namespace

void PhysicsWorld::SyncFromScene() {
    SyncAll(*impl_, false);
}

void DispatchPhysicsEvents(PhysicsWorld::Impl& w);

void PhysicsWorld::Step(float dt) {
    Impl& w = *impl_;
    SyncAll(w, true);
    for (auto& b : w.bodies) b->preStepVelocity = FromBt(b->rb->getLinearVelocity());
    w.world->stepSimulation(dt, 0, dt);
    ++w.steps;
    // The transforms follow their bodies (and note our own write, so it is no teleport).
    for (auto& b : w.bodies) {
        if (!b->body || !b->inWorld) continue;
        bool moved = b->kinematic ? (b->hasMovePos || b->hasMoveRot) : b->rb->isActive();
        if (!moved) continue;
        Vec3 p;
        Quat q;
        w.BodyObjectPose(*b, p, q);
        Transform& t = b->body->Object().Xform();
        t.SetPosition(p);
        t.SetRotation(q);
        b->chainStamp = ChainStamp(t);
        b->hasMovePos = b->hasMoveRot = false;
    }
    DispatchPhysicsEvents(w);
}

}  // namespace ah
