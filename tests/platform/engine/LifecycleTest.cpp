// Hook order on load and on activation, Start once and by priority, deferred destroy.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using namespace ah;
using namespace ah::test;

namespace {

// Checks when components get their hooks: Awake and OnEnable on activation, Start at a later tick,
// Update during ticks, and OnDisable and OnDestroy on the way out. A test typically fills a Scene,
// hands it to the fixture's engine, ticks by hand and compares the shared journal or the counters
// on the components. Scenes are moved into the engine, so references and raw pointers to their
// objects are taken before the move and used only while that scene is the active one. The last
// test also checks that a hook changing other components in mid-pass gets the same result as a
// full walk would give.
class LifecycleTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture, and so a new engine, for each test, but the journal is
    // reached through a function and carries over. Without the clear, exact comparisons would see
    // entries of earlier tests.
    void SetUp() override {
        RegisterTestTypes();
        Journal().clear();
        Log::SetEcho(false);
    }
    Engine engine;
};

TEST_F(LifecycleTest, LoadAwakesInHierarchyOrderAndStartsAfterEveryAwake) {
    auto s = std::make_unique<Scene>("T");
    auto& a = s->CreateObject("A");
    auto& b = s->CreateObject("B", &a.Xform());
    auto& c = s->CreateObject("C");
    a.AddComponent<Recorder>();
    b.AddComponent<Recorder>();
    c.AddComponent<Recorder>();
    engine.ActivateScene(std::move(s));
    // The two hooks come in pairs, object by object: B's Awake runs only after A's OnEnable, so an
    // Awake can't count on later objects being awake. A parent goes before its child, and
    // activation alone sends no Start.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable",
                                                   "C.Awake", "C.OnEnable"}));
    engine.Tick(kFrame);
    // Two hooks for three objects make the first six entries; the rest is what the tick added.
    // Updates are counted on the component and not journalled, so only the Starts are left.
    std::vector<std::string> starts(Journal().begin() + 6, Journal().end());
    EXPECT_EQ(starts, (std::vector<std::string>{"A.Start", "B.Start", "C.Start"}));
}

TEST_F(LifecycleTest, StartPriorityRunsEarlyTypesFirstAndStartRunsOnce) {
    auto s = std::make_unique<Scene>("T");
    // Late is created first, so creation order would start it first; only the priority of the
    // other type can turn that round.
    s->CreateObject("Late").AddComponent<Recorder>();
    s->CreateObject("Early").AddComponent<EarlyRecorder>();
    engine.ActivateScene(std::move(s));
    // Drops the activation entries, so that the exact comparison below covers only what the five
    // ticks add: one Start per component.
    Journal().clear();
    for (int i = 0; i < 5; ++i) engine.Tick(kFrame);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Early.Start", "Late.Start"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivationAndStartsAtNextStartPoint) {
    auto s = std::make_unique<Scene>("T");
    auto& o = s->CreateObject("Later");
    o.AddComponent<Recorder>();
    // Switched off before the scene is active, so the object goes through activation and a whole
    // tick without a single hook, Awake included.
    o.SetActive(false);
    SceneObject* later = &o;
    engine.ActivateScene(std::move(s));
    engine.Tick(kFrame);
    EXPECT_TRUE(Journal().empty());
    later->SetActive(true);
    // Both hooks run inside SetActive itself; no tick lies between the call and this check.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Later.Awake", "Later.OnEnable"}));
    later->SetActive(false);
    later->SetActive(true);  // Awake only the first time
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Later.Awake", "Later.OnEnable", "Later.OnDisable",
                                                   "Later.OnEnable"}));
    // Start was still owed after the off and on above. It waits for the tick, unlike Awake and
    // OnEnable.
    engine.Tick(kFrame);
    EXPECT_EQ(Journal().back(), "Later.Start");
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndStopsTheirUpdates) {
    auto s = std::make_unique<Scene>("T");
    auto& p = s->CreateObject("P");
    auto& c = s->CreateObject("C", &p.Xform());
    auto& rec = c.AddComponent<Recorder>();
    engine.ActivateScene(std::move(s));
    engine.Tick(kFrame);
    EXPECT_EQ(rec.updates, 1);
    p.SetActive(false);
    // ActiveSelf is the object's own flag and keeps its value when a parent is switched off;
    // ActiveInHierarchy also takes the parents into account, and it is the one that stops updates.
    EXPECT_FALSE(c.ActiveInHierarchy());
    EXPECT_TRUE(c.ActiveSelf());
    EXPECT_EQ(Journal().back(), "C.OnDisable");
    engine.Tick(kFrame);
    EXPECT_EQ(rec.updates, 1);
}

