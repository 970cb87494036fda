// Trigger and collision events after each physics step, read from Bullet's contact manifolds.
#include <algorithm>

#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BulletWorld.h"

namespace ah {

namespace {

using Pair = PhysicsWorld::Impl::Pair;
using ContactKey = PhysicsWorld::Impl::ContactKey;

// The collider a manifold side stands for: its own object, or a child of a body's compound.
ColliderState* SideCollider(const btCollisionObject* o, int childIndex) {
    if (o->getUserIndex() == kKindCollider) return static_cast<ColliderState*>(o->getUserPointer());
    if (o->getUserIndex() == kKindBody) {
        auto* b = static_cast<BodyState*>(o->getUserPointer());
        if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size()))
            return b->children[childIndex];
        return nullptr;
    }
    return nullptr;
}

int EntityId(const btCollisionObject* o) {
    if (o->getUserIndex() == kKindCollider) return static_cast<ColliderState*>(o->getUserPointer())->id;
    if (o->getUserIndex() == kKindBody) return static_cast<BodyState*>(o->getUserPointer())->id;
    return 0;
}

bool Qualifies(const ColliderState& a, const ColliderState& b) {
    if (!a.collider || !b.collider) return false;
    if (!a.trigger && !b.trigger) return false;
    if (!a.owner && !b.owner) return false;
    return a.owner != b.owner;  // colliders of one body never meet
}

// A target of an event call: one component plus its life token (callbacks may destroy things).
using Target = PhysicsWorld::Impl::EventTarget;

// Only components whose type has the hook (`hook`, a HookBit): the rest would run an empty call.
void CollectTargets(const ColliderState& self, unsigned hook, std::vector<Target>& out) {
    out.clear();
    SceneObject& obj = self.collider->Object();
    auto add = [&out, hook](SceneObject& o) {
        if (!o.ActiveInHierarchy()) return;
        for (auto& c : o.Components())
            if (!c->Type() || (c->Type()->hooks & hook)) out.push_back({c.get(), c->LifeToken()});
    };
    add(obj);
    if (self.owner && self.owner->body && &self.owner->body->Object() != &obj)
        add(self.owner->body->Object());
}

enum class Ev { Enter, Stay, Exit };

// The targets of a call of `ev` on `self`: Stay ones are kept on the collider from step to step
// while nothing they were collected from changed (a dispatch nested in another one's callbacks
// collects its own, so the outer one's list is never remade under it).
const std::vector<Target>& TargetsOf(ColliderState& self, Ev ev, std::vector<Target>& scratch) {
    if (ev != Ev::Stay || self.world->dispatching != 1) [[unlikely]] {
        CollectTargets(self,
                       ev == Ev::Enter  ? kHookTriggerEnter
                       : ev == Ev::Stay ? kHookTriggerStay
                                        : kHookTriggerExit,
                       scratch);
        return scratch;
    }
    const Scene& scene = *self.world->scene;
    const SceneObject* bodyObject = self.owner && self.owner->body ? &self.owner->body->Object() : nullptr;
    ColliderState::StayTargets& k = self.stay;
    if (!k.known || k.structure != scene.StructureVersion() || k.activity != scene.ActivityVersion() ||
        k.bodyObject != bodyObject) [[unlikely]] {
        CollectTargets(self, kHookTriggerStay, k.targets);
        k.structure = scene.StructureVersion();
        k.activity = scene.ActivityVersion();
        k.bodyObject = bodyObject;
        k.known = true;
    }
    return k.targets;
}

