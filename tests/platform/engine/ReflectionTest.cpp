// Field tables and bindable methods: JSON get/set of every field kind, method calls by name.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using namespace ah;

namespace {

// Drives reflected components through their type tables instead of their C++ members. Widget lists
// its fields and methods in Reflect; the fixture registers it, puts one on object GM in an active
// scene, and looks entries up by name to set, read or call them with JSON. References inside that
// JSON resolve through a RefContext that carries the scene and the holding object. Dup serves only
// the registry test at the end.
struct Widget : Component {
    int Points = 3;
    float speed = 1.5f;
    bool IsEntered = false;
    std::string label = "hi";
    Vec3 offset{1, 2, 3};
    Color tint{1, 0, 0, 1};
    Ref<SceneObject> PausePanel;
    Ref<Transform> spot;
    Array<int> PointsArray{1, 2};
    Array<Ref<SceneObject>> panels;
    CallList onClick;
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void Add(int n) { Points += n; }
    void Say(std::string s) { calls.push_back(s); }
    void Flag(bool b) { IsEntered = b; }
    static void Reflect(TypeBuilder<Widget>& t) {
        t.Field<&Widget::Points>("Points")
            .Field<&Widget::speed>("speed")
            .Field<&Widget::IsEntered>("IsEntered")
            .Field<&Widget::label>("label")
            .Field<&Widget::offset>("offset")
            .Field<&Widget::tint>("tint")
            .Field<&Widget::PausePanel>("PausePanel")
            .Field<&Widget::spot>("spot")
            .Field<&Widget::PointsArray>("PointsArray")
            .Field<&Widget::panels>("panels")
            .Field<&Widget::onClick>("onClick")
            .Method<&Widget::Ping>("Ping")
            .Method<&Widget::Add>("Add")
            .Method<&Widget::Say>("Say")
            .Method<&Widget::Flag>("Flag");
    }
};

// Lists one member twice under the same name, which is what makes Registry::Add throw
// std::logic_error in RegistryTest.
struct Dup : Component {
    int a = 0;
    static void Reflect(TypeBuilder<Dup>& t) { t.Field<&Dup::a>("a").Field<&Dup::a>("a"); }
};

class ReflectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        // SetUp runs before each test of the fixture, so in a shared process the same type is
        // added under the same name repeatedly, and Add has to accept that.
        info = &Registry::Get().Add<Widget>("TestWidget");
        auto s = std::make_unique<Scene>("T");
        auto& o = s->CreateObject("GM");
        panel = &s->CreateObject("Panel");
        s->CreateObject("Spot", &o.Xform());
        w = &o.AddComponent<Widget>();
        // The raw pointer is taken before the move, because the engine owns the scene afterwards
        // and s is null.
        scene = s.get();
        engine.ActivateScene(std::move(s));
        ctx.scene = scene;
        // The holder is where relative paths start: with GM as holder, "./Spot" means /GM/Spot.
        ctx.holder = &w->Object();
    }
    // FindField's result is used without a check, so pass only names that Widget::Reflect
    // registers.
    void Set(const std::string& f, const Json& v) { info->FindField(f)->set(*w, v, ctx); }
    Json Get(const std::string& f) { return info->FindField(f)->get(*w); }
    Engine engine;
    const TypeInfo* info = nullptr;
    Widget* w = nullptr;
    SceneObject* panel = nullptr;
    Scene* scene = nullptr;
    RefContext ctx;
};

TEST_F(ReflectionTest, ValuesRoundTripThroughJson) {
    // The fractions 2.5 and 0.5 are exact in binary, so going through float loses nothing and the
    // JSON can be compared for equality.
    const std::vector<std::pair<std::string, Json>> cases = {
        {"Points", 7},
        {"speed", 2.5},
        {"IsEntered", true},
        {"label", "Level 3"},
        {"offset", Json::array({4, 5, 6})},
        {"tint", Json::array({0, 1, 0, 0.5})},
        {"PointsArray", Json::array({3, 4, 5})},
    };
    for (const auto& [field, value] : cases) {
        SCOPED_TRACE(field);
        Set(field, value);
        EXPECT_EQ(Get(field), value);
    }
}

