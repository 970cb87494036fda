// The JSON scene loader: objects, components, fields, references, bindings and prefabs.
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"

using namespace ah;
using namespace ah::test;

namespace {

// Loads scenes from JSON text and checks the objects that come out. A test first writes any
// prefabs into the fixture's temporary assets, then calls Load, which expects an error-free result
// and hands over the scene. The checks then find objects by path and read their components, mostly
// LoaderProbe, whose fields cover the value and reference kinds. Scenes are inspected without an
// engine, so nothing here depends on a running frame.
class SceneLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        RegisterSceneTestTypes();
        RegisterPhysicsTypes();  // colliders: a type with a registered base
    }
    // The expectation on errors is not fatal, so a failed load still returns, possibly with a null
    // scene. That is why callers assert on the scene before using it.
    std::unique_ptr<Scene> Load(const std::string& text) {
        SceneLoadResult r = LoadText(assets, text);
        EXPECT_TRUE(r.errors.empty()) << Joined(r.errors);
        return std::move(r.scene);
    }
    // Prefabs must be written here before Load runs, since the scene text refers to them by name.
    TempAssets assets;
};

TEST_F(SceneLoaderTest, BuildsObjectsComponentsAndFieldsInFileOrder) {
    auto scene = Load(R"({
      "scene": "Test",
      "objects": [
        { "name": "B", "tag": "Player", "active": false,
          "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
          "components": [
            { "type": "LoaderProbe", "count": 7, "speed": 2.5, "flag": true, "label": "x",
              "offset": [1, 0, -1], "tint": [1, 0, 0, 1], "numbers": [3, 1, 2] },
            { "type": "LoaderProbe", "enabled": false } ],
          "children": [ { "name": "Z" }, { "name": "A", "children": [ { "name": "Leaf" } ] } ] },
        { "name": "A" }
      ] })");
    ASSERT_TRUE(scene);
    EXPECT_FALSE(scene->IsLive());  // the engine awakes it
    // Fatal, because the roots are indexed right below.
    ASSERT_EQ(scene->Roots().size(), 2u);
    SceneObject& b = *scene->Roots()[0];
    EXPECT_EQ(b.Name(), "B");
    // This root shares its name with a child of B; names need to be distinct only through their
    // paths.
    EXPECT_EQ(scene->Roots()[1]->Name(), "A");
    ASSERT_EQ(b.Xform().ChildCount(), 2);
    EXPECT_EQ(b.Xform().GetChild(0).Name(), "Z");
    EXPECT_EQ(b.Xform().GetChild(1).Name(), "A");
    EXPECT_NE(scene->Find("/B/A/Leaf"), nullptr);
    EXPECT_EQ(b.Tag(), "Player");
    EXPECT_FALSE(b.ActiveSelf());
    // Leaf is not switched off itself; it is inactive because its ancestor B is.
    EXPECT_FALSE(scene->Find("/B/A/Leaf")->ActiveInHierarchy());
    EXPECT_EQ(b.Xform().LocalPosition(), Vec3(1, 2, 3));
    // The file gives rotation in degrees. The angle is compared with a tolerance, while position
    // and scale must match exactly.
    EXPECT_NEAR(b.Xform().LocalEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(b.Xform().LocalScale(), Vec3(2));

    // Two components of the same type on one object are both kept, in the order of the file.
    auto probes = b.GetComponents<LoaderProbe>();
    ASSERT_EQ(probes.size(), 2u);
    const LoaderProbe& p = *probes[0];
    EXPECT_EQ(p.count, 7);
    EXPECT_FLOAT_EQ(p.speed, 2.5f);
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.label, "x");
    EXPECT_EQ(p.offset, Vec3(1, 0, -1));
    EXPECT_EQ(p.tint, (Color{1, 0, 0, 1}));
    EXPECT_EQ(p.numbers.Items(), (std::vector<int>{3, 1, 2}));
    EXPECT_TRUE(p.IsEnabled());
    EXPECT_FALSE(probes[1]->IsEnabled());
    EXPECT_EQ(probes[1]->count, 0);  // fields not named keep their defaults
}