void Send(ColliderState& self, ColliderState& other, Ev ev, std::vector<Target>& scratch) {
    if (!self.collider || !other.collider) return;
    Collider* otherCol = other.collider;
    std::shared_ptr<Life> otherLife = otherCol->LifeToken();
    const std::vector<Target>& targets = TargetsOf(self, ev, scratch);
    const char* hook = ev == Ev::Enter  ? "OnTriggerEnter"
                       : ev == Ev::Stay ? "OnTriggerStay"
                                        : "OnTriggerExit";
    for (const Target& t : targets) {
        if (!t.life->alive || !otherLife->alive) continue;
        if (!t.c->Object().ActiveInHierarchy()) continue;  // deactivated by an earlier call
        Scene::Guard(
            *t.c, hook,
            [&] {
                if (ev == Ev::Enter)
                    t.c->OnTriggerEnter(*otherCol);
                else if (ev == Ev::Stay)
                    t.c->OnTriggerStay(*otherCol);
                else
                    t.c->OnTriggerExit(*otherCol);
            },
            ev == Ev::Stay);
    }
}

// Rare (a first touch): kept out of the way of the every-step path.
[[gnu::noinline, gnu::cold]] void SendCollision(ColliderState& self, ColliderState& other,
                                                const Collision& base, std::vector<Target>& scratch) {
    if (!self.collider || !other.collider) return;
    Collision c = base;
    c.other = other.collider;
    std::shared_ptr<Life> otherLife = other.collider->LifeToken();
    CollectTargets(self, kHookCollisionEnter, scratch);
    for (const Target& t : scratch) {
        if (!t.life->alive || !otherLife->alive || !t.c->Object().ActiveInHierarchy()) continue;
        Scene::Guard(*t.c, "OnCollisionEnter", [&] { t.c->OnCollisionEnter(c); });
    }
}

// Adds the pair once, keeping the list in (a->id, b->id) order: it holds a few pairs.
void AddPair(std::vector<Pair>& list, ColliderState* a, ColliderState* b) {
    const Pair p{a, b};
    if (std::find(list.begin(), list.end(), p) != list.end()) return;
    list.push_back(p);
    for (size_t i = list.size() - 1; i > 0; --i) {
        const Pair& x = list[i];
        const Pair& y = list[i - 1];
        if (x.a->id != y.a->id ? x.a->id > y.a->id : x.b->id > y.b->id) break;
        std::swap(list[i], list[i - 1]);
    }
}

// A pair that began overlapping, or stopped: the rare events around the every-step Stay.
[[gnu::noinline, gnu::cold]] void SendBoth(const Pair& p, Ev ev, std::vector<Target>& scratch) {
    Send(*p.a, *p.b, ev, scratch);
    Send(*p.b, *p.a, ev, scratch);
}

Vec3 VelocityOf(const btCollisionObject* o, bool preStep) {
    if (o->getUserIndex() != kKindBody) return Vec3(0);
    auto* b = static_cast<const BodyState*>(o->getUserPointer());
    return preStep ? b->preStepVelocity : FromBt(b->rb->getLinearVelocity());
}

}  // namespace