TEST_F(ReflectionTest, ReferencesResolveAbsoluteAndRelativeAndReadBackAsPaths) {
    Set("PausePanel", {{"ref", "/Panel"}});
    EXPECT_EQ(w->PausePanel.Get(), panel);
    Set("spot", {{"ref", "./Spot"}});
    EXPECT_EQ(w->spot->Name(), "Spot");
    Json got = Get("PausePanel");
    EXPECT_EQ(got["path"], "/Panel");
    EXPECT_EQ(got["activeInHierarchy"], true);
    Set("panels", Json::array({{{"ref", "/Panel"}}, nullptr}));
    EXPECT_TRUE(Get("panels")[1].is_null());
    // The label survives a set, so a fault names the field and index.
    try {
        w->panels[1]->SetActive(true);
        FAIL();
    } catch (const MissingReference& e) {
        EXPECT_STREQ(e.what(), "panels[1] is missing");
    }
}

// The target read straight from a reference field, as the autopilot polls it every frame: the
// same object the field's JSON names, null once it is empty or its target destroyed.
TEST_F(ReflectionTest, AReferenceFieldsTargetReadsWithoutJsonAndGoesNullWhenDestroyed) {
    EXPECT_EQ(GetFieldTarget(*w, "PausePanel"), nullptr);
    Set("PausePanel", {{"ref", "/Panel"}});
    Set("spot", {{"ref", "./Spot"}});
    EXPECT_EQ(GetFieldTarget(*w, "PausePanel"), panel);
    // The target of a Ref<Transform> is the transform itself, not the object that carries it.
    EXPECT_EQ(GetFieldTarget(*w, "spot"), &scene->Find("/GM/Spot")->Xform());
    EXPECT_THROW(GetFieldTarget(*w, "Points"), std::invalid_argument);
    EXPECT_THROW(GetFieldTarget(*w, "Nowhere"), std::invalid_argument);
    scene->Destroy(*panel);
    // The read comes after a full tick, so this shows the reference is empty by the end of that
    // frame and says nothing about the moment right after Destroy.
    engine.Tick(1.f / 60);
    EXPECT_EQ(GetFieldTarget(*w, "PausePanel"), nullptr);
}

TEST_F(ReflectionTest, BadValuesAreRejectedWithoutChangingTheField) {
    // Most entries have the wrong JSON type or length. "/Nowhere" is well formed but names no
    // object, so it fails only when the reference is resolved.
    const std::vector<std::pair<std::string, Json>> cases = {
        {"Points", "three"}, {"offset", Json::array({1, 2})},
        {"label", 4},        {"PausePanel", {{"ref", "/Nowhere"}}},
        {"PointsArray", 5},
    };
    for (const auto& [field, value] : cases) {
        SCOPED_TRACE(field);
        Json before = Get(field);
        EXPECT_THROW(Set(field, value), std::invalid_argument);
        EXPECT_EQ(Get(field), before);
    }
}

TEST_F(ReflectionTest, MethodsAreCalledByNameWithCheckedArguments) {
    // Ping takes no parameter, so it is called with a null Json.
    info->FindMethod("Ping")->call(*w, Json());
    info->FindMethod("Add")->call(*w, 2);
    info->FindMethod("Say")->call(*w, "pause");
    info->FindMethod("Flag")->call(*w, true);
    // Only Ping and Say write to calls; Add shows up in Points (3 + 2 = 5) and Flag in IsEntered.
    EXPECT_EQ(w->calls, (std::vector<std::string>{"Ping", "pause"}));
    EXPECT_EQ(w->Points, 5);
    EXPECT_TRUE(w->IsEntered);
    EXPECT_THROW(info->FindMethod("Add")->call(*w, "two"), std::invalid_argument);
}

TEST_F(ReflectionTest, BoundCallsInvokeInOrderAndSurviveAMissingTarget) {
    // The second entry names no component, yet Add is still found on GM's Widget. Invoking both
    // records "a" and raises Points from 3 to 13.
    Set("onClick",
        Json::array({{{"ref", "/GM"}, {"component", "TestWidget"}, {"method", "Say"}, {"arg", "a"}},
                     {{"ref", "/GM"}, {"method", "Add"}, {"arg", 10}}}));
    w->onClick.Invoke();
    EXPECT_EQ(w->calls, std::vector<std::string>{"a"});
    EXPECT_EQ(w->Points, 13);
    // An unknown method is refused while the binding is being set, not later when it is invoked.
    EXPECT_THROW(Set("onClick", Json::array({{{"ref", "/GM"}, {"method", "Nope"}}})), std::invalid_argument);
}

TEST(RegistryTest, DuplicateFieldNamesAreRejected) {
    EXPECT_THROW(Registry::Get().Add<Dup>("TestDup"), std::logic_error);
}

}  // namespace
