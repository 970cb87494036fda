/*
 * Owns a scene's objects and takes their components through Awake, OnEnable, Start, the per-frame
 * hooks, OnDisable and OnDestroy, with coroutine sequences and delayed calls beside them.
 * OnComponentAdded files a component in the hook lists, Activate wakes it (or the add itself once
 * the scene is live), and RunPendingStarts makes it eligible for RunHook. AdvanceWaitsOf counts
 * waits down before RunDue runs what has come due. Hooks can re-enter the scene, so loops go by
 * index or over a snapshot, and removal leaves marks or holes that are closed later. Destroy
 * requests wait for FlushDestroysNow.
 */
#include "platform/engine/Scene.h"

#include <algorithm>
#include <atomic>

#include "platform/engine/FaultLog.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"

namespace ah {

namespace {
constexpr float kWaitEpsilon = 1e-5f;       // absorbs float drift so 60 x 1/60 s reaches 1 s
std::atomic<uint64_t> g_structureClock{0};  // shared by all scenes: versions never repeat
}  // namespace

Scene::Scene(std::string name) : name_(std::move(name)), structureVersion_(++g_structureClock) {}

Scene::~Scene() {
    if (!unloaded_) Unload();
}

// Call this from inside a catch block: the bare throw below rethrows the exception being handled,
// and with none in flight it ends the program. Something not derived from std::exception passes
// through to the caller.
void Scene::ReportFault(const Component& c, const char* hook, bool recurring) {
    std::string line;
    try {
        throw;
    } catch (const MissingReference& e) {
        line = "MissingReference: " + std::string(e.what());
    } catch (const std::exception& e) {
        line = "Exception: " + std::string(e.what());
    }
    line += " in " + c.TypeName() + "." + hook + " on " + c.Object().Path();
    // A per-frame hook or a repeating invoke can fail again and again, so those faults take the
    // separate repeating route.
    if (recurring)
        FaultLog::Repeating(line);
    else
        Log::Error(line);
}

// The returned reference survives later growth of objects_, because the vector holds pointers and
// the object itself stays put. A child takes over its parent's active state; a root keeps the one
// it was built with.
SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    if (parent) {
        o.transform_.parent_ = parent;
        parent->children_.push_back(&o.transform_);
        o.activeInHierarchy_ = parent->Object().activeInHierarchy_;
    } else {
        roots_.push_back(&o);
    }
    return o;
}

// Sibling order and parentage decide which object FindWithTag returns, so its cached answers must
// expire along with the structure version.
void Scene::OnReparented() {
    structureVersion_ = ++g_structureClock;
    ++findEpoch_;
}

// Hands over the moved list by swapping, so the two vectors trade their storage instead of
// allocating anew. Clearing queued_ lets a transform be queued again; those without watchers are
// dropped here.
void Scene::TakeMovedTransforms(std::vector<Transform*>& out) {
    out.clear();
    out.swap(movedTransforms_);
    std::erase_if(out, [](Transform* t) {
        t->queued_ = false;
        if (t->watchers_ == 0) return true;
        t->Pose();
        return false;
    });
}

void Scene::ForgetMoved(Transform& t) {
    std::erase(movedTransforms_, &t);
    t.queued_ = false;
}

// Adding a root twice has no effect; a duplicate would make the walks over roots_ visit its
// subtree twice.
void Scene::AddRoot(SceneObject& o) {
    if (std::find(roots_.begin(), roots_.end(), &o) == roots_.end()) roots_.push_back(&o);
}
void Scene::RemoveRoot(SceneObject& o) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &o), roots_.end());
}

// A new component goes into the hook lists at once, but CanRun refuses it until RunPendingStarts
// has set started_. Before the scene is live nothing is woken here; Activate does that later.
void Scene::OnComponentAdded(Component& c) {
    c.order_ = nextOrder_++;
    components_.push_back(&c);
    // Without type information the hooks a component has are unknown, so it is filed under all
    // three. ForgetComponent must work out the same mask, or it would leave a dangling pointer
    // behind.
    unsigned hooks = c.type_ ? c.type_->hooks : ~0u;
    if (hooks & kHookFixedUpdate) fixedUpdaters_.all.push_back(&c);
    if (hooks & kHookUpdate) updaters_.all.push_back(&c);
    if (hooks & kHookLateUpdate) lateUpdaters_.all.push_back(&c);
    structureVersion_ = ++g_structureClock;
    if (live_ && c.object_->ActiveInHierarchy()) AwakeAndEnable(c);
}

