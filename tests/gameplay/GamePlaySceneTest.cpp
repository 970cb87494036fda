// The real "GamePlay" scene: it loads without errors, every reference resolves, and every level
// of both modes starts, shows its objective and completes by park reports without a scene fault.
#include <gtest/gtest.h>

#include "AllTypes.h"
#include "core/Settings.h"
#include "gameplay/GameManager.h"
#include "gameplay/KitAdditions.h"
#include "gameplay/LevelCatalogue.h"
#include "level/ObjectivePanelController.h"
#include "platform/Platform.h"
#include "platform/engine/Core.h"
#include "platform/engine/MemoryStore.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneValidation.h"
#include "platform/ui/Text.h"

namespace ah::gameplay_test {
namespace {

class GamePlayScene : public ::testing::Test {
  public:
    void SetUp() override {
        RegisterAllTypes();
        Log::SetEcho(false);
        Time::Reset();
        engine.SetStore(&store);
        engine.SetAssetsDir(std::string(AH_SOURCE_DIR) + "/assets");
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        RemoveKitAdditions();  // installed by the level controller
    }

    /// Loads the scene for a level and runs it until its objective waits for OK.
    GameManager& Start(int mode, int level) {
        store.SetInt("ModeNo", mode);
        store.SetInt(Settings::LevelNoKey(mode).key, level);
        Time::SetTimeScale(1);
        Log::Clear();
        EXPECT_TRUE(engine.Scenes().LoadSceneNow("GamePlay"));
        for (int i = 0; i < 120 && Time::timeScale() != 0; ++i) engine.Tick(1 / 60.f);
        return GameManager::instance.Value();
    }
    static int Faults() { return Log::Count("MissingReference") + Log::Count("Exception"); }

    Engine engine;
    MemoryStore store;
    Platform platform{engine};
};

TEST_F(GamePlayScene, LoadsAndEveryReferenceResolves) {
    SceneLoadResult result = LoadSceneFile(engine.AssetsDir(), "GamePlay");
    for (const std::string& e : result.errors) ADD_FAILURE() << e;
    ASSERT_TRUE(result.Ok());
    // Optional references (a park point without a replacement car, a wheel without a model) may
    // stay empty; the level controller's, the switcher's and the transporters' may not.
    for (const std::string& problem : Validate(*result.scene))
        for (const char* required :
             {"GameManager.", "CarControlChanger.", "DummyTruckController.", "TimerController.",
              "ObjectivePanelController.", "UiObjectController.", "OnScreenControls.steeringWheel["})
            if (problem.find(required) != std::string::npos &&
                problem.find("AllAudiosources") == std::string::npos)
                ADD_FAILURE() << problem;  // AllAudiosources is found when the level starts
}

TEST_F(GamePlayScene, EveryLevelStartsAndCompletesWithoutAFault) {
    for (int mode : {0, 1}) {
        for (int level = 1; level <= Settings::LevelCount(mode); ++level) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " level " << level);
            GameManager& gm = Start(mode, level);
            EXPECT_EQ(ObjectivePanelController::instance->ObjText->text,
                      LevelCatalogue::ObjectiveMessage(mode, level, gm.Points));
            ObjectivePanelController::instance->OK();
            for (int parks = 0; parks < 10 && !gm.IsCompleted; ++parks) {
                if (LevelCatalogue::IsUnloading(mode, level))
                    gm.PointsIncrement();
                else
                    gm.PointsDecrement();
            }
            EXPECT_TRUE(gm.IsCompleted);
            EXPECT_EQ(Faults(), 0) << (Log::Since(0).empty() ? "" : Log::Since(0).back().text);
        }
    }
}

}  // namespace
}  // namespace ah::gameplay_test