TEST_F(SceneLoaderTest, ReferencesResolveAbsoluteRelativeAndToComponentsByIndex) {
    // The index in a component reference counts from 0 among components of that type, so index 1
    // on /Later is the probe labelled "second". The "any" field points at a MeshRenderer listed
    // after the probe that refers to it, and "./Kid/.." goes down and back up to Holder.
    auto scene = Load(R"({ "objects": [
        { "name": "Holder",
          "components": [
            { "type": "LoaderProbe",
              "target": { "ref": "/Later/Deep" },
              "xform": { "ref": "./Kid" },
              "peer": { "ref": "/Later", "component": "LoaderProbe", "index": 1 },
              "any": { "ref": ".", "component": "MeshRenderer" },
              "list": [ { "ref": "." }, null, { "ref": "./Kid/.." } ] },
            { "type": "MeshRenderer" } ],
          "children": [ { "name": "Kid", "components": [ { "type": "LoaderProbe", "target": { "ref": ".." } } ] } ] },
        { "name": "Later",
          "components": [ { "type": "LoaderProbe", "label": "first" }, { "type": "LoaderProbe", "label": "second" } ],
          "children": [ { "name": "Deep" } ] }
      ] })");
    ASSERT_TRUE(scene);
    SceneObject* holder = scene->Find("/Holder");
    LoaderProbe& p = *holder->GetComponent<LoaderProbe>();
    EXPECT_EQ(p.target.Get(), scene->Find("/Later/Deep"));  // a reference may point further down the file
    // The reference names no component; for a Transform field the object's own transform is taken.
    EXPECT_EQ(p.xform.Get(), &scene->Find("/Holder/Kid")->Xform());
    // Checked fatally before peer is dereferenced on the next line.
    ASSERT_TRUE(p.peer);
    EXPECT_EQ(p.peer->label, "second");
    EXPECT_EQ(p.any.Get(), holder->GetComponent<MeshRenderer>());
    ASSERT_EQ(p.list.Length(), 3);
    EXPECT_EQ(p.list[0].Get(), holder);
    EXPECT_FALSE(p.list[1]);  // null is an empty reference
    EXPECT_EQ(p.list[2].Get(), holder);
    EXPECT_EQ(scene->Find("/Holder/Kid")->GetComponent<LoaderProbe>()->target.Get(), holder);
}

TEST_F(SceneLoaderTest, ButtonBindingsCallTheTargetMethodWithTheArgument) {
    // Button comes before Manager in the file, so the bindings point at an object further down.
    // The third one gives neither a component nor an argument.
    auto scene = Load(R"({ "objects": [
        { "name": "Button", "components": [ { "type": "LoaderProbe", "onClick": [
            { "ref": "/Manager", "component": "LoaderProbe", "method": "Say", "arg": "pause" },
            { "ref": "/Manager", "component": "LoaderProbe", "method": "Add", "arg": 3 },
            { "ref": "/Manager", "method": "Hit" } ] } ] },
        { "name": "Manager", "components": [ { "type": "LoaderProbe" } ] }
      ] })");
    ASSERT_TRUE(scene);
    LoaderProbe& button = *scene->Find("/Button")->GetComponent<LoaderProbe>();
    LoaderProbe& manager = *scene->Find("/Manager")->GetComponent<LoaderProbe>();
    button.onClick.Invoke();
    // Say and Hit record themselves in calls, whereas Add changes only count, from 0 to 3.
    EXPECT_EQ(manager.calls, (std::vector<std::string>{"Say:pause", "Hit"}));
    EXPECT_EQ(manager.count, 3);
}