// Safe to repeat on the same component: awoken_ and onEnableCalled_ are set before their hooks
// run, so a nested call from inside a hook doesn't run that hook a second time.
void Scene::AwakeAndEnable(Component& c) {
    if (!c.object_->ActiveInHierarchy() || c.object_->destroyRequested_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        Guard(c, "Awake", [&] { c.Awake(); });
        // Awake may have deactivated the object or disabled the component.
        if (!c.object_->ActiveInHierarchy()) return;
    }
    // Tested after Awake, so a component that disables itself there gets neither OnEnable nor a
    // place in the Start queue for now.
    if (c.enabled_ && !c.onEnableCalled_) {
        c.onEnableCalled_ = true;
        Guard(c, "OnEnable", [&] { c.OnEnable(); });
        // Being disabled and enabled again before its Start must not queue the component twice.
        if (!c.started_ && !c.queuedForStart_) {
            c.queuedForStart_ = true;
            pendingStart_.push_back(&c);
        }
    }
}

// Pairs OnDisable with an earlier OnEnable: a component that was never enabled, or is already
// disabled, is left alone. The flag is cleared first so that a nested call returns at once.
void Scene::DisableComponent(Component& c) {
    if (!c.onEnableCalled_) return;
    c.onEnableCalled_ = false;
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
}

void Scene::Activate() {
    if (live_) return;
    // Set before the walk, so that components added by the hooks below are woken by
    // OnComponentAdded; they aren't in the snapshot if their object is new.
    live_ = true;
    // Hierarchy order, depth first. Hooks may create objects: walk a snapshot of roots.
    std::vector<SceneObject*> order;
    ForEachInHierarchy([&](SceneObject& o) { order.push_back(&o); });
    for (SceneObject* o : order) {
        if (!o->IsAlive() || !o->ActiveInHierarchy()) continue;
        // By index, since Awake may add a component to this same object and move the vector's
        // storage. One already woken on being added is passed over by its flags.
        for (size_t i = 0; i < o->components_.size(); ++i) AwakeAndEnable(*o->components_[i]);
    }
}

// Inactive objects are found too. For "/Canvas/Panel/Title", start is 1 and slash is 7, so first
// is "Canvas" and that root is asked for "Panel/Title". If it has no such child, the next root of
// the same name is tried.
SceneObject* Scene::Find(const std::string& path) const {
    if (path.empty()) return nullptr;
    size_t start = path[0] == '/' ? 1 : 0;
    size_t slash = path.find('/', start);
    std::string first = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    for (SceneObject* r : roots_) {
        if (r->Name() != first || r->destroyRequested_) continue;
        if (slash == std::string::npos) return r;
        if (Transform* t = r->Xform().Find(path.substr(slash + 1))) return &t->Object();
    }
    return nullptr;
}

