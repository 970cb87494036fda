// GameManager: completion, failure and the in-game menu. Saved progress is written before any
// panel is touched, so a panel missing from the scene never costs the player an unlock or cash.
#include <climits>

#include "core/Settings.h"
#include "gameplay/GameManager.h"
#include "gameplay/KitAdditions.h"
#include "level/LevelCatalogue.h"
#include "level/TimerController.h"
#include "platform/ads/AdService.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/KitSettings.h"

namespace ah {

void GameManager::GameComplete() {
    // A completed level stays completed: the payout and unlock happen once per run.
    if (IsCompleted) {
        Log::Info("GameComplete: level already completed");
        return;
    }
    IsCompleted = true;
    Time::SetTimeScale(0);
    const bool offerRate = Settings::Get(Settings::Rated) == 0 && LevelCatalogue::OffersRateRequest(levelNo);
    Settings::UnlockAfterCompletion();
    Settings::AddCash(500);
    Scene::Guard(*this, "GameComplete", [&] {
        if (offerRate) RateNowPanel->SetActive(true);
    });
    Scene::Guard(*this, "GameComplete", [&] { GameCompletePanel->SetActive(true); });
    SetVehicleSounds(false);
    AdService::Get().ShowInterstitial(Advertiser::Admob);
}

void GameManager::GameOver() {
    // Neither the countdown nor the water may fail a level that is already completed.
    if (IsCompleted) {
        Log::Info("GameOver: level already completed");
        return;
    }
    Time::SetTimeScale(0);
    SetVehicleSounds(false);
    Scene::Guard(*this, "GameOver", [&] {
        if (TimerController::instance->time <= 0)
            TimeUpPanel->SetActive(true);
        else
            GameOverPanel->SetActive(true);
    });
    AdService::Get().ShowInterstitial(Advertiser::Admob);
}

void GameManager::SetVehicleSounds(bool on) {
    // Found at the start, not set on the scene: a start that found no player vehicle leaves it empty.
    if (SceneObject* group = AllAudiosources.Get()) group->SetActive(on);
}

void GameManager::PlayClick() {
    if (!ClickSound || Settings::Get(Settings::Sound) != 1) return;
    ThisSources[1]->PlayOneShot(ClickSound);
}

void GameManager::ChooseSteering(bool tilt, bool wheel, bool showDashboardSteering) {
    PlayClick();
    Time::SetTimeScale(1);
    // A scene without the joystick or the dashboard images still gets its steering chosen and
    // its panels closed.
    Scene::Guard(*this, "BtnActions", [&] {
        if (pauseClick != 1)
            JoystickPanelOn();
        else
            ShowJoystickIfOnFoot();
    });
    Scene::Guard(*this, "BtnActions",
                 [&] { DashboardImage(true).Object().SetActive(showDashboardSteering); });
    KitSettings::useAccelerometerForSteering = tilt;
    KitSettings::useSteeringWheelForSteering = wheel;
    Scene::Guard(*this, "BtnActions", [&] { HowToPlayPanel->SetActive(false); });
    PausePanel->SetActive(false);
}

void GameManager::BtnActions(std::string btnName) {
    if (btnName == "pause") {
        Time::SetTimeScale(0);
        PlayClick();
        leftJoyStick->SetActive(false);
        pauseClick = 1;
        SetVehicleSounds(false);
        PausePanel->SetActive(true);
        AdService::Get().ShowInterstitial(Advertiser::Admob);
    } else if (btnName == "resume") {
        Time::SetTimeScale(1);
        PlayClick();
        if (Settings::Get(Settings::Sound) == 1) SetVehicleSounds(true);
        PausePanel->SetActive(false);
        ShowJoystickIfOnFoot();
    } else if (btnName == "home") {
        Time::SetTimeScale(1);
        PlayClick();
        AdService::Get().ShowInterstitial(Advertiser::EngineNetwork);
        Engine::Current().Scenes().LoadScene("MainMenu");
        returnMM = true;
    } else if (btnName == "restart") {
        Time::SetTimeScale(1);
        PlayClick();
        Engine::Current().Scenes().LoadScene("GamePlay");
    } else if (btnName == "next") {
        Time::SetTimeScale(1);
        PlayClick();
        const int mode = Settings::Get(Settings::ModeNo);
        if (mode == 0 || mode == 1) {
            const IntSetting level = Settings::LevelNoKey(mode);
            const int current = Settings::Get(level);
            if (current < INT_MAX) Settings::Set(level, current + 1);  // a damaged store never wraps
        }
        Engine::Current().Scenes().LoadScene("GamePlay");
    } else if (btnName == "buttons") {
        ChooseSteering(false, false, true);
    } else if (btnName == "wheel") {
        ChooseSteering(false, true, false);
    } else if (btnName == "tilt") {
        ChooseSteering(true, false, true);
    } else if (btnName == "now") {
        PlayClick();
        Time::SetTimeScale(1);
        Application::OpenURL(Application::Link("storePage"));
        Settings::Set(Settings::Rated, 1);  // before the panel: a missing panel must not re-ask
        RateNowPanel->SetActive(false);
    } else if (btnName == "later") {
        PlayClick();
        Time::SetTimeScale(1);
        RateNowPanel->SetActive(false);
    }
}

}  // namespace ah