TEST_F(LifecycleTest, DisabledComponentAwakesButDoesNotEnableOrUpdate) {
    auto s = std::make_unique<Scene>("T");
    auto& o = s->CreateObject("O");
    auto& rec = o.AddComponent<Recorder>();
    // A disabled component on an active object still gets Awake; OnEnable, Start and Update are
    // held back. An inactive object, by contrast, holds back Awake as well.
    rec.SetEnabled(false);
    engine.ActivateScene(std::move(s));
    engine.Tick(kFrame);
    EXPECT_EQ(Journal(), std::vector<std::string>{"O.Awake"});
    EXPECT_EQ(rec.updates, 0);
    // OnEnable, Start and the first Update have all happened by the end of the next tick, so the
    // counter goes straight to 1.
    rec.SetEnabled(true);
    engine.Tick(kFrame);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"O.Awake", "O.OnEnable", "O.Start"}));
    EXPECT_EQ(rec.updates, 1);
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    // Asks for the destruction from inside a frame and looks at the handle again before that frame
    // ends.
    struct Destroyer : Component {
        Ref<SceneObject> victim;
        bool seenAliveAfterDestroy = false;
        void Update() override {
            // A handle to a destroyed object tests false, so an Update after the victim is gone
            // does nothing.
            if (!victim) return;
            GetScene().Destroy(*victim);
            // Read in the same Update as the Destroy call: the handle must still be good here, and
            // missing once the tick has returned.
            seenAliveAfterDestroy = static_cast<bool>(victim);
        }
    };
    auto s = std::make_unique<Scene>("T");
    auto& v = s->CreateObject("Victim");
    v.AddComponent<Recorder>();
    auto& child = s->CreateObject("Child", &v.Xform());
    // Watches the child, on which nobody calls Destroy: it has to go together with its parent.
    Ref<SceneObject> childRef(child);
    auto& d = s->CreateObject("D").AddComponent<Destroyer>();
    d.victim = Ref<SceneObject>(v);
    Scene* scene = s.get();
    engine.ActivateScene(std::move(s));
    engine.Tick(kFrame);
    EXPECT_TRUE(d.seenAliveAfterDestroy);
    EXPECT_FALSE(d.victim);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(scene->Find("/Victim"), nullptr);
    // The child carries no Recorder and writes nothing, so the victim's own entry is the last one.
    EXPECT_EQ(Journal().back(), "Victim.OnDestroy");
    // Using a handle whose object is gone throws and does not reach freed memory.
    EXPECT_THROW(d.victim->Name(), MissingReference);
}

// The handle is static and so outlives the scene that holds the component. As a Ref it doesn't
// keep the component alive, and it reads as missing once the scene is unloaded.
struct Single : Component {
    static inline Ref<Single> instance;
    void Awake() override { instance = Ref<Single>(this); }
};

TEST_F(LifecycleTest, UnloadSendsDisableAndDestroyAndLeavesWeakInstancesMissing) {
    auto s = std::make_unique<Scene>("One");
    s->CreateObject("O").AddComponent<Recorder>();
    s->CreateObject("S").AddComponent<Single>();
    engine.ActivateScene(std::move(s));
    EXPECT_TRUE(Single::instance);
    // Activating another scene is what unloads the first one. Single writes no journal entries, so
    // the last line must come from the Recorder on O.
    engine.ActivateScene(std::make_unique<Scene>("Two"));
    EXPECT_FALSE(Single::instance);
    EXPECT_EQ(Journal().back(), "O.OnDestroy");
}

TEST_F(LifecycleTest, ForegroundLoadTakesEffectAtTheStartOfTheNextFrame) {
    // The builder makes a scene from its name. The object is named after the scene, which lets the
    // journal show whose hooks ran.
    engine.Scenes().SetBuilder([](const std::string& name) {
        auto s = std::make_unique<Scene>(name);
        s->CreateObject(name + "Obj").AddComponent<Recorder>();
        return s;
    });
    ASSERT_TRUE(engine.Scenes().LoadSceneNow("First"));
    engine.Tick(kFrame);
    // Only asks for the load: the old scene stays active until the next Tick swaps it.
    engine.Scenes().LoadScene("Second");
    EXPECT_EQ(engine.ActiveScene()->Name(), "First");
    engine.Tick(kFrame);
    EXPECT_EQ(engine.ActiveScene()->Name(), "Second");
    // Searched for, since the journal also holds the entries of the first scene. Finding Start
    // here means that the new scene is swapped in and started within one tick.
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "SecondObj.Start"), Journal().end());
}