namespace {

// Objects with this tag are kept out of the tagged_ index, so FindWithTag has to walk the
// hierarchy for them.
constexpr const char* kUntagged = "Untagged";

// Position among its siblings (or among the roots).
size_t IndexAmong(const Transform& t, const std::vector<SceneObject*>& roots) {
    if (const Transform* p = t.Parent()) {
        const auto& sib = p->Children();
        return static_cast<size_t>(std::find(sib.begin(), sib.end(), &t) - sib.begin());
    }
    return static_cast<size_t>(std::find(roots.begin(), roots.end(), &t.Object()) - roots.begin());
}

int Depth(const Transform* t) {
    int d = 0;
    for (; t->Parent(); t = t->Parent()) ++d;
    return d;
}

// `a` comes before `b` in a depth-first walk in hierarchy order.
bool HierarchyBefore(const Transform* a, const Transform* b, const std::vector<SceneObject*>& roots) {
    // Lifts the deeper one to the other's level, then both until they share a parent, and compares
    // sibling positions. With a at depth 3 and b at depth 1, a climbs two levels; if it lands on
    // b, b is its ancestor and comes first. Two different roots share the null parent and compare
    // by their place in roots.
    int da = Depth(a), db = Depth(b);
    // An ancestor comes before its descendants.
    while (da > db) {
        a = a->Parent();
        --da;
        if (a == b) return false;
    }
    while (db > da) {
        b = b->Parent();
        --db;
        if (a == b) return true;
    }
    while (a->Parent() != b->Parent()) {
        a = a->Parent();
        b = b->Parent();
    }
    return IndexAmong(*a, roots) < IndexAmong(*b, roots);
}

bool WalkForTag(Transform& t, const std::string& tag, SceneObject*& found) {
    SceneObject& o = t.Object();
    // An inactive object rules out its whole subtree.
    if (!o.ActiveInHierarchy()) return false;
    if (o.Tag() == tag && !o.IsDestroyRequested()) {
        found = &o;
        return true;
    }
    for (Transform* c : t.Children())
        if (WalkForTag(*c, tag, found)) return true;
    return false;
}

}  // namespace

// Reads the object's current tag, so call it after the new tag is set, and Untag while the old one
// still stands; otherwise the wrong list is changed.
void Scene::Tag(SceneObject& o) {
    ++findEpoch_;
    if (o.Tag() != kUntagged) tagged_[o.Tag()].push_back(&o);
}

void Scene::Untag(SceneObject& o) {
    ++findEpoch_;
    if (o.Tag() == kUntagged) return;
    auto it = tagged_.find(o.Tag());
    if (it != tagged_.end()) std::erase(it->second, &o);
}

// Gives the first active match in hierarchy order. The index lists are in tagging order, so the
// candidates are compared by position. A null answer is cached as well.
SceneObject* Scene::FindWithTag(const std::string& tag) const {
    SceneObject* found = nullptr;
    if (tag == kUntagged) {
        for (SceneObject* r : roots_)
            if (WalkForTag(r->Xform(), tag, found)) break;
        return found;
    }
    for (const TagAnswer& a : tagAnswers_)
        if (a.epoch == findEpoch_ && a.tag == tag) return a.found;
    auto it = tagged_.find(tag);
    if (it != tagged_.end())
        for (SceneObject* o : it->second) {
            if (!o->ActiveInHierarchy() || o->destroyRequested_) continue;
            if (!found || HierarchyBefore(&o->Xform(), &found->Xform(), roots_)) found = o;
        }
    // Reuses an entry for this tag or an outdated one, else grows the cache up to 8. If all 8 hold
    // current answers for other tags, this one goes uncached.
    TagAnswer* slot = nullptr;
    for (TagAnswer& a : tagAnswers_)
        if (a.tag == tag || a.epoch != findEpoch_) slot = &a;
    if (!slot && tagAnswers_.size() < 8) slot = &tagAnswers_.emplace_back();
    if (slot) *slot = TagAnswer{tag, found, findEpoch_};
    return found;
}

// Walks the hierarchy on each call, without the index or the cache, which yields the matches in
// hierarchy order.
std::vector<SceneObject*> Scene::FindAllWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    ForEachInHierarchy([&](SceneObject& o) {
        if (o.ActiveInHierarchy() && o.Tag() == tag && !o.destroyRequested_) out.push_back(&o);
    });
    return out;
}

