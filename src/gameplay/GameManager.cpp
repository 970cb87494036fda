// GameManager: field table, the enable-time reset, the countdown watch and shared helpers.
#include "gameplay/GameManager.h"

#include "core/Settings.h"
#include "gameplay/KitAdditions.h"
#include "level/DummyTruckController.h"
#include "level/TimerController.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/SafeInt.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ah {

// The strings are the names used by the scene, so a changed string loses its link to the scene
// data even if the member stays the same. Element ties one slot of an array to a numbered name,
// and the numbering differs: slot 0 of LoadLevelPos is "LoadLevel1Pos", but slot 1 of
// UnloadLevelStartPoints is "UnloadLevelStartPoints1", because its slot 0 has no number. The Mode2
// names count cycles, not levels: "loadLevel2PosMode2" is slot 1 and serves level 5. The static
// members instance and returnMM are not bound.
void GameManager::Reflect(TypeBuilder<GameManager>& t) {
    t.Field<&GameManager::PausePanel>("PausePanel")
        .Field<&GameManager::GameCompletePanel>("GameCompletePanel")
        .Field<&GameManager::GameOverPanel>("GameOverPanel")
        .Field<&GameManager::HowToPlayPanel>("HowToPlayPanel")
        .Field<&GameManager::TimeUpPanel>("TimeUpPanel")
        .Field<&GameManager::RateNowPanel>("RateNowPanel")
        .Element<&GameManager::UnloadLevelStartPoints, 0>("UnloadLevelStartPoints")
        .Element<&GameManager::UnloadLevelStartPoints, 1>("UnloadLevelStartPoints1")
        .Element<&GameManager::UnloadLevelStartPoints, 2>("UnloadLevelStartPoints2")
        .Element<&GameManager::UnloadLevelStartPoints, 3>("UnloadLevelStartPoints3")
        .Element<&GameManager::UnloadLevelStartPoints, 4>("UnloadLevelStartPoints4")
        .Field<&GameManager::TruckParkPoints>("TruckParkPoints")
        .Field<&GameManager::LoadCarStartPositions>("LoadCarStartPositions")
        .Field<&GameManager::DummyTruckLoadPos>("DummyTruckLoadPos")
        .Field<&GameManager::DummyTruckUnloadPos>("DummyTruckUnloadPos")
        .Field<&GameManager::TruckLevelStartPos>("TruckLevelStartPos")
        .Field<&GameManager::DriverPositions>("DriverPositions")
        .Element<&GameManager::LoadLevelPos, 0>("LoadLevel1Pos")
        .Element<&GameManager::LoadLevelPos, 1>("LoadLevel2Pos")
        .Element<&GameManager::LoadLevelPos, 2>("LoadLevel3Pos")
        .Element<&GameManager::LoadLevelPos, 3>("LoadLevel4Pos")
        .Element<&GameManager::LoadLevelPos, 4>("LoadLevel5Pos")
        .Element<&GameManager::LoadLevelPos, 5>("LoadLevel6Pos")
        .Element<&GameManager::LoadLevelPos, 6>("LoadLevel7Pos")
        .Element<&GameManager::UnloadLevelPos, 0>("UnloadLevel1Pos")
        .Element<&GameManager::UnloadLevelPos, 1>("UnloadLevel2Pos")
        .Element<&GameManager::UnloadLevelPos, 2>("UnloadLevel3Pos")
        .Element<&GameManager::UnloadLevelPos, 3>("UnloadLevel4Pos")
        .Element<&GameManager::UnloadLevelPos, 4>("UnloadLevel5Pos")
        .Element<&GameManager::UnloadLevelPos, 5>("UnloadLevel6Pos")
        .Field<&GameManager::dummyTruckController>("dummyTruckController")
        .Field<&GameManager::DummyTruckObject>("DummyTruckObject")
        .Field<&GameManager::PointsArray>("PointsArray")
        .Field<&GameManager::GameTime>("GameTime")
        .Field<&GameManager::ResetPositionBtn>("ResetPositionBtn")
        .Field<&GameManager::hornTruckBtn>("hornTruckBtn")
        .Field<&GameManager::AllAudiosources>("AllAudiosources")
        .Field<&GameManager::Points>("Points")
        .Field<&GameManager::IsEntered>("IsEntered")
        .Field<&GameManager::levelNo>("levelNo")
        .Field<&GameManager::pauseClick>("pauseClick")
        .Field<&GameManager::ClickSound>("ClickSound")
        .Field<&GameManager::ThisSources>("ThisSources")
        .Field<&GameManager::trucks>("trucks")
        .Field<&GameManager::drivingCam>("drivingCam")
        .Field<&GameManager::drivingControls>("drivingControls")
        .Field<&GameManager::driverCam>("driverCam")
        .Field<&GameManager::driver>("driver")
        .Field<&GameManager::leftJoyStick>("leftJoyStick")
        .Field<&GameManager::LevelsForArrows>("LevelsForArrows")
        .Field<&GameManager::hornSound>("hornSound")
        .Field<&GameManager::LevelsForArrowsMode2>("LevelsForArrowsMode2")
        .Element<&GameManager::loadLevelPosMode2, 0>("loadLevel1PosMode2")
        .Element<&GameManager::loadLevelPosMode2, 1>("loadLevel2PosMode2")
        .Element<&GameManager::loadLevelPosMode2, 2>("loadLevel3PosMode2")
        .Element<&GameManager::unloadLevelPosMode2, 0>("unloadLevel1PosMode2")
        .Element<&GameManager::unloadLevelPosMode2, 1>("unloadLevel2PosMode2")
        .Element<&GameManager::unloadLevelPosMode2, 2>("unloadLevel3PosMode2")
        .Field<&GameManager::truckParkPointMode2>("truckParkPointMode2")
        .Field<&GameManager::dummyTruckLoadPosMode2>("dummyTruckLoadPosMode2")
        .Field<&GameManager::dummyTruckUnloadPosMode2>("dummyTruckUnloadPosMode2")
        .Field<&GameManager::truckLevelStarPosMode2>("truckLevelStarPosMode2")
        .Field<&GameManager::driverPosMode2>("driverPosMode2")
        .Field<&GameManager::PointsArrayMode2>("PointsArrayMode2")
        .Field<&GameManager::dummyShip>("dummyShip")
        .Field<&GameManager::realShip>("realShip")
        .Field<&GameManager::dummyShipPos>("dummyShipPos")
        .Field<&GameManager::gateAnim>("gateAnim")
        .Field<&GameManager::shiGarageDoorAnim>("shiGarageDoorAnim")
        .Field<&GameManager::shipEnterDoorAnim>("shipEnterDoorAnim")
        .Field<&GameManager::shipParkingObject>("shipParkingObject")
        .Field<&GameManager::mode2EnvAndTraffic>("mode2EnvAndTraffic")
        .Field<&GameManager::levelNoImg>("levelNoImg")
        .Field<&GameManager::coinsImg>("coinsImg")
        .Field<&GameManager::coinsTxt>("coinsTxt")
        .Field<&GameManager::coinsBarImg>("coinsBarImg")
        .Field<&GameManager::levelNoTxt>("levelNoTxt")
        .Field<&GameManager::gateOpenCloseSound>("gateOpenCloseSound")
        .Field<&GameManager::cashCollectSound>("cashCollectSound")
        .Field<&GameManager::shipHornSound>("shipHornSound")
        .Field<&GameManager::shipSound>("shipSound")
        .Field<&GameManager::IsCompleted>("IsCompleted")
        .Method<&GameManager::FindSources>("FindSources")
        .Method<&GameManager::SetLoadDummyTruckPosition>("SetLoadDummyTruckPosition")
        .Method<&GameManager::SetLoadLevelPos>("SetLoadLevelPos")
        .Method<&GameManager::SetUnLoadLevelPos>("SetUnLoadLevelPos")
        .Method<&GameManager::PointsDecrement>("PointsDecrement")
        .Method<&GameManager::PointsIncrement>("PointsIncrement")
        .Method<&GameManager::UpdateLevel>("UpdateLevel")
        .Method<&GameManager::GameComplete>("GameComplete")
        .Method<&GameManager::GameOver>("GameOver")
        .Method<&GameManager::BtnActions>("BtnActions")
        .Method<&GameManager::PlayClick>("PlayClick")
        .Method<&GameManager::ActiveResetBtn>("ActiveResetBtn")
        .Method<&GameManager::JoystickPanelOn>("JoystickPanelOn")
        .Method<&GameManager::ResetCurrentCar>("ResetCurrentCar")
        .Method<&GameManager::PointerEnterBtn>("PointerEnterBtn")
        .Method<&GameManager::PointerUpBtn>("PointerUpBtn")
        .Method<&GameManager::RaceOrBrakeBtnDown>("RaceOrBrakeBtnDown")
        .Method<&GameManager::RaceOrBrakeBtnUP>("RaceOrBrakeBtnUP");
}

