// Small scenes built in code for the level-object and actor tests: an engine, a scene under
// construction, and frame stepping at a fixed 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AllTypes.h"
#include "core/Settings.h"
#include "gameplay/GameManager.h"
#include "platform/engine/Core.h"
#include "platform/engine/MemoryStore.h"
#include "platform/engine/PlatformModules.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"

namespace ah::test {

constexpr float kFrameDt = 1.f / 60.f;

class LevelFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterAllTypes();
        Log::SetEcho(false);
        Log::Clear();
        engine.SetStore(&store);
        // Real physics, so trigger volumes get their events from bodies moving through them.
        physics = CreatePhysicsModule();
        if (physics) engine.AddModule(physics.get());
        scene_ = std::make_unique<Scene>("Fixture");
    }

    /// Store the mode and that mode's level, as the level selection would.
    void SetLevel(int mode, int level) {
        Settings::Set(Settings::ModeNo, mode);
        Settings::Set(Settings::LevelNoKey(mode), level);
    }

    /// The scene being built; after Play() the running one.
    Scene& S() { return scene_ ? *scene_ : *engine.ActiveScene(); }
    SceneObject& Make(const std::string& name, SceneObject* parent = nullptr, Vec3 at = Vec3(0)) {
        SceneObject& o = S().CreateObject(name, parent ? &parent->Xform() : nullptr);
        o.Xform().SetPosition(at);
        return o;
    }
    /// A box collider on a new object (a trigger volume when `trigger`).
    SceneObject& Box(const std::string& name, Vec3 at, Vec3 size, bool trigger = false,
                     SceneObject* parent = nullptr) {
        SceneObject& o = Make(name, parent, at);
        auto& b = o.AddComponent<BoxCollider>();
        b.SetSize(size);
        b.SetTrigger(trigger);
        return o;
    }
    /// A body without gravity, so tests place it by teleporting or by velocity.
    RigidBody& Body(SceneObject& o, bool kinematic = false) {
        auto& rb = o.AddComponent<RigidBody>();
        rb.isKinematic = kinematic;
        rb.useGravity = false;
        return rb;
    }
    /// The level controller, switched off so it stages nothing: the level objects only reach it
    /// through `LevelRun::current` and call it. Guide objects for every level let its counter steps run.
    GameManager& MakeLevelController(int level) {
        SceneObject& o = Make("GameManager");
        GameManager& gm = o.AddComponent<GameManager>();
        gm.SetEnabled(false);
        gm.levelNo = level;
        for (auto* guides : {&gm.LevelsForArrows, &gm.LevelsForArrowsMode2}) {
            SceneObject& group = Make("Guides", &o);
            for (int l = 0; l < 21; ++l) {
                SceneObject& g = Make("Guide" + std::to_string(l), &group);
                for (int k = 0; k < 8; ++k) Make("Stage" + std::to_string(k), &g);
                guides->Add(g);
            }
        }
        GameManager::instance = gm;
        LevelRun::current = gm;
        return gm;
    }

    /// Frames of exactly one physics step each.
    void Steps(int n) { Frames(n, Time::fixedDeltaTime); }

    /// Activate the built scene (Awake/OnEnable now, Start on the first frame); once live, nothing.
    void Play() {
        if (scene_) engine.ActivateScene(std::move(scene_));
    }
    void Frames(int n, float dt = kFrameDt) {
        for (int i = 0; i < n; ++i) engine.Tick(dt);
    }
    /// Enough frames for `seconds` of real time.
    void RunFor(float seconds, float dt = kFrameDt) { Frames(static_cast<int>(seconds / dt + 0.5f), dt); }

    void TearDown() override {
        if (physics) engine.RemoveModule(physics.get());
    }

    MemoryStore store;
    Engine engine;
    std::unique_ptr<EngineModule> physics;
    std::unique_ptr<Scene> scene_;
};

}  // namespace ah::test
