// A small "GamePlay" scene built in code around the level controller: panels, a timer and an
// objective panel, two trucks with their dummy transporters, car sets, guide objects, spots and
// containers for every level of both modes (sized by the entries the test asks for).
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AllTypes.h"
#include "actors/UiObjectController.h"
#include "core/ProcessFlags.h"
#include "core/Settings.h"
#include "gameplay/CarControlChanger.h"
#include "gameplay/GameManager.h"
#include "gameplay/KitAdditions.h"
#include "level/DummyTruckController.h"
#include "level/ObjectivePanelController.h"
#include "level/TimerController.h"
#include "platform/ads/LocalAdService.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Core.h"
#include "platform/engine/MemoryStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/DashboardInputHub.h"
#include "platform/vehicle/DrivingCamera.h"
#include "platform/vehicle/KitSettings.h"

namespace ah::gameplay_test {

constexpr float kFrame = 1.f / 60.f;

/// What the fixture scene holds for one level run.
struct LevelSetup {
    int mode = 0;
    int level = 1;
    int entry = 2;              // the level's entry in PointsArray / PointsArrayMode2
    int carsPerSet = 2;         // Cars and CarsNew; also the children of each car-place container
    int unloadExtraPlaces = 1;  // unload containers hold this many places more than their partner
    int equipped = 0;
    bool storeMode = true;  // write ModeNo and LevelNo<mode> to the store
};

class LevelRunFixture : public ::testing::Test {
  public:
    void SetUp() override {
        RegisterAllTypes();
        Log::SetEcho(false);
        Log::Clear();
        Time::Reset();
        KitSettings::Reset();
        DashboardInputHub::Reset();
        Application::ResetForTests();
        ProcessFlags::returnMM = false;
        if (LocalAdService* ads = LocalAdService::Instance()) ads->Reset();
        engine.SetStore(&store);
        // Scene loads asked for by the level are recorded, not built.
        engine.Scenes().SetBuilder([this](const std::string& name) -> std::unique_ptr<Scene> {
            requestedScenes.push_back(name);
            return nullptr;
        });
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        RemoveKitAdditions();  // installed by the level controller
    }

    /// Builds the scene and makes it the running scene (awake and enabled; no frame run yet).
    void Build(const LevelSetup& setup);
    /// Runs frames; `n` of them.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kFrame);
    }
    /// Runs frames until the objective panel waits for OK (the game is stopped).
    void UntilObjectiveWaits();
    /// Presses OK on the objective panel.
    void ConfirmObjective() { objective->OK(); }
    /// What the park point reports on this level.
    void Park();

    SceneObject& Make(const std::string& name, SceneObject* parent = nullptr, bool active = true);
    Transform& Spot(const std::string& name, Vec3 at, SceneObject* parent = nullptr);
    Array<Ref<Transform>> Spots(const std::string& name, int n, Vec3 base);
    Array<Ref<SceneObject>> Objects(const std::string& name, int n, bool active, int children = 0);
    Transform& Container(const std::string& name, int places, Vec3 base, bool active = true);

    int Stored(const IntSetting& s) { return Settings::Get(s); }
    std::vector<AdRequest> AdsOf(const std::string& kind) const;
    static bool Active(const Ref<SceneObject>& o) { return o.Value().ActiveSelf(); }
    static bool Active(const Ref<Transform>& t) { return t.Value().Object().ActiveSelf(); }
    /// The active cars of a set, by index.
    static std::vector<int> ActiveIndices(const Array<Ref<SceneObject>>& set);

    Engine engine;
    MemoryStore store;
    Scene* scene = nullptr;
    LevelSetup setup;
    GameManager* gm = nullptr;
    CarControlChanger* cars = nullptr;
    TimerController* timer = nullptr;
    ObjectivePanelController* objective = nullptr;
    UiObjectController* ui = nullptr;
    DrivingCamera* camera = nullptr;
    Camera* lens = nullptr;
    std::vector<DummyTruckController*> dummies;
    std::vector<std::string> requestedScenes;
};

}  // namespace ah::gameplay_test
