/*
 * Brings up the main menu and routes its buttons. Start runs guarded steps and launches
 * waitSplash, which later chooses between the intro and the parked view. From then on BtnAction
 * decides by which panel is active, so the panels themselves hold the menu's state and each branch
 * must hide its own panel when it opens another menu view. The sound and music switches write to
 * Settings, which ClickPlay and the music step read back.
 */
#include "frontend/MainMenuController.h"

#include "ads/ConstantClass.h"
#include "ads/GameLinks.h"
#include "core/ProcessFlags.h"
#include "core/Settings.h"
#include "frontend/LevelSelectionController.h"
#include "frontend/LoadingController.h"
#include "frontend/StepGuard.h"
#include "platform/ads/AdService.h"

namespace ah {

void MainMenuController::Start() {
    RunStep(*this, "Start.banner",
            [] { AdService::Get().ShowBanner(BannerPosition::TopLeft, BannerType::Banner); });
    instance = this;
    // The flag is static and outlives this controller, so a later start of the menu skips the
    // request. It is set even if the step fails or is still waiting for an ad.
    if (!ConstantClass::appOpenAdOneTime) {
        RunStep(*this, "Start.appOpenAd", [this] { ShowAppOpeneAds(); });
        ConstantClass::appOpenAdOneTime = true;
    }
    // Only the sequence waits for the splash; the steps below run without waiting for it.
    StartSequence(waitSplash());
    RunStep(*this, "Start.promo", [this] { promo[Random::Range(0, promo.Length())]->SetActive(true); });
    // Replaces whatever the array held with the sources on this object, in the order GetComponents
    // returns them. It must come before Start.music, which uses index 0; ClickPlay relies on index
    // 1.
    RunStep(*this, "Start.thisAudioSources", [this] {
        thisAudioSources.Clear();
        for (AudioSource* s : Object().GetComponents<AudioSource>())
            thisAudioSources.Add(Ref<AudioSource>(s));
    });
    RunStep(*this, "Start.music", [this] {
        if (Settings::Get(Settings::Music) == 1) thisAudioSources[0]->Play();
    });
    RunStep(*this, "Start.CheckToggle", [this] { CheckToggle(); });
}

// Each step stands alone: a missing splash must not keep the menu from coming up.
Sequence MainMenuController::waitSplash() {
    RunStep(*this, "waitSplash.show", [this] { Splash->SetActive(true); });
    // The wait lies between two guarded steps, so even with Splash missing the menu view follows
    // after kSplashSeconds.
    co_await Seconds{kSplashSeconds};
    RunStep(*this, "waitSplash.hide", [this] { Splash->SetActive(false); });
    if (ProcessFlags::returnMM) {
        // Back from a level: the parked menu view at once, no intro.
        RunStep(*this, "waitSplash.parkedView", [this] {
            // All five switches form one step: a missing reference also skips the ones after it.
            // MMPanel comes first, so a fault further down still leaves the buttons usable.
            MMPanel->SetActive(true);
            carAnim->SetActive(false);
            mm3D->SetActive(true);
            plane1->SetActive(false);
            carWithoutAnim->SetActive(true);
        });
    } else {
        // The intro car drives in; its stop trigger opens MMPanel.
        RunStep(*this, "waitSplash.intro", [this] { mm3D->SetActive(true); });
    }
}

void MainMenuController::ShowAppOpeneAds() {
    AdService& ads = AdService::Get();
    if (ads.IsAppOpenAdAvailable()) {
        ads.ShowAppOpenAdIfAvailable();
        return;
    }
    // No ad is ready yet, so the method schedules itself again. An ad that becomes available later
    // is picked up by the next check, about 0.2 seconds apart.
    Invoke(&MainMenuController::ShowAppOpeneAds, kAppOpenRetrySeconds);
}

void MainMenuController::ClickPlay() {
    // Returns before index 1 is touched, so with sound off or no clip set the menu needs no second
    // audio source.
    if (Settings::Get(Settings::Sound) != 1 || !clickSound) return;
    thisAudioSources[1]->PlayOneShot(clickSound);
}

// Shows the stored values without notifying: nothing is written back and the music is not
// started a second time.
void MainMenuController::CheckToggle() {
    SoundToggle->SetIsOnWithoutNotify(Settings::Get(Settings::Sound) != 0);
    MusicToggle->SetIsOnWithoutNotify(Settings::Get(Settings::Music) != 0);
}

void MainMenuController::SoundToggler() {
    Settings::Set(Settings::Sound, SoundToggle->IsOn() ? 1 : 0);
}

void MainMenuController::MusicToggler() {
    // Both branches store the choice before touching the source, so a missing music source can't
    // lose the player's setting.
    if (MusicToggle->IsOn()) {
        Settings::Set(Settings::Music, 1);
        thisAudioSources[0]->Play();
    } else {
        Settings::Set(Settings::Music, 0);
        thisAudioSources[0]->Stop();
    }
}

void MainMenuController::PropoClick(std::string url) {
    GameLinks::Open(url);
}

bool MainMenuController::IsShown(const Ref<SceneObject>& panel, const char* name) const {
    // The check covers the hierarchy, so a panel that is active itself but sits under an inactive
    // parent counts as not shown.
    if (SceneObject* p = panel.Get()) return p->ActiveInHierarchy();
    Log::Error(std::string("MissingReference: ") + name + " is missing in MainMenuController.BtnAction on " +
               Object().Path());
    return false;
}

// The command name alone doesn't fix the action: "back" leads to the mode selection from LSPanel,
// but to the main menu from SettingPanel. A name the active panel doesn't know does nothing.
void MainMenuController::BtnAction(std::string btnName) {
    // The first active panel of this order takes the command, whether or not it knows it.
    if (IsShown(MMPanel, "MMPanel")) {
        if (btnName == "play") {
            ClickPlay();
            MMPanel->SetActive(false);
            mm3D->SetActive(false);
            // The garage camera goes on before the menu camera goes off, so one of the two is
            // active throughout the change.
            vsCam->SetActive(true);
            VSPanel->SetActive(true);
            mmCam->SetActive(false);
            bannerBg->SetActive(false);
            AdService::Get().HideBanner();
        } else if (btnName == "privacy") {
            ClickPlay();
            GameLinks::Open(GameLinks::kPrivacyPolicy);
        } else if (btnName == "rateus") {
            ClickPlay();
            GameLinks::Open(GameLinks::kStorePage);
        } else if (btnName == "moregame") {
            ClickPlay();
            GameLinks::Open(GameLinks::kDeveloperPage);
        } else if (btnName == "exit") {
            ClickPlay();
            // MMPanel has to be hidden here because it is tested first. If it stayed active, "yes"
            // and "no" would land in the main menu branch, which knows neither.
            MMPanel->SetActive(false);
            mm3D->SetActive(false);
            ExitPanel->SetActive(true);
            AdService::Get().ShowInterstitial(Advertiser::AppLovin);
        } else if (btnName == "setting") {
            ClickPlay();
            MMPanel->SetActive(false);
            mm3D->SetActive(false);
            SettingPanel->SetActive(true);
        }
    } else if (IsShown(ExitPanel, "ExitPanel")) {
        if (btnName == "yes") {
            ClickPlay();
            Application::Quit();
        } else if (btnName == "no") {
            ClickPlay();
            // ExitPanel closes and the menu returns in its parked form: the intro car and plane1
            // are off before mm3D comes back, so the intro isn't shown again.
            ExitPanel->SetActive(false);
            MMPanel->SetActive(true);
            carAnim->SetActive(false);
            carWithoutAnim->SetActive(true);
            plane1->SetActive(false);
            mm3D->SetActive(true);
        }
    } else if (IsShown(LSPanel, "LSPanel")) {
        if (btnName == "select") {
            ClickPlay();
            // LoadLevel starts the load and returns without waiting for it, so the interstitial is
            // requested while the scene is still loading.
            LoadingController::instance->LoadLevel("GamePlay");
            AdService::Get().ShowInterstitial(Advertiser::Admob);
        } else if (btnName == "back") {
            ClickPlay();
            LSPanel->SetActive(false);
            LevelSelectionController::instance->LevelLockRealState();
            MSPanel->SetActive(true);
        }
    } else if (IsShown(SettingPanel, "SettingPanel")) {
        if (btnName == "back") {
            ClickPlay();
            // Same parked view as after "no" on the exit panel; a change to that view has to be
            // made in both branches, in waitSplash and in the garage's "backmm".
            SettingPanel->SetActive(false);
            mm3D->SetActive(true);
            carAnim->SetActive(false);
            carWithoutAnim->SetActive(true);
            plane1->SetActive(false);
            MMPanel->SetActive(true);
        }
    }
}

void MainMenuController::Reflect(TypeBuilder<MainMenuController>& t) {
    t.Field<&MainMenuController::MMPanel>("MMPanel")
        .Field<&MainMenuController::MSPanel>("MSPanel")
        .Field<&MainMenuController::LSPanel>("LSPanel")
        .Field<&MainMenuController::VSPanel>("VSPanel")
        .Field<&MainMenuController::ExitPanel>("ExitPanel")
        .Field<&MainMenuController::SettingPanel>("SettingPanel")
        .Field<&MainMenuController::Splash>("Splash")
        .Field<&MainMenuController::bannerBg>("bannerBg")
        .Field<&MainMenuController::clickSound>("clickSound")
        .Field<&MainMenuController::SoundToggle>("SoundToggle")
        .Field<&MainMenuController::MusicToggle>("MusicToggle")
        .Field<&MainMenuController::promo>("promo")
        .Field<&MainMenuController::vsCam>("vsCam")
        .Field<&MainMenuController::mm3D>("mm3D")
        .Field<&MainMenuController::mmCam>("mmCam")
        .Field<&MainMenuController::carAnim>("carAnim")
        .Field<&MainMenuController::carWithoutAnim>("carWithoutAnim")
        .Field<&MainMenuController::plane1>("plane1")
        .Field<&MainMenuController::thisAudioSources>("thisAudioSources")
        .Method<&MainMenuController::BtnAction>("BtnAction")
        .Method<&MainMenuController::SoundToggler>("SoundToggler")
        .Method<&MainMenuController::MusicToggler>("MusicToggler")
        .Method<&MainMenuController::ClickPlay>("ClickPlay")
        .Method<&MainMenuController::PropoClick>("PropoClick");
}

}  // namespace ah