namespace {

using Scratch = PhysicsWorld::Impl::EventScratch;

void Dispatch(PhysicsWorld::Impl& w, Scratch& lists) {
    std::vector<Pair>& current = lists.current;
    std::vector<ContactKey>& contacts = lists.contacts;
    std::vector<PhysicsWorld::Impl::NewContact>& fresh = lists.fresh;
    current.clear();
    contacts.clear();
    fresh.clear();

    btDispatcher* d = w.world->getDispatcher();
    const int n = d->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = d->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const int np = m->getNumContacts();
        if (np == 0) continue;
        if (!o0->hasContactResponse() || !o1->hasContactResponse()) {
            // A trigger is involved: overlapping means some point is inside.
            for (int k = 0; k < np; ++k) {
                const btManifoldPoint& pt = m->getContactPoint(k);
                if (pt.getDistance() >= 0) continue;
                ColliderState* a = SideCollider(o0, pt.m_index0);
                ColliderState* b = SideCollider(o1, pt.m_index1);
                if (!a || !b || !(a->trigger || b->trigger)) continue;
                if (a->id > b->id) std::swap(a, b);
                AddPair(current, a, b);
            }
            continue;
        }
        // Solid contact: touching while the manifold keeps points (no flicker at rest).
        int ea = EntityId(o0), eb = EntityId(o1);
        ContactKey key{std::min(ea, eb), std::max(ea, eb)};
        if (std::find(contacts.begin(), contacts.end(), key) != contacts.end()) continue;
        contacts.push_back(key);
        int deepest = 0;
        float impulse = 0;
        for (int k = 0; k < np; ++k) {
            impulse += m->getContactPoint(k).getAppliedImpulse();
            if (m->getContactPoint(k).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = k;
        }
        const btManifoldPoint& pt = m->getContactPoint(deepest);
        ColliderState* a = SideCollider(o0, pt.m_index0);
        ColliderState* b = SideCollider(o1, pt.m_index1);
        if (!a || !b) continue;
        Collision info;
        info.impulse = impulse;
        Vec3 rel = VelocityOf(o0, true) - VelocityOf(o1, true);
        info.relativeSpeed = std::abs(glm::dot(rel, FromBt(pt.m_normalWorldOnB)));
        fresh.push_back({key, a, b, info});
    }
    std::erase_if(current, [](const Pair& p) { return !Qualifies(*p.a, *p.b); });

    // Events may add or remove colliders: states stay allocated until the next sync, and
    // removed ones read as gone (collider == nullptr). Mostly the pairs are the very ones of the
    // last step: nothing began or ended, and the kept list already reads as this one.
    std::vector<Pair>& previous = lists.previous;
    const bool samePairs = current == w.triggerPairs;
    if (!samePairs) [[unlikely]] {
        previous.swap(w.triggerPairs);
        w.triggerPairs.assign(current.begin(), current.end());
    }
    std::vector<Target>& scratch = lists.targets;
    for (const Pair& p : current) {
        if (!samePairs && std::find(previous.begin(), previous.end(), p) == previous.end()) [[unlikely]]
            SendBoth(p, Ev::Enter, scratch);
        Send(*p.a, *p.b, Ev::Stay, scratch);
        Send(*p.b, *p.a, Ev::Stay, scratch);
    }
    if (!samePairs) [[unlikely]]
        for (const Pair& p : previous) {
            if (std::find(current.begin(), current.end(), p) != current.end()) continue;
            // Ended by moving apart: Exit. Ended because a trigger was switched off: silence.
            if (!Qualifies(*p.a, *p.b)) continue;
            SendBoth(p, Ev::Exit, scratch);
        }
    // A collider removed during the calls above leaves no pair behind.
    std::erase_if(w.triggerPairs, [](const Pair& p) { return !p.a->collider || !p.b->collider; });

    // Touching the very same as at the last step: nothing began (every new contact is one of them).
    if (contacts == w.contactPairs) [[likely]]
        return;
    std::vector<ContactKey>& prevContacts = lists.prevContacts;
    prevContacts.swap(w.contactPairs);
    w.contactPairs.assign(contacts.begin(), contacts.end());
    for (const PhysicsWorld::Impl::NewContact& c : fresh) {
        if (std::find(prevContacts.begin(), prevContacts.end(), c.key) != prevContacts.end()) continue;
        SendCollision(*c.a, *c.b, c.info, scratch);
        SendCollision(*c.b, *c.a, c.info, scratch);
    }
}

// A dispatch from inside another one's callbacks (one that steps the world) starts from lists of
// its own: the outer one is still reading its lists.
[[gnu::noinline, gnu::cold]] void DispatchNested(PhysicsWorld::Impl& w) {
    Scratch lists;
    Dispatch(w, lists);
}

}  // namespace

void DispatchPhysicsEvents(PhysicsWorld::Impl& w) {
    // Callbacks may remove colliders and sync the world; the pairs below keep pointing at the
    // removed states, which the world keeps alive while this counter is up.
    struct DispatchScope {
        PhysicsWorld::Impl& w;
        explicit DispatchScope(PhysicsWorld::Impl& world) : w(world) { ++w.dispatching; }
        ~DispatchScope() { --w.dispatching; }
    } scope(w);
    // The world's lists, kept between steps so the dispatch allocates nothing in steady state.
    if (w.dispatching == 1) [[likely]]
        Dispatch(w, w.eventScratch);
    else
        DispatchNested(w);
}

}  // namespace ah