// Paired with OnDestroy, which takes away what is installed here; a change to one needs its match
// in the other.
void GameManager::Awake() {
    // The vehicles of a level get the game's kit additions; the level controller wakes first.
    InstallKitAdditions();
}

// "restart" and "next" load the GamePlay scene again, so this removal has to come before the new
// controller's Awake, or the new level would be left without the additions.
void GameManager::OnDestroy() {
    // Leaving the level (its scene unloads): the kit is bare again until the next level wakes.
    RemoveKitAdditions();
}

// Resets the counters of a run and picks the level to play. IsEntered and IsCompleted are left
// alone, so switching the same controller off and on keeps an outcome already reached, while
// Points and pauseClick go back to 0.
void GameManager::OnEnable() {
    Points = 0;
    // The flag lives in ProcessFlags and outlasts the controller, so a value left by an earlier
    // "home" must be cleared here.
    returnMM = false;
    // At 0, ChooseSteering takes the choice as the opening one and calls JoystickPanelOn; after
    // "pause" has set it to 1, it calls ShowJoystickIfOnFoot instead.
    pauseClick = 0;
    // Two reads: the stored mode selects the key, and that key gives the level. "next" raises the
    // value under the same key before it reloads the scene, so a stored 3 becomes 4 and is picked
    // up here.
    levelNo = Settings::Get(Settings::LevelNoKey(Settings::Get(Settings::ModeNo)));
}