void Scene::RunPendingStarts() {
    // Starts may enable more components: repeat until nothing new is eligible.
    while (!pendingStart_.empty()) {
        // Taken out of the member first, because a Start that enables components pushes onto
        // pendingStart_ while this batch is being walked.
        std::vector<Component*> batch;
        batch.swap(pendingStart_);
        // Lower startPriority goes first, then the older component: priority 0 with order 9 starts
        // before priority 5 with order 2. This holds within a batch; components queued by these
        // Starts form the next one.
        std::stable_sort(batch.begin(), batch.end(), [](Component* a, Component* b) {
            int pa = a->type_ ? a->type_->startPriority : 0;
            int pb = b->type_ ? b->type_->startPriority : 0;
            return pa != pb ? pa < pb : a->order_ < b->order_;
        });
        std::vector<Component*> keep;
        for (Component* c : batch) {
            if (!c->IsAlive()) continue;
            if (c->started_) {
                c->queuedForStart_ = false;
                continue;
            }
            if (!c->enabled_ || !c->object_->ActiveInHierarchy()) {
                c->queuedForStart_ = false;  // re-queued by the next OnEnable
                continue;
            }
            // Set before the call, so a Start that throws isn't tried again. The eligibility note
            // makes the hook passes pick the component up.
            c->started_ = true;
            c->queuedForStart_ = false;
            NoteEligibilityChange();
            Guard(*c, "Start", [&] { c->Start(); });
        }
    }
}

// One per-frame hook over every started, enabled, active component of the hook's list, in creation
// order. Components added during the pass wait for their Start; a fault is logged and the pass goes on.
// A hook that enables or activates another component, or stops one, makes the pass go on over the
// whole list from the component after it, looking at each as it comes: the same components run as
// if the whole list had been walked.
bool Scene::CanRun(const Component* c) {
    // Null stands for the hole a destroyed component leaves in a hook list until CompactComponents
    // runs.
    return c && c->started_ && c->enabled_ && c->object_->activeInHierarchy_;
}

namespace {

template <void (Component::*Hook)()>
void RunOne(Component* c, const char* name) {
    // Caught per component, so one failing hook doesn't keep the rest of the pass from running.
    try {
        (c->*Hook)();
    } catch (const std::exception&) {
        Scene::ReportFault(*c, name, true);
    }
}

}  // namespace

// Rare: the list changed since the last pass, or a hook changed who may run.
void Scene::RefreshEligible(HookList& list) {
    const size_t n = list.all.size();
    list.eligible.clear();
    list.eligible.reserve(list.all.capacity());  // allocates when the list grew only
    // Stores the position in list.all with each entry, so RunHook knows where to carry on if the
    // eligible list goes out of date in mid-pass.
    for (size_t i = 0; i < n; ++i)
        if (CanRun(list.all[i])) list.eligible.push_back({list.all[i], i});
    list.epoch = eligibilityEpoch_;
}

template <void (Component::*Hook)()>
void Scene::RunHookRest(HookList& list, size_t from, size_t n, const char* name) {
    // Checks the current size as well as n and reads the list afresh at each step, since a hook
    // may change the list during the pass.
    for (size_t i = from; i < n && i < list.all.size(); ++i)
        if (CanRun(list.all[i])) RunOne<Hook>(list.all[i], name);
}

template <void (Component::*Hook)()>
void Scene::RunHook(HookList& list, const char* name) {
    const size_t n = list.all.size();  // components added during the pass wait
    if (list.epoch != eligibilityEpoch_) [[unlikely]]
        RefreshEligible(list);
    // Made at this epoch, so while it stands every entry may run: nothing started, enabled,
    // disabled, activated, deactivated or destroyed anything since.
    const uint64_t epoch = eligibilityEpoch_;
    for (size_t k = 0; k < list.eligible.size(); ++k) {
        RunOne<Hook>(list.eligible[k].c, name);
        // Say all holds A, B, C, D, with B disabled, so eligible is A at 0, C at 2, D at 3. If A's
        // hook enables the already started B, the rest of the pass goes from index 1 over B, C and
        // D, and B still runs in this pass.
        if (eligibilityEpoch_ != epoch) [[unlikely]] {
            RunHookRest<Hook>(list, list.eligible[k].at + 1, n, name);
            return;
        }
    }
}

void Scene::RunFixedUpdate() {
    RunHook<&Component::FixedUpdate>(fixedUpdaters_, "FixedUpdate");
}
void Scene::RunUpdate() {
    RunHook<&Component::Update>(updaters_, "Update");
}
void Scene::RunLateUpdate() {
    RunHook<&Component::LateUpdate>(lateUpdaters_, "LateUpdate");
}

