/*
 * Handles the mode panel by switching panels and cameras that belong to MainMenuController, so
 * that controller's instance must be set before a mode or back button is pressed. The watch
 * button's state lives in the WatchBtn setting: a completed video writes it, and OnEnable reads it
 * whenever the panel is shown.
 */
#include "frontend/ModeSelection.h"

#include "ads/RewardedLog.h"
#include "core/Settings.h"
#include "frontend/MainMenuController.h"
#include "platform/ads/AdService.h"

namespace ah {

void ModeSelection::OnEnable() {
    if (Settings::Get(Settings::WatchBtn) == 1) watchBtn->SetActive(false);
}

void ModeSelection::ModeSelectedBtn(int modeNo) {
    Settings::Set(Settings::ModeNo, modeNo);
    MainMenuController& menu = *MainMenuController::instance;
    menu.ClickPlay();
    menu.LSPanel->SetActive(true);  // enables the level selection, which reads the mode just stored
    menu.MSPanel->SetActive(false);
}

void ModeSelection::BackBtnMS() {
    MainMenuController& menu = *MainMenuController::instance;
    menu.bannerBg->SetActive(false);
    AdService::Get().HideBanner();
    menu.MSPanel->SetActive(false);
    // The garage camera is on before the menu camera goes off below.
    menu.vsCam->SetActive(true);
    menu.ClickPlay();
    menu.VSPanel->SetActive(true);
    menu.mmCam->SetActive(false);
}

void ModeSelection::WatchVideo() {
    // The lambda captures nothing, so it can store the reward without this panel; CompleteMethod
    // also updates the button.
    AdService::Get().ShowRewardedVideo(
        RewardedLog::To(*this, &ModeSelection::CompleteMethod, [](bool completed) {
            if (completed) Settings::Set(Settings::WatchBtn, 1);
        }));
}

void ModeSelection::CompleteMethod(bool completed, const std::string& advertiser) {
    RewardedLog::Write(completed, advertiser);
    if (completed) {
        Settings::Set(Settings::WatchBtn, 1);
        watchBtn->SetActive(false);
    } else {
        // WatchBtn is left untouched, so the video can be tried again.
        watchBtn->SetActive(true);
    }
}

void ModeSelection::Reflect(TypeBuilder<ModeSelection>& t) {
    t.Field<&ModeSelection::watchBtn>("watchBtn")
        .Method<&ModeSelection::ModeSelectedBtn>("ModeSelectedBtn")
        .Method<&ModeSelection::BackBtnMS>("BackBtnMS")
        .Method<&ModeSelection::WatchVideo>("WatchVideo");
}

}  // namespace ah
