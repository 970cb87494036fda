// A loaded scene: owns its objects and their components, and runs their part of the frame loop
// (Engine.h documents the order). Structural changes made during a frame (destroy) are deferred
// to the end of the frame; objects created during a frame take part from the next start point.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sequence.h"

namespace ah {

/// Per-scene state owned by a platform module (the physics world, for instance).
class SceneExtension {
  public:
    virtual ~SceneExtension() = default;
};

class Scene {
  public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    /// Awake has run for the scene (it is the running scene or was).
    bool IsLive() const { return live_; }
    /// Changes whenever a component is added or destroyed, or an object is reparented; unique
    /// across scenes, so a cache built for one scene never matches another (the renderer rebuilds
    /// its draw lists on a change).
    uint64_t StructureVersion() const { return structureVersion_; }
    /// An object moved to another parent (Transform::SetParent).
    void OnReparented();
    /// Changes whenever an object of the scene turns active or inactive in the hierarchy, so a
    /// reader of which objects are shown looks again only then.
    uint64_t ActivityVersion() const { return activityVersion_; }
    void OnActivityChanged() { ++activityVersion_; }

    /// New object at the root or under `parent`. In a live scene it is active at once.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// Deferred to the end of the frame: OnDisable, OnDestroy, then every reference reads missing.
    void Destroy(SceneObject& object);
    void DestroyComponent(Component& component);

    const std::vector<SceneObject*>& Roots() const { return roots_; }
    /// Every object, in creation order.
    const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects_; }
    /// Object by absolute path "/A/B/C" (names from the root); nullptr when absent.
    SceneObject* Find(const std::string& path) const;
    /// First active object with the tag, in hierarchy order.
    SceneObject* FindWithTag(const std::string& tag) const;
    std::vector<SceneObject*> FindAllWithTag(const std::string& tag) const;
    /// First component of type T in hierarchy order (active objects unless includeInactive).
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    /// Visit every object depth first in hierarchy order: `fn(SceneObject&)`. Roots added during
    /// the walk are not visited; children added are.
    template <class F>
    void ForEachInHierarchy(F&& fn) const;

    /// Watched transforms (Transform::AddWatcher) whose world pose may have changed since the last
    /// call, in the order they changed, handed over in `out` (cleared first). Taking one re-arms
    /// it: its next change queues it again. One watcher: the physics world.
    void TakeMovedTransforms(std::vector<Transform*>& out);
    void QueueMoved(Transform& t) { movedTransforms_.push_back(&t); }
    void ForgetMoved(Transform& t);

    /// Module state attached to this scene, created on first use.
    template <class T>
    T& Extension();
    template <class T>
    T* FindExtension() const;

    // ---- Frame loop side (Engine only) ----
    /// Awake + OnEnable for every active object in hierarchy order (after a load).
    void Activate();
    // Most frames have nothing to start, resume, count down or destroy: the checks sit here, in
    // the frame loop, and the work out of line.
    void RunStarts() {
        if (!pendingStart_.empty()) [[unlikely]]
            RunPendingStarts();
    }
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void ResumeSequences(WaitKind kind) {
        if (!sequences_.empty()) ResumeSequencesOf(kind);
    }
    void AdvanceWaits(float scaledDt, float unscaledDt) {
        if (!sequences_.empty() || !invokes_.empty()) AdvanceWaitsOf(scaledDt, unscaledDt);
    }
    void RunDueWaitsAndInvokes() {
        if (!sequences_.empty() || !invokes_.empty()) RunDue();
    }
    void FlushDestroys() {
        if (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) [[unlikely]]
            FlushDestroysNow();
    }
    /// Unload: OnDisable and OnDestroy for everything, sequences and delayed calls end.
    void Unload();

    // Lifecycle plumbing used by SceneObject and Component.
    void OnComponentAdded(Component& c);
    void AwakeAndEnable(Component& c);
    void DisableComponent(Component& c);
    void StopSequencesOf(const Component& c);
    void StopSequencesOfObject(const SceneObject& o);
    void AddRoot(SceneObject& o);
    void RemoveRoot(SceneObject& o);
    /// A component may have started, been enabled or disabled, or its object activated or
    /// deactivated: the hook passes look again at which of theirs may run.
    void NoteEligibilityChange() {
        ++eligibilityEpoch_;
        ++findEpoch_;
    }
    /// The tag index follows SceneObject::SetTag and the object's destruction.
    void Tag(SceneObject& o);
    void Untag(SceneObject& o);
    void StartSequence(Component& owner, Sequence seq);
    void AddInvoke(Component& owner, std::function<void()> call, float delay, float interval,
                   const char* name);
    void CancelInvokes(const Component& owner);
    bool HasInvokes(const Component& owner) const;
    int SequenceCount() const;
    /// Run `fn` as the hook `hook` of `c`, containing MissingReference (logged, frame goes on).
    /// `recurring`: a callback that runs every frame or step, whose repeated faults are counted.
    template <class F>
    static void Guard(const Component& c, const char* hook, F&& fn, bool recurring = false);
    /// Logs the exception being handled as a fault in `hook` of `c` (Guard's catch side).
    static void ReportFault(const Component& c, const char* hook, bool recurring);