// A destroyed component leaves a hole in every list it is on; CompactComponents closes them.
void Scene::ForgetComponent(Component* c) {
    // Writing null instead of erasing keeps the other positions unchanged for a pass that is under
    // way.
    auto forget = [&](std::vector<Component*>& list) {
        auto it = std::find(list.begin(), list.end(), c);
        if (it != list.end()) *it = nullptr;
    };
    forget(components_);
    unsigned hooks = c->type_ ? c->type_->hooks : ~0u;
    if (hooks & kHookFixedUpdate) forget(fixedUpdaters_.all);
    if (hooks & kHookUpdate) forget(updaters_.all);
    if (hooks & kHookLateUpdate) forget(lateUpdaters_.all);
    componentsDirty_ = true;
    // The eligible lists still hold the raw pointer; this makes the next pass rebuild them before
    // using it.
    NoteEligibilityChange();
}

// ---- sequences ----

void Scene::StartSequence(Component& owner, Sequence seq) {
    // Release passes the coroutine frame to the scene, which must now destroy it on every path,
    // including the refusal below.
    Sequence::Handle h = seq.Release();
    if (!h) return;
    if (!owner.object_->ActiveInHierarchy() || owner.object_->destroyRequested_) {
        Log::Warning("Sequence couldn't be started because " + owner.Object().Path() + " is inactive (" +
                     owner.TypeName() + ")");
        h.destroy();
        return;
    }
    sequences_.push_back(SeqEntry{h, &owner, owner.LifeToken(), WaitKind::None, 0, Time::frameCount()});
    // Runs the sequence up to its first wait right away, within the caller's own call.
    Step(sequences_.back());
}

// The entry passed in must be an element of sequences_, as its index is worked out from its
// address.
void Scene::Step(SeqEntry& e) {
    // `e` may move when the resumed code starts sequences: copy what we need.
    Sequence::Handle h = e.handle;
    Component* owner = e.owner;
    size_t index = static_cast<size_t>(&e - sequences_.data());
    // Cleared before resuming, so a wait left over from the last step can't be taken for a new
    // one.
    h.promise().wait = WaitRequest{};
    e.running = true;
    h.resume();
    // Looked up again by index, because the resumed code may have grown the vector. Stopping a
    // sequence only marks its entry, so the index still fits.
    SeqEntry& cur = sequences_[index];
    cur.running = false;
    // Stopped from inside its own run (it deactivated its own object): its frame was left for us.
    if (h.done() || cur.dead) {
        if (h.done()) {
            if (auto ex = h.promise().exception) {
                // Rethrown inside Guard so that an exception from the coroutine is handled like
                // one from a hook, under the owner's name.
                Guard(*owner, "sequence", [ex] { std::rethrow_exception(ex); });
            }
        }
        h.destroy();
        cur.dead = true;
        deadEntries_ = true;
        // Emptied so that Unload and StopSequencesOf can't destroy the same frame twice.
        cur.handle = {};
        return;
    }
    cur.kind = h.promise().wait.kind;
    cur.remaining = h.promise().wait.seconds;
    cur.frameQueued = Time::frameCount();
    if (cur.kind == WaitKind::None) cur.kind = WaitKind::NextFrame;  // awaited something unknown
}

void Scene::ResumeSequencesOf(WaitKind kind) {
    int64_t frame = Time::frameCount();
    // Fixed before the loop, so sequences started by the resumed ones aren't looked at in this
    // pass.
    size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        SeqEntry& e = sequences_[i];
        if (e.dead || e.kind != kind) continue;
        if (!e.ownerLife->alive) {
            e.dead = true;
            deadEntries_ = true;
            continue;
        }
        // A sequence that began waiting in frame 10 is resumed in frame 11 at the earliest,
        // however often this runs in frame 10.
        if (kind == WaitKind::NextFrame && e.frameQueued >= frame) continue;
        if ((kind == WaitKind::Seconds || kind == WaitKind::RealSeconds) &&
            (e.frameQueued >= frame || e.remaining > kWaitEpsilon))
            continue;
        Step(sequences_[i]);
    }
}