TEST_F(LifecycleTest, BackgroundLoadStopsAtNinetyPercentUntilActivationIsAllowed) {
    engine.Scenes().SetBuilder([](const std::string& name) { return std::make_unique<Scene>(name); });
    engine.Scenes().LoadSceneNow("Menu");
    auto load = engine.Scenes().LoadSceneAsync("Level");
    // Set before the first tick, so the load can't finish on its own. The 30 ticks then bring
    // progress up to 0.9, where it waits without ever falling back.
    load->allowSceneActivation = false;
    float last = 0;
    for (int i = 0; i < 30; ++i) {
        engine.Tick(kFrame);
        EXPECT_GE(load->progress, last);
        last = load->progress;
    }
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(engine.ActiveScene()->Name(), "Menu");
    load->allowSceneActivation = true;
    // One tick after permission is enough to finish the load and switch scenes.
    engine.Tick(kFrame);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(engine.ActiveScene()->Name(), "Level");
}

}  // namespace

namespace {

// Overrides only Update, in a private section: the scene must still find and run it.
class HiddenUpdater : public Component {
  public:
    int updates = 0;
    static void Reflect(TypeBuilder<HiddenUpdater>&) {}

  private:
    // Access is checked where a call is written, not where it lands, so a call through Component
    // reaches this override although it is private.
    void Update() override { ++updates; }
};
// Inherits its hooks without overriding any of its own.
class InheritingRecorder : public Recorder {
  public:
    static void Reflect(TypeBuilder<InheritingRecorder>&) {}
};
// Never registered: the scene cannot know its hooks and must run them all.
class UnregisteredCounter : public Component {
  public:
    int updates = 0, lateUpdates = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
};

}  // namespace

// The frame visits only components whose type has the hook, so a type's hooks must be found
// however it got them: inherited, non-public, or from a type the registry never saw.
TEST_F(LifecycleTest, PerFrameHooksReachInheritedHiddenAndUnregisteredOverrides) {
    Registry::Get().Add<HiddenUpdater>("TestHiddenUpdater");
    // The last argument is the name under which the base type is registered; the type adds no
    // hooks itself, so those it runs come from Recorder.
    Registry::Get().Add<InheritingRecorder>("TestInheritingRecorder", 0, "TestRecorder");
    // Exactly the Update bit: the mask must include the private override and leave out hooks the
    // type doesn't have.
    EXPECT_EQ(Registry::Get().Of<HiddenUpdater>()->hooks, unsigned(kHookUpdate));
    auto s = std::make_unique<Scene>("T");
    auto& hidden = s->CreateObject("Hidden").AddComponent<HiddenUpdater>();
    auto& inheriting = s->CreateObject("Inheriting").AddComponent<InheritingRecorder>();
    auto& unknown = s->CreateObject("Unknown").AddComponent<UnregisteredCounter>();
    auto& doomed = s->CreateObject("Doomed").AddComponent<Recorder>();
    SceneObject* doomedObject = &doomed.Object();
    engine.ActivateScene(std::move(s));
    for (int i = 0; i < 3; ++i) engine.Tick(kFrame);
    EXPECT_EQ(hidden.updates, 3);
    EXPECT_EQ(inheriting.updates, 3);
    EXPECT_EQ(inheriting.lateUpdates, 3);
    // Fixed steps needn't match frames one to one, so the test asks only that some ran.
    EXPECT_GT(inheriting.fixedUpdates, 0);
    EXPECT_EQ(unknown.updates, 3);
    EXPECT_EQ(unknown.lateUpdates, 3);
    // A destroyed component leaves the lists: later frames must not touch it.
    engine.ActiveScene()->Destroy(*doomedObject);
    // Three more frames take the counters from 3 to 6, so taking one component out of the lists
    // costs the others no update.
    for (int i = 0; i < 3; ++i) engine.Tick(kFrame);
    EXPECT_EQ(hidden.updates, 6);
    EXPECT_EQ(unknown.updates, 6);
}

namespace {

// Runs a change on others from inside its own Update, once.
class MidPassSwitcher : public Component {
  public:
    // Empty except in the frame under test; the test fills it between two ticks.
    std::function<void()> act;
    void Update() override {
        if (!act) return;
        // Moved out and cleared before the call, so the change runs once. A moved-from
        // std::function may still hold something, hence the explicit nullptr.
        auto f = std::move(act);
        act = nullptr;
        f();
    }
};

}  // namespace

