// A running engine with the physics module and one empty live scene, for physics and vehicle tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AllTypes.h"
#include "platform/engine/Core.h"
#include "platform/engine/PlatformModules.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace ah::test {

/// Writes every trigger and collision call it gets as "Enter other", "Stay other" ...
class EventLog : public Component {
  public:
    // Kept in order of arrival, so tests can check the first, second and last entry as well as the
    // counts.
    std::vector<std::string> events;
    void OnTriggerEnter(Collider& c) override { events.push_back("Enter " + c.Object().Name()); }
    void OnTriggerStay(Collider& c) override { events.push_back("Stay " + c.Object().Name()); }
    void OnTriggerExit(Collider& c) override { events.push_back("Exit " + c.Object().Name()); }
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("Hit " + c.other->Object().Name());
    }
    // Matches the whole entry, so "Enter Car" does not count "Enter Cart".
    int Count(const std::string& e) const {
        return static_cast<int>(std::count(events.begin(), events.end(), e));
    }
    static void Reflect(TypeBuilder<EventLog>&) {}
};

class PhysicsFixture : public ::testing::Test {
  protected:
    // The module joins the engine before the scene becomes active, so no test frame runs without
    // physics.
    void SetUp() override {
        RegisterAllTypes();
        Registry::Get().Add<EventLog>("TestEventLog");
        Log::SetEcho(false);
        physics_ = CreatePhysicsModule();
        engine_.AddModule(physics_.get());
        engine_.ActivateScene(std::make_unique<Scene>("Test"));
    }
    // The engine holds a raw pointer to the module, and `physics_`, declared after `engine_`, is
    // destroyed first; without this call the engine would outlive a module it still points to.
    void TearDown() override { engine_.RemoveModule(physics_.get()); }

    // Asks the engine each time, so it stays right after a test activates another scene.
    Scene& S() { return *engine_.ActiveScene(); }
    /// Frames of exactly one physics step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine_.Tick(Time::fixedDeltaTime);
    }
    // `pos` is a world position even under a parent, and `size` is the full edge length: a ground
    // 1 high at y -0.5 has its top at y 0. Without `Body` the box is static.
    SceneObject& Box(const std::string& name, Vec3 pos, Vec3 size, bool trigger = false,
                     Transform* parent = nullptr) {
        SceneObject& o = S().CreateObject(name, parent);
        o.Xform().SetPosition(pos);
        auto& b = o.AddComponent<BoxCollider>();
        b.SetSize(size);
        b.SetTrigger(trigger);
        return o;
    }
    // Gravity is off by default, so a body stays where it is put unless a test moves it.
    RigidBody& Body(SceneObject& o, bool kinematic = false, bool gravity = false) {
        auto& rb = o.AddComponent<RigidBody>();
        rb.isKinematic = kinematic;
        rb.useGravity = gravity;
        return rb;
    }

    Engine engine_;
    std::unique_ptr<EngineModule> physics_;
};

}  // namespace ah::test
