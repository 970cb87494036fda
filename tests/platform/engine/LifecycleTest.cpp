// Hook order on load and on activation, Start once and by priority, deferred destroy.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using namespace ah;
using namespace ah::test;

namespace {

class LifecycleTest : public ::testing::Test {
  protected:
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
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable",
                                                   "C.Awake", "C.OnEnable"}));
    engine.Tick(kFrame);
    std::vector<std::string> starts(Journal().begin() + 6, Journal().end());
    EXPECT_EQ(starts, (std::vector<std::string>{"A.Start", "B.Start", "C.Start"}));
}

TEST_F(LifecycleTest, StartPriorityRunsEarlyTypesFirstAndStartRunsOnce) {
    auto s = std::make_unique<Scene>("T");
    s->CreateObject("Late").AddComponent<Recorder>();
    s->CreateObject("Early").AddComponent<EarlyRecorder>();
    engine.ActivateScene(std::move(s));
    Journal().clear();
    for (int i = 0; i < 5; ++i) engine.Tick(kFrame);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Early.Start", "Late.Start"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivationAndStartsAtNextStartPoint) {
    auto s = std::make_unique<Scene>("T");
    auto& o = s->CreateObject("Later");
    o.AddComponent<Recorder>();
    o.SetActive(false);
    SceneObject* later = &o;
    engine.ActivateScene(std::move(s));
    engine.Tick(kFrame);
    EXPECT_TRUE(Journal().empty());
    later->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Later.Awake", "Later.OnEnable"}));
    later->SetActive(false);
    later->SetActive(true);  // Awake only the first time
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Later.Awake", "Later.OnEnable", "Later.OnDisable",
                                                   "Later.OnEnable"}));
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
    rec.SetEnabled(false);
    engine.ActivateScene(std::move(s));
    engine.Tick(kFrame);
    EXPECT_EQ(Journal(), std::vector<std::string>{"O.Awake"});
    EXPECT_EQ(rec.updates, 0);
    rec.SetEnabled(true);
    engine.Tick(kFrame);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"O.Awake", "O.OnEnable", "O.Start"}));
    EXPECT_EQ(rec.updates, 1);
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    struct Destroyer : Component {
        Ref<SceneObject> victim;
        bool seenAliveAfterDestroy = false;
        void Update() override {
            if (!victim) return;
            GetScene().Destroy(*victim);
            seenAliveAfterDestroy = static_cast<bool>(victim);
        }
    };
    auto s = std::make_unique<Scene>("T");
    auto& v = s->CreateObject("Victim");
    v.AddComponent<Recorder>();
    auto& child = s->CreateObject("Child", &v.Xform());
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
    EXPECT_EQ(Journal().back(), "Victim.OnDestroy");
    EXPECT_THROW(d.victim->Name(), MissingReference);
}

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
    engine.ActivateScene(std::make_unique<Scene>("Two"));
    EXPECT_FALSE(Single::instance);
    EXPECT_EQ(Journal().back(), "O.OnDestroy");
}

TEST_F(LifecycleTest, ForegroundLoadTakesEffectAtTheStartOfTheNextFrame) {
    engine.Scenes().SetBuilder([](const std::string& name) {
        auto s = std::make_unique<Scene>(name);
        s->CreateObject(name + "Obj").AddComponent<Recorder>();
        return s;
    });
    ASSERT_TRUE(engine.Scenes().LoadSceneNow("First"));
    engine.Tick(kFrame);
    engine.Scenes().LoadScene("Second");
    EXPECT_EQ(engine.ActiveScene()->Name(), "First");
    engine.Tick(kFrame);
    EXPECT_EQ(engine.ActiveScene()->Name(), "Second");
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "SecondObj.Start"), Journal().end());
}

TEST_F(LifecycleTest, BackgroundLoadStopsAtNinetyPercentUntilActivationIsAllowed) {
    engine.Scenes().SetBuilder([](const std::string& name) { return std::make_unique<Scene>(name); });
    engine.Scenes().LoadSceneNow("Menu");
    auto load = engine.Scenes().LoadSceneAsync("Level");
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
    Registry::Get().Add<InheritingRecorder>("TestInheritingRecorder", 0, "TestRecorder");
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
    EXPECT_GT(inheriting.fixedUpdates, 0);
    EXPECT_EQ(unknown.updates, 3);
    EXPECT_EQ(unknown.lateUpdates, 3);
    // A destroyed component leaves the lists: later frames must not touch it.
    engine.ActiveScene()->Destroy(*doomedObject);
    for (int i = 0; i < 3; ++i) engine.Tick(kFrame);
    EXPECT_EQ(hidden.updates, 6);
    EXPECT_EQ(unknown.updates, 6);
}