// The Update pass walks only the components that could run at its start; a change made by a hook
// during the pass must still reach the rest of it as a walk of every component would: one
// enabled or activated after the changer runs in the same pass, one before it in the next frame,
// one disabled or deactivated after it does not run.
TEST_F(LifecycleTest, ChangesMadeDuringThePassReachTheRestOfIt) {
    // The defaulted comparison lets a check compare the three numbers as one value.
    struct Counts {
        int a, b, c;
        bool operator==(const Counts&) const = default;
    };
    // Objects are created in the order A, S, B, C, with the switcher on S. When the change runs, a
    // has had its turn in the pass, while b and c are still to come.
    struct Case {
        const char* name;
        void (*before)(Recorder& a, Recorder& b, Recorder& c);  // between frames, before the change
        void (*change)(Recorder& a, Recorder& b, Recorder& c);  // from the switcher's Update
        Counts thatFrame, nextFrame;                            // updates in each frame
    } cases[] = {
        {"enables a later one",
         [](Recorder&, Recorder& b, Recorder&) { b.SetEnabled(false); },
         [](Recorder&, Recorder& b, Recorder&) { b.SetEnabled(true); },
         {1, 1, 1},
         {1, 1, 1}},
        {"enables an earlier one",
         [](Recorder& a, Recorder&, Recorder&) { a.SetEnabled(false); },
         [](Recorder& a, Recorder&, Recorder&) { a.SetEnabled(true); },
         {0, 1, 1},
         {1, 1, 1}},
        {"disables a later one",
         [](Recorder&, Recorder&, Recorder&) {},
         [](Recorder&, Recorder&, Recorder& c) { c.SetEnabled(false); },
         {1, 1, 0},
         {1, 1, 0}},
        {"deactivates a later object",
         [](Recorder&, Recorder&, Recorder&) {},
         [](Recorder&, Recorder& b, Recorder&) { b.Object().SetActive(false); },
         {1, 0, 1},
         {1, 0, 1}},
        {"reactivates a later object",
         [](Recorder&, Recorder& b, Recorder&) { b.Object().SetActive(false); },
         [](Recorder&, Recorder& b, Recorder&) { b.Object().SetActive(true); },
         {1, 1, 1},
         {1, 1, 1}},
        {"disables the earlier and a later one",
         [](Recorder&, Recorder&, Recorder&) {},
         [](Recorder& a, Recorder&, Recorder& c) {
             // A has already run, so it still counts 1 in this frame and 0 in the next; C hasn't
             // had its turn and counts 0 in both.
             a.SetEnabled(false);
             c.SetEnabled(false);
         },
         {1, 1, 0},
         {0, 1, 0}},
    };
    // The engine is reused: each round activates a new scene in place of the last, so the
    // references below are good for one round only.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto s = std::make_unique<Scene>("T");
        auto& a = s->CreateObject("A").AddComponent<Recorder>();
        auto& sw = s->CreateObject("S").AddComponent<MidPassSwitcher>();
        auto& b = s->CreateObject("B").AddComponent<Recorder>();
        auto& c = s->CreateObject("C").AddComponent<Recorder>();
        engine.ActivateScene(std::move(s));
        engine.Tick(kFrame);  // everything starts
        k.before(a, b, c);
        // A full frame between the two steps lets the starting state settle, so the change acts on
        // a component that already sat out a pass.
        engine.Tick(kFrame);
        // Captures locals by reference, which works because the next Tick runs it within the same
        // round.
        sw.act = [&] { k.change(a, b, c); };
        // Totals differ from case to case, so each frame is measured as a difference. For "enables
        // an earlier one", a stands at 1 here because it missed the second tick; it is still 1
        // after the change and 2 a frame later, giving 0 and then 1.
        Counts was{a.updates, b.updates, c.updates};
        engine.Tick(kFrame);
        // The extra parentheses keep the macro from splitting the braced list at its commas.
        EXPECT_EQ((Counts{a.updates - was.a, b.updates - was.b, c.updates - was.c}), k.thatFrame);
        was = {a.updates, b.updates, c.updates};
        engine.Tick(kFrame);
        EXPECT_EQ((Counts{a.updates - was.a, b.updates - was.b, c.updates - was.c}), k.nextFrame);
    }
}