TEST_F(SceneLoaderTest, PrefabInstancesGetTheirOwnPartsAndOverrides) {
    // The prefab's references are relative, so each instance can resolve them from its own
    // objects. The root points down to Wheel and Body/Paint, and Wheel points back up with "..".
    assets.Prefab("Sedan", R"({ "name": "Sedan", "tag": "Car",
        "components": [ { "type": "LoaderProbe", "xform": { "ref": "./Wheel" }, "target": { "ref": "./Body/Paint" } } ],
        "children": [
          { "name": "Body", "children": [ { "name": "Paint", "components": [
              { "type": "MeshRenderer", "materials": [ { "color": [1, 1, 1, 1] } ] } ] } ] },
          { "name": "Wheel", "position": [1, 0, 0],
            "components": [ { "type": "LoaderProbe", "target": { "ref": ".." } } ] },
          { "name": "Light", "active": true } ] })");
    // Car1 changes only its name and position and serves as the control. Car2 replaces the tag,
    // adds a component, and overrides parts by their path below the instance root, where "." is
    // the root itself.
    auto scene = Load(R"({ "objects": [
        { "prefab": "Sedan", "name": "Car1", "position": [4, 0, 9] },
        { "prefab": "Sedan", "name": "Car2", "tag": "Player",
          "components": [ { "type": "LoaderProbe", "label": "extra" } ],
          "overrides": {
            "Body/Paint": { "MeshRenderer": { "color": [1, 0, 0, 1] } },
            "Light": { "active": false },
            "Wheel": { "position": [2, 0, 0], "tag": "Wheel" },
            ".": { "LoaderProbe": { "count": 5 } } } }
      ] })");
    ASSERT_TRUE(scene);
    SceneObject* car1 = scene->Find("/Car1");
    SceneObject* car2 = scene->Find("/Car2");
    ASSERT_TRUE(car1 && car2);
    EXPECT_EQ(car1->Xform().LocalPosition(), Vec3(4, 0, 9));
    EXPECT_EQ(car1->Tag(), "Car");
    EXPECT_EQ(car2->Tag(), "Player");
    // References inside each instance point at that instance's parts.
    LoaderProbe& p1 = *car1->GetComponent<LoaderProbe>();
    LoaderProbe& p2 = *car2->GetComponent<LoaderProbe>();
    EXPECT_EQ(p1.xform.Get(), &scene->Find("/Car1/Wheel")->Xform());
    EXPECT_EQ(p2.xform.Get(), &scene->Find("/Car2/Wheel")->Xform());
    EXPECT_EQ(p2.target.Get(), scene->Find("/Car2/Body/Paint"));
    // ".." from the wheel ends at the instance's root, which is still inside the prefab and
    // therefore allowed.
    EXPECT_EQ(scene->Find("/Car2/Wheel")->GetComponent<LoaderProbe>()->target.Get(), car2);
    // Overrides change only the instance that names them.
    auto color = [&](const char* path) {
        return scene->Find(path)->GetComponent<MeshRenderer>()->GetColor();
    };
    EXPECT_EQ(color("/Car1/Body/Paint"), (Color{1, 1, 1, 1}));
    // The override's "color" replaces the white that the prefab set through its "materials" list.
    EXPECT_EQ(color("/Car2/Body/Paint"), (Color{1, 0, 0, 1}));
    EXPECT_TRUE(scene->Find("/Car1/Light")->ActiveSelf());
    EXPECT_FALSE(scene->Find("/Car2/Light")->ActiveSelf());
    EXPECT_EQ(scene->Find("/Car1/Wheel")->Xform().LocalPosition(), Vec3(1, 0, 0));
    EXPECT_EQ(scene->Find("/Car2/Wheel")->Xform().LocalPosition(), Vec3(2, 0, 0));
    EXPECT_EQ(scene->Find("/Car2/Wheel")->Tag(), "Wheel");
    EXPECT_EQ(p1.count, 0);
    // Car2 has two probes, and the override reaches the prefab's own one, not the one the instance
    // adds.
    EXPECT_EQ(p2.count, 5);
    // Components the instance adds come after the prefab's own.
    auto probes = car2->GetComponents<LoaderProbe>();
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes[1]->label, "extra");
}

// A key given twice counts once, the first time, and an override may name a base of the
// component's type: the fields it sets are the base's, on the component the prefab made.
TEST_F(SceneLoaderTest, RepeatedKeysTakeTheFirstValueAndOverridesMayNameABaseType) {
    // The size here is deliberately left out of the later override, so it shows whether untouched
    // fields survive.
    assets.Prefab("Crate", R"({ "name": "Crate",
        "components": [ { "type": "BoxCollider", "size": [2, 1, 1] }, { "type": "LoaderProbe", "count": 3 } ] })");
    // Each repeated key has two different values, so the result tells which one was used: name A
    // over B, position [1, 0, 0] over [9, 9, 9], count 1 over 2 and, in the override, 4 over 5.
    const std::string text = R"({ "objects": [
        { "name": "A", "name": "B", "position": [1, 0, 0], "position": [9, 9, 9],
          "components": [ { "type": "LoaderProbe", "count": 1, "label": "x", "count": 2 } ] },
        { "prefab": "Crate", "name": "C",
          "overrides": { ".": { "Collider": { "isTrigger": true, "center": [0, 1, 0] },
                                "LoaderProbe": { "count": 4, "count": 5 } } } } ] })";
    // Twice from one parsed source: the second build reads the values the first one did.
    SceneSource source = ParseSceneSource(assets.Dir(), "Test", text);
    for (int build = 0; build < 2; ++build) {
        // A fresh instantiator is made on each pass over the same source; Take then hands out the
        // finished result.
        SceneInstantiator inst(source);
        SceneLoadResult r = inst.Take();
        ASSERT_TRUE(r.scene) << Joined(r.errors);
        SceneObject* a = r.scene->Find("/A");
        ASSERT_TRUE(a);
        // The second name must not produce an object or rename the first.
        EXPECT_FALSE(r.scene->Find("/B"));
        EXPECT_EQ(a->Xform().LocalPosition(), Vec3(1, 0, 0));
        EXPECT_EQ(a->GetComponent<LoaderProbe>()->count, 1);
        EXPECT_EQ(a->GetComponent<LoaderProbe>()->label, "x");
        SceneObject* c = r.scene->Find("/C");
        ASSERT_TRUE(c);
        auto* box = c->GetComponent<BoxCollider>();
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->IsTrigger());
        EXPECT_EQ(box->Center(), Vec3(0, 1, 0));
        // Still the prefab's size, although the override set other fields of the same collider.
        EXPECT_EQ(box->Size(), Vec3(2, 1, 1));
        // The override's first value, 4, replaces the prefab's 3.
        EXPECT_EQ(c->GetComponent<LoaderProbe>()->count, 4);
    }
}