// The frame in which a wait began doesn't count towards it. A 0.05 s wait with steps of 0.02 s
// goes to 0.03, 0.01, then -0.01, and is due on the third. With a scaled step of 0, Seconds waits
// and invokes stand still while RealSeconds waits run on.
void Scene::AdvanceWaitsOf(float scaledDt, float unscaledDt) {
    int64_t frame = Time::frameCount();
    for (auto& e : sequences_) {
        if (e.dead || e.frameQueued >= frame) continue;
        if (e.kind == WaitKind::Seconds) e.remaining -= scaledDt;
        if (e.kind == WaitKind::RealSeconds) e.remaining -= unscaledDt;
    }
    for (auto& iv : invokes_)
        if (!iv.dead && iv.frameQueued < frame) iv.remaining -= scaledDt;
}

void Scene::RunDue() {
    ResumeSequences(WaitKind::Seconds);
    ResumeSequences(WaitKind::RealSeconds);
    int64_t frame = Time::frameCount();
    size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        if (invokes_[i].dead || invokes_[i].frameQueued >= frame || invokes_[i].remaining > kWaitEpsilon)
            continue;
        if (!invokes_[i].ownerLife->alive) {
            invokes_[i].dead = true;
            deadEntries_ = true;
            continue;
        }
        Component* owner = invokes_[i].owner;
        auto call = invokes_[i].call;  // held: the call may add invokes (and move this entry)
        // A negative interval means a single call. It is marked dead beforehand, so HasInvokes no
        // longer counts it when asked from inside the call.
        if (invokes_[i].interval < 0) {
            invokes_[i].dead = true;
            deadEntries_ = true;
        } else {
            // Added to what remains, not set, so lateness doesn't build up: with a 1 s interval
            // and -0.01 left, the next call is due in 0.99 s. The floor keeps a zero interval
            // moving forward. An entry is called at most once per pass, even when several
            // intervals have gone by.
            invokes_[i].remaining += std::max(invokes_[i].interval, 0.0001f);
        }
        Guard(*owner, "Invoke", *call, invokes_[i].interval >= 0);
    }
    // Left until the loops are over, since erasing shifts the positions they count by.
    if (deadEntries_) [[unlikely]]
        CompactWaits();
}

// Must not run while Step or a loop over these lists holds an index into them.
void Scene::CompactWaits() {
    deadEntries_ = false;
    std::erase_if(sequences_, [](const SeqEntry& e) { return e.dead; });
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.dead; });
}

// Marks entries instead of erasing them, because a resumed sequence may call this while
// ResumeSequencesOf is still walking the list.
void Scene::StopSequencesOf(const Component& c) {
    for (auto& e : sequences_)
        if (!e.dead && e.owner == &c) {
            e.dead = true;
            deadEntries_ = true;
            // A running sequence may stop itself: destroy the frame only when suspended; Step
            // destroys a running one once it returns.
            if (e.handle && !e.running) {
                e.handle.destroy();
                e.handle = {};
            }
        }
}

void Scene::StopSequencesOfObject(const SceneObject& o) {
    for (auto& c : o.components_) StopSequencesOf(*c);
}

int Scene::SequenceCount() const {
    int n = 0;
    for (auto& e : sequences_) n += e.dead ? 0 : 1;
    return n;
}

// The callable is shared so that RunDue can keep it alive through a call that moves or removes the
// entry. The current frame is stored so that its time isn't counted against the delay.
void Scene::AddInvoke(Component& owner, std::function<void()> call, float delay, float interval,
                      const char* name) {
    invokes_.push_back(InvokeEntry{&owner, owner.LifeToken(),
                                   std::make_shared<const std::function<void()>>(std::move(call)), delay,
                                   interval, name, Time::frameCount()});
}

// A call already under way still finishes, as RunDue holds its own reference to it.
void Scene::CancelInvokes(const Component& owner) {
    for (auto& iv : invokes_)
        if (iv.owner == &owner) {
            iv.dead = true;
            deadEntries_ = true;
        }
}

bool Scene::HasInvokes(const Component& owner) const {
    for (auto& iv : invokes_)
        if (!iv.dead && iv.owner == &owner) return true;
    return false;
}

// ---- destruction ----