  private:
    struct SeqEntry {
        Sequence::Handle handle;
        Component* owner;
        std::shared_ptr<Life> ownerLife;
        WaitKind kind;
        float remaining;
        int64_t frameQueued;
        bool dead = false;
        bool running = false;  // inside its resume right now
    };
    struct InvokeEntry {
        Component* owner;
        std::shared_ptr<Life> ownerLife;
        std::shared_ptr<const std::function<void()>> call;  // shared: a repeating call is not copied
        float remaining;
        float interval;  // < 0: once
        const char* name;
        int64_t frameQueued;
        bool dead = false;
    };
    // The components whose type overrides one per-frame hook, in creation order (null once
    // destroyed), and of those the ones that could run at the last look: started, enabled and
    // active. Most of a level's hook components sit on inactive objects (another stage's, the
    // menus'); a pass walks the few that can run and looks again after any change.
    struct HookList {
        struct Entry {
            Component* c;
            size_t at;  // index in `all`
        };
        std::vector<Component*> all;
        std::vector<Entry> eligible;
        uint64_t epoch = ~0ull;  // eligibilityEpoch_ when `eligible` was made
    };
    template <void (Component::*Hook)()>
    void RunHook(HookList& list, const char* name);
    template <void (Component::*Hook)()>
    void RunHookRest(HookList& list, size_t from, size_t n, const char* name);
    void RefreshEligible(HookList& list);
    static bool CanRun(const Component* c);
    void ForgetComponent(Component* c);
    void Step(SeqEntry& e);
    void DestroyNow(SceneObject& o);
    void CompactComponents();
    void CompactWaits();
    void RunPendingStarts();
    void ResumeSequencesOf(WaitKind kind);
    void AdvanceWaitsOf(float scaledDt, float unscaledDt);
    void RunDue();
    void FlushDestroysNow();

    std::string name_;
    bool live_ = false;
    bool unloaded_ = false;
    int64_t nextOrder_ = 0;
    std::vector<Transform*> movedTransforms_;  // before objects_: outlives them
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    std::vector<Component*> components_;  // creation order; null once destroyed
    // The components whose type overrides FixedUpdate, Update or LateUpdate: a frame visits
    // these, not the thousands of scenery components.
    HookList fixedUpdaters_, updaters_, lateUpdaters_;
    uint64_t eligibilityEpoch_ = 0;
    bool componentsDirty_ = false;
    uint64_t structureVersion_ = 0;
    uint64_t activityVersion_ = 0;
    std::vector<Component*> pendingStart_;
    std::vector<SeqEntry> sequences_;
    std::vector<InvokeEntry> invokes_;
    bool deadEntries_ = false;  // some sequence or delayed call ended: CompactWaits drops them
    std::vector<SceneObject*> destroyQueue_;
    std::vector<Component*> destroyComponentQueue_;
    std::unordered_map<std::type_index, std::unique_ptr<SceneExtension>> extensions_;
    // Objects by tag ("Untagged" ones are not listed): FindWithTag runs every frame and must not
    // walk thousands of scenery objects.
    std::unordered_map<std::string, std::vector<SceneObject*>> tagged_;
    // FindWithTag's last answers (a few tags are asked for every frame), good while findEpoch_
    // stays: it moves on any tagging, activation, reparenting or destruction.
    struct TagAnswer {
        std::string tag;
        SceneObject* found;
        uint64_t epoch;
    };
    mutable std::vector<TagAnswer> tagAnswers_;
    uint64_t findEpoch_ = 1;
};

// A template, not a std::function: trigger and collision callbacks pass through here many times
// a step, and wrapping each lambda would allocate.
template <class F>
void Scene::Guard(const Component& c, const char* hook, F&& fn, bool recurring) {
    try {
        fn();
    } catch (const std::exception&) {
        ReportFault(c, hook, recurring);
    }
}

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    for (SceneObject* r : roots_)
        if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

namespace detail {
template <class F>
void VisitSubtree(Transform& t, F& fn) {
    fn(t.Object());
    for (size_t i = 0; i < t.Children().size(); ++i) VisitSubtree(*t.Children()[i], fn);
}
}  // namespace detail

// A template, not a std::function: harness look-ups walk thousands of objects every frame.
template <class F>
void Scene::ForEachInHierarchy(F&& fn) const {
    const size_t n = roots_.size();
    for (size_t i = 0; i < n && i < roots_.size(); ++i) detail::VisitSubtree(roots_[i]->Xform(), fn);
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (SceneObject* r : roots_)
        for (T* t : r->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T& Scene::Extension() {
    auto& slot = extensions_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_unique<T>(*this);
    return static_cast<T&>(*slot);
}

template <class T>
T* Scene::FindExtension() const {
    auto it = extensions_.find(std::type_index(typeid(T)));
    return it == extensions_.end() ? nullptr : static_cast<T*>(it->second.get());
}

}  // namespace ah
