// GameManager: the level start. Order matters: the counter is set before staging (loading
// staging reads it), the first stage update runs on the staged places, the objective comes last.
#include "core/Require.h"
#include "core/Settings.h"
#include "gameplay/GameManager.h"
#include "level/LevelCatalogue.h"
#include "level/ObjectivePanelController.h"
#include "level/TimerController.h"
#include "platform/ads/AdService.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SafeInt.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/DashboardInputHub.h"
#include "platform/vehicle/DrivingCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace ah {

namespace {
constexpr float kResetButtonDelay = 10;  // seconds of game time before a loading level offers reset
constexpr float kShipFarClipPlane = 1400;
}  // namespace

// Publishes the instance pointers, collects this object's audio sources and leaves the staging to
// the starter of the stored mode. With a mode other than 0 or 1 it returns early, so FindSources
// does not run either.
void GameManager::Start() {
    instance = this;
    current = this;  // the level objects reach the level through its interface
    AdService::Get().ShowBanner(BannerPosition::TopLeft, BannerType::Banner);
    // The list is rebuilt from the object's own components, so index 0, which the mode starters
    // play when Music is 1, is the first source GetComponents returns.
    ThisSources.Items().clear();
    for (AudioSource* source : Object().GetComponents<AudioSource>()) ThisSources.Add(source);
    TimerController::instance->isTime = true;

    const int mode = Settings::Get(Settings::ModeNo);
    if (mode == 1)
        StartMode1();
    else if (mode == 0)
        StartMode0();
    else
        return;  // a mode the game does not have: no staging, no objective
    FindSources();
}

void GameManager::StartMode1() {
    coinsBarImg->Object().SetActive(true);
    // A number at or above the level count becomes the count itself, and the setting is rewritten
    // too, so code that reads the stored level, such as the steering wheel swap, agrees with
    // levelNo.
    if (levelNo >= Settings::LevelCount(1)) {
        Settings::Set(Settings::LevelNo1, Settings::LevelCount(1));
        levelNo = Settings::Get(Settings::LevelNo1);
    }
    levelNoTxt->text = "Level " + std::to_string(levelNo);
    LevelsForArrowsMode2[ZeroBased(levelNo)]->SetActive(true);
    TimerController::instance->time = static_cast<float>(GameTime[ZeroBased(levelNo)]);

    if (levelNo == 4) {
        dummyShip->SetActive(false);
        hornTruckBtn->SetActive(true);
        // Points is not set yet at this line; that does no harm because the ship text contains no
        // count.
        ShowObjective(LevelCatalogue::ObjectiveMessage(1, 4, Points));
        realShip->SetActive(true);
        shipParkingObject->SetActive(true);
        DrivingCamera& camera = DrivingCamera::instance.Value();
        camera.playerCar.Reset(&realShip->Xform());
        // The ship's route is long: the driving camera sees further on this level.
        Require(drivingCam->Xform().GetChild(0).GetChild(0).Object().GetComponent<Camera>(),
                "the driving camera's lens Camera")
            .farClipPlane = kShipFarClipPlane;
        camera.ReAcquireTarget();
        DashboardInputHub::SetCurrentVehicle(realShip->GetComponent<VehicleController>());
    }
    // Unloading counts up from 0 and completes when Points equals the level's PointsArrayMode2
    // entry: with an entry of 2, stages run at 0 and 1. The other kinds start at the entry and
    // complete at 0, so the ship level needs a non-zero entry as well.
    if (LevelCatalogue::IsUnloading(1, levelNo)) {
        Points = 0;
        SetUnLoadLevelPos();
    } else {
        Points = PointsArrayMode2[ZeroBased(levelNo)];
    }
    // Both calls do nothing unless this is a loading level, so the places an unloading level has
    // just copied are not overwritten.
    SetLoadDummyTruckPosition();
    SetLoadLevelPos();
    // Has to follow the staging: on loading and unloading levels the stage reads
    // LoadCarStartPositions, which the calls above fill.
    UpdateLevel();
    if (Settings::Get(Settings::Music) == 1) ThisSources[0]->Play();

    if (levelNo == 5)
        dummyShip->Xform().SetPositionAndRotation(dummyShipPos->Position(), dummyShipPos->Rotation());
    if (levelNo == 4) return;  // the ship message was shown above
    ShowObjective(LevelCatalogue::ObjectiveMessage(1, levelNo, Points));
    if (LevelCatalogue::IsLoading(1, levelNo)) Invoke(&GameManager::ActiveResetBtn, kResetButtonDelay);
}

// Same order as StartMode1, without the ship. Level 4, for example, is a loading level and takes
// places from LoadLevelPos[1], since (4 - 1) / 3 = 1; level 6 unloads with row 6 / 3 - 1 = 1, so
// it is paired with that same container.
void GameManager::StartMode0() {
    if (levelNo >= Settings::LevelCount(0)) {
        Settings::Set(Settings::LevelNo0, Settings::LevelCount(0));
        levelNo = Settings::Get(Settings::LevelNo0);
    }
    LevelsForArrows[ZeroBased(levelNo)]->SetActive(true);
    TimerController::instance->time = static_cast<float>(GameTime[ZeroBased(levelNo)]);
    mode2EnvAndTraffic->SetActive(false);

    if (LevelCatalogue::IsUnloading(0, levelNo)) {
        Points = 0;
        SetUnLoadLevelPos();
    } else {
        Points = PointsArray[ZeroBased(levelNo)];
    }
    SetLoadDummyTruckPosition();
    SetLoadLevelPos();
    UpdateLevel();
    if (Settings::Get(Settings::Music) == 1) ThisSources[0]->Play();

    ShowObjective(LevelCatalogue::ObjectiveMessage(0, levelNo, Points));
    if (LevelCatalogue::IsLoading(0, levelNo)) Invoke(&GameManager::ActiveResetBtn, kResetButtonDelay);
}

void GameManager::ShowObjective(const std::string& message) {
    // ObjectiveMessage returns an empty text for a level of no kind; the panel then stays
    // untouched.
    if (message.empty()) return;
    ObjectivePanelController::instance->ShowObjectivePanel(message, true);
}

// Runs after the first stage update, so it searches the scene as that stage left it. Without a
// tagged player or the named child it leaves AllAudiosources as it was.
void GameManager::FindSources() {
    SceneObject* player = GetScene().FindWithTag("Player");
    if (!player) return;
    Transform* group = player->Xform().Find("All Audio Sources");
    if (!group) return;
    AllAudiosources.Reset(&group->Object());
    // Follows the Sound setting only; the music source depends on Music.
    AllAudiosources->SetActive(Settings::Get(Settings::Sound) == 1);
}

}  // namespace ah