void Scene::Destroy(SceneObject& o) {
    // Just records the request, and a repeated one is ignored. The object stays in memory until
    // the flush, though the find functions already pass it over.
    if (o.destroyRequested_) return;
    o.destroyRequested_ = true;
    ++findEpoch_;
    destroyQueue_.push_back(&o);
}

void Scene::DestroyComponent(Component& c) {
    destroyComponentQueue_.push_back(&c);
}

void Scene::DestroyNow(SceneObject& o) {
    // Children first go down with their parent.
    auto children = o.transform_.children_;
    // Goes over a copy, because each child removes itself from this object's children_ as it is
    // destroyed.
    for (Transform* c : children) DestroyNow(c->Object());
    for (auto& c : o.components_) {
        if (o.activeInHierarchy_) DisableComponent(*c);
        StopSequencesOf(*c);
        CancelInvokes(*c);
        // A component that was never woken gets no OnDestroy.
        if (c->awoken_) Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
    }
    // Comes before the object is freed, so the scene's lists don't keep pointers to its
    // components.
    for (auto& c : o.components_) ForgetComponent(c.get());
    if (Transform* p = o.transform_.parent_) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &o.transform_), sib.end());
    } else {
        RemoveRoot(o);
    }
    o.transform_.parent_ = nullptr;
    o.transform_.children_.clear();
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == &o; });
    // Frees the object, so neither o nor its components may be touched after this.
    if (it != objects_.end()) objects_.erase(it);  // destroys the object: its refs read missing
}

// Positions shift here, so it has to run outside the hook passes; the stored eligible positions
// are then rebuilt.
void Scene::CompactComponents() {
    if (!componentsDirty_) return;
    std::erase(components_, nullptr);
    std::erase(fixedUpdaters_.all, nullptr);
    std::erase(updaters_.all, nullptr);
    std::erase(lateUpdaters_.all, nullptr);
    NoteEligibilityChange();
    structureVersion_ = ++g_structureClock;
    // These pointers may refer to freed components, so they are compared by address and not
    // followed.
    std::erase_if(pendingStart_, [&](Component* c) {
        return std::find(components_.begin(), components_.end(), c) == components_.end();
    });
    componentsDirty_ = false;
}

void Scene::FlushDestroysNow() {
    auto comps = std::move(destroyComponentQueue_);
    destroyComponentQueue_.clear();
    for (Component* c : comps) {
        if (!c->IsAlive()) continue;
        SceneObject& o = *c->object_;
        if (o.activeInHierarchy_) DisableComponent(*c);
        StopSequencesOf(*c);
        CancelInvokes(*c);
        if (c->awoken_) Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
        ForgetComponent(c);
        std::erase_if(o.components_, [&](auto& p) { return p.get() == c; });
    }
    // An OnDestroy hook may ask for more objects to be destroyed, so this repeats until a round
    // adds none.
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (SceneObject* o : queue) {
            // An earlier entry may already have taken this object down: with a parent and its
            // child both queued, the child goes with the parent. The pointer is therefore looked
            // up by address before it is followed.
            bool present =
                std::any_of(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == o; });
            if (present) DestroyNow(*o);
        }
    }
    CompactComponents();
}

void Scene::Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    // Coroutine frames go first, while the objects their local variables may refer to still exist.
    for (auto& e : sequences_)
        if (!e.dead && e.handle) e.handle.destroy();
    sequences_.clear();
    invokes_.clear();
    deadEntries_ = false;
    if (live_) {
        // OnDisable runs for the whole scene before the first OnDestroy, so no component is
        // disabled after another has had its OnDestroy here.
        for (Component* c : components_)
            if (c && c->object_->activeInHierarchy_) DisableComponent(*c);
        for (Component* c : components_)
            if (c && c->awoken_) Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
    }
    // The lists of raw pointers are emptied before objects_ frees what they point to.
    components_.clear();
    fixedUpdaters_ = {};
    updaters_ = {};
    lateUpdaters_ = {};
    pendingStart_.clear();
    roots_.clear();
    // Components before extensions: colliders unregister from the physics world.
    objects_.clear();
    extensions_.clear();
}

}  // namespace ah