TEST_F(SceneLoaderTest, NestedPrefabsKeepReferencesInsideTheirOwnInstance) {
    // The prefab has no name of its own, which the Front check below relies on.
    assets.Prefab("Wheel", R"({ "components": [ { "type": "LoaderProbe", "target": { "ref": "./Tyre" } } ],
                                "children": [ { "name": "Tyre" } ] })");
    // Rear's override is written in Truck, so "../Front" may leave the Wheel instance as long as
    // it stays within Truck. The Tyre reference comes from Wheel and stays within that wheel.
    assets.Prefab("Truck", R"({ "name": "Truck", "children": [
        { "prefab": "Wheel", "name": "Front" },
        { "prefab": "Wheel", "name": "Rear", "overrides": { ".": { "LoaderProbe": { "peer": { "ref": "../Front", "component": "LoaderProbe" } } } } } ] })");
    auto scene =
        Load(R"({ "objects": [ { "prefab": "Truck", "name": "T1" }, { "prefab": "Truck", "name": "T2",
        "overrides": { "Front/Tyre": { "active": false } } } ] })");
    ASSERT_TRUE(scene);
    LoaderProbe& rear = *scene->Find("/T2/Rear")->GetComponent<LoaderProbe>();
    EXPECT_EQ(rear.target.Get(), scene->Find("/T2/Rear/Tyre"));
    // Both trucks have a Front; the peer must be the one in T2, where this Rear lives.
    EXPECT_EQ(rear.peer.Get(), scene->Find("/T2/Front")->GetComponent<LoaderProbe>());
    EXPECT_EQ(scene->Find("/T1/Front")->Name(),
              "Front");  // a prefab root without a name takes the instance's
    EXPECT_TRUE(scene->Find("/T1/Front/Tyre")->ActiveSelf());
    EXPECT_FALSE(scene->Find("/T2/Front/Tyre")->ActiveSelf());
}

TEST_F(SceneLoaderTest, StaticSceneryIsMarkedWithItsSubtreeAndPrefabInstancesCanBeMarked) {
    assets.Prefab("Lamp", R"({ "name": "Lamp", "children": [ { "name": "Head" } ] })");
    // Lamp1 is marked as a whole on the instance, while Lamp2 marks just its Head through an
    // override.
    auto scene = Load(R"({ "objects": [
        { "name": "Block", "static": true, "children": [ { "name": "Wall" } ] },
        { "name": "Car", "children": [ { "name": "Body" } ] },
        { "prefab": "Lamp", "name": "Lamp1", "static": true },
        { "prefab": "Lamp", "name": "Lamp2", "overrides": { "Head": { "static": true } } } ] })");
    ASSERT_TRUE(scene);
    // The flag passes down but not up: Lamp1 makes its Head static, whereas Lamp2 stays movable
    // above a static Head.
    const std::pair<const char*, bool> expected[] = {
        {"/Block", true}, {"/Block/Wall", true}, {"/Car", false},   {"/Car/Body", false},
        {"/Lamp1", true}, {"/Lamp1/Head", true}, {"/Lamp2", false}, {"/Lamp2/Head", true}};
    for (auto& [path, isStatic] : expected)
        EXPECT_EQ(scene->Find(path)->IsStaticInHierarchy(), isStatic) << path;
    EXPECT_FALSE(scene->Find("/Block/Wall")->IsStatic());  // marked through its parent only
}

}  // namespace
