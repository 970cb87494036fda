// Private to physics/ and vehicle/ .cpp files: the Bullet side of the world, bodies and
// colliders. Game code never includes this (it pulls in Bullet).
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace ah {

inline btVector3 ToBt(Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBt(Quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Vec3 FromBt(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

// Collision filter groups: who may pair with whom in the broadphase.
enum FilterGroup : int {
    kGroupDynamic = 1,
    kGroupStatic = 2,
    kGroupKinematic = 4,
    kGroupBodyTrigger = 8,     // trigger collider of a body (follows it)
    kGroupStaticTrigger = 16,  // trigger collider of static scenery
    kGroupAll = 31,
};

// What a Bullet collision object stands for (its user index says which).
enum ObjectKind : int { kKindNone = 0, kKindBody = 1, kKindCollider = 2 };

struct BodyState;
class Transform;

// Queries of our worlds, where static scenery sleeps (so Bullet leaves its bounds alone each
// step). Awake, scenery sat in Bullet's tree of moving objects with bounds 5 cm (gDbvtMargin)
// wider than its own, and Bullet's exact tests, which on large boxes answer up to 0.3 m off the
// surface, ran for every query crossing those wider bounds; vehicles, cameras and the game are
// tuned on what they found that way. Asleep, scenery moves to Bullet's tree of resting objects
// with its plain bounds, so these test it on their own with the wider ones: every query meets
// the scenery it met before. Use them in place of rayTest, convexSweepTest and contactTest.
void RayTestWorld(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                  btCollisionWorld::RayResultCallback& result);
/// With `cache`, the resting objects come from it (see SweepCache); the answer is the same.
void SweepTestWorld(btCollisionWorld& world, const btConvexShape& shape, const btTransform& from,
                    const btTransform& to, btCollisionWorld::ConvexResultCallback& result,
                    SweepCache* cache = nullptr);

// Bullet's broadphase, counting the changes to its tree of resting objects (those whose bounds
// have not been refreshed for a while: sleeping scenery and bodies), so that a SweepCache can
// tell whether what it found there still holds. That tree changes only when an object settles
// into it (the pair update moves it in, at the head of the resting list), when one of its objects
// gets new bounds (it moves back to the tree of moving objects) or is removed, and when the pool
// is reset; the leaves in it keep their bounds meanwhile.
class RestingAwareBroadphase : public btDbvtBroadphase {
  public:
    RestingAwareBroadphase();
    /// How far ahead of its motion a moving leaf reaches, as a share of its half size.
    static constexpr btScalar kLeafLookAhead = 0.5f;
    /// Unique over the process: two states of any two worlds never share a value.
    uint64_t RestingVersion() const { return restingVersion_; }

    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void resetPool(btDispatcher* dispatcher) override;

  private:
    void Changed();
    uint64_t restingVersion_;
};
void ContactTestWorld(btCollisionWorld& world, btCollisionObject& probe,
                      btCollisionWorld::ContactResultCallback& result);

// A component an event call goes to, with its life token (callbacks may destroy things).
struct EventTarget {
    Component* c;
    std::shared_ptr<Life> life;
};

struct ColliderState {
    PhysicsWorld::Impl* world = nullptr;
    Collider* collider = nullptr;  // null once removed (state freed at the next sync)
    int id = 0;                    // registration order: makes event order deterministic
    BodyState* owner = nullptr;    // the body it belongs to; null: static
    int childIndex = -1;           // index in the owner's compound, -1 when it has its own object
    bool built = false;
    // What the shape was built from (a difference means rebuild).
    ShapeDesc desc;
    bool trigger = false;
    Vec3 center{0};
    Vec3 scale{1};
    uint64_t chainStamp = 0;       // riding on a body: stamps from the collider's object up to the body
    uint32_t worldVersion = 0;     // static: its transform's world version when last placed
    bool queued = false;           // in the world's list of colliders to look at in the next sync
    bool settingsChanged = false;  // queued for its settings (not only for a move)
    bool watching = false;         // static: watches its transform (moves queue it)
    btTransform local;             // pose relative to the owner body's object (unscaled)
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> extraShapes;  // children of helper compounds
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btVector3> meshVerts;
    std::vector<int> meshTris;
    std::unique_ptr<btCollisionObject> object;  // own object: static, trigger, triangle mesh on a body
    // Who hears this collider's Stay calls (sent every step while it overlaps), as collected at
    // these versions of the scene's components and activity, with the collider on this body's
    // object (null: none): collected again when any of them moved on.
    struct StayTargets {
        std::vector<EventTarget> targets;
        uint64_t structure = 0, activity = 0;
        const SceneObject* bodyObject = nullptr;
        bool known = false;
    } stay;
};

struct BodyState {
    PhysicsWorld::Impl* world = nullptr;
    RigidBody* body = nullptr;  // null once removed
    int id = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCollisionShape> placeholder;  // shape of a body without colliders
    std::vector<ColliderState*> children;           // compound children, by child index
    bool needsRebuild = true;
    bool inWorld = false;
    // Settings the Bullet body was last set up with.
    float mass = -1, drag = -1, angularDrag = -1, friction = -1;
    bool kinematic = false, freeze = false, gravity = true;
    Vec3 com{0};
    uint64_t chainStamp = 0;  // body object's stamps up to the root, after our last write
    bool hasMovePos = false, hasMoveRot = false;
    Vec3 movePos{0};
    Quat moveRot{1, 0, 0, 0};
    Vec3 preStepVelocity{0};
    std::vector<btActionInterface*> actions;  // vehicles riding on it (removed with it)
};

struct PhysicsWorld::Impl {
    Scene* scene = nullptr;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<RestingAwareBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<BodyState>> bodies;
    std::vector<std::unique_ptr<ColliderState>> colliders;
    // A sync looks at these colliders only (all of them after a structural change): those whose
    // settings changed or whose static transform moved, and every one riding on a body.
    std::vector<ColliderState*> changed;
    std::vector<ColliderState*> riders;
    std::vector<Transform*> moved;  // scratch: the scene's moved transforms
    // The watching colliders by their transform (sorted by address), to find a moved one's.
    std::vector<std::pair<const Transform*, ColliderState*>> watchers;
    // The last sync's moved transforms with where their entries start in `watchers`: scenery that
    // moves (spinning bags) moves every step, in the same order.
    std::vector<std::pair<const Transform*, size_t>> lastMoved;
    // States removed while events are being sent: the event pairs still point at them, so they
    // are freed only once the dispatch is over (a callback may sync the world, e.g. by a ray cast).
    std::vector<std::unique_ptr<ColliderState>> deadColliders;
    std::vector<std::unique_ptr<BodyState>> deadBodies;
    int dispatching = 0;
    bool structureDirty = true;
    int nextId = 1;
    int64_t steps = 0;

    struct Pair {
        ColliderState* a;
        ColliderState* b;
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };
    std::vector<Pair> triggerPairs;  // overlapping at the last step (a->id < b->id)
    struct ContactKey {
        int a, b;  // entity ids (body or own-object collider), a < b
        bool operator==(const ContactKey&) const = default;
    };
    std::vector<ContactKey> contactPairs;
    // Lists the event dispatch fills every step, kept between steps so it allocates nothing in
    // steady state (a dispatch nested in another one's callbacks starts from empty ones).
    using EventTarget = ah::EventTarget;
    struct NewContact {
        ContactKey key;
        ColliderState* a;
        ColliderState* b;
        Collision info;
    };
    struct EventScratch {
        std::vector<Pair> current, previous;
        std::vector<ContactKey> contacts, prevContacts;
        std::vector<NewContact> fresh;
        std::vector<EventTarget> targets;
    } eventScratch;

    /// A collider's settings changed (or, `settings` false, only its static transform moved):
    /// look at it in the next sync.
    void ColliderChanged(ColliderState& c, bool settings = true) {
        c.settingsChanged = c.settingsChanged || settings;
        if (c.queued) return;
        c.queued = true;
        changed.push_back(&c);
    }
    /// Vehicles (and other actions) riding on a body; removed from the world with the body.
    void AddAction(BodyState& b, btActionInterface* a) {
        world->addAction(a);
        b.actions.push_back(a);
    }
    void RemoveAction(btActionInterface* a) {
        world->removeAction(a);
        for (auto& b : bodies) std::erase(b->actions, a);
    }
    /// The Bullet body of a registered RigidBody after the pending changes (nullptr if none).
    btRigidBody* BulletBody(RigidBody& body);
    /// World pose of the body's object from its Bullet transform.
    void BodyObjectPose(const BodyState& b, Vec3& pos, Quat& rot) const;
};

}  // namespace ah