// Polls the countdown instead of being called by it. With 0.02 s left nothing happens; if the next
// frame finds -0.01, the level fails and later frames return at the first test.
void GameManager::Update() {
    // The countdown fails a level once, and never one that is already completed (the rate
    // answers set the time scale back to 1 behind the completion panel, so the timer runs on).
    if (IsEntered || IsCompleted) return;
    // Without a timer in the scene there is no time limit, and nothing here fails the level.
    TimerController* timer = TimerController::instance.Get();
    // Written as a negated `<=` so that a floating-point time that is NaN counts as still running;
    // with `time > 0` as the test for returning it would fail the level.
    if (!timer || !(timer->time <= 0)) return;
    // Set before the call, so the next frame does not fail the level again even if GameOver is
    // left through an exception.
    IsEntered = true;
    // GameOver reads the same timer again and, with the time used up, opens TimeUpPanel rather
    // than GameOverPanel.
    GameOver();
}

// Shows the button at once; the wait before it appears is up to the caller.
void GameManager::ActiveResetBtn() {
    ResetPositionBtn->SetActive(true);
}

// Returns the array slot itself, not a copy, so assigning to the result changes the level's guide.
// Each mode other than 1 uses the mode 0 list. levelNo counts from 1, so level 5 reads index 4,
// and it must have been set by OnEnable first, since its initial 0 has no slot.
Ref<SceneObject>& GameManager::GuideOfLevel(int mode) {
    return mode == 1 ? LevelsForArrowsMode2[ZeroBased(levelNo)] : LevelsForArrows[ZeroBased(levelNo)];
}

// True for level 4 of mode 1, false for level 4 of mode 0. The mode is read from the store on each
// call, while the level is the one taken in OnEnable, so raising the stored level does not change
// the answer during a run.
bool GameManager::PlaysShipLevel() const {
    return Settings::Get(Settings::ModeNo) == 1 && levelNo == 4;
}

}  // namespace ah
