/*
 * Turns stored progress into lock marks and button taps into a stored level choice. OnEnable
 * caches the mode, then fills in the balance and the marks; Update keeps the cached mode current
 * for later taps. SelectLevel and StartLevel both go through CheckingGeneralLockLevels, which
 * alone writes the level number, and StartLevel then passes "select" to the main menu. A watched
 * video pays and loads the level from CompleteMethod, while closing the reward panel starts the
 * level without paying.
 */
#include "frontend/LevelSelectionController.h"

#include "ads/GameLinks.h"
#include "ads/RewardedLog.h"
#include "frontend/LoadingController.h"
#include "frontend/MainMenuController.h"
#include "frontend/StepGuard.h"
#include "platform/ads/AdService.h"
#include "platform/engine/SafeInt.h"

namespace ah {

namespace {
// The lock refresh and reset loop to these counts and not to Length(), so LevelsLock must hold at
// least 20 entries and the mode-1 arrays at least 10.
constexpr int kLevelsMode0 = 20;  // fixed counts of the lock refresh
constexpr int kLevelsMode1 = 10;
}  // namespace

void LevelSelectionController::OnEnable() {
    instance = this;
    // The mode must be read before the lock step, which branches on it; Update has not necessarily
    // run yet when the panel opens.
    modeNo = Settings::Get(Settings::ModeNo);
    RunStep(*this, "OnEnable.TotalCash",
            [this] { TotalCash->text = std::to_string(Settings::Get(Settings::TotalCash)); });
    RunStep(*this, "LevelLockChecking", [this] { LevelLockChecking(); });
}

void LevelSelectionController::Update() {
    modeNo = Settings::Get(Settings::ModeNo);
}

// A mode other than 0 or 1 leaves containers and marks as they were.
void LevelSelectionController::LevelLockChecking() {
    if (modeNo == Settings::kModeTruck) {
        mode2LevelsParent->SetActive(false);
        selectBtn->SetActive(true);
        LevelDetailImage->Object().SetActive(true);
        modeOldLevelsParent->SetActive(true);
        for (int i = 0; i < kLevelsMode0; ++i) {
            const int unlocked = Settings::Get(Settings::LevelCompleted);
            // Index i stands for level i + 1: with 3 levels unlocked, indexes 0 to 2 lose their
            // marks and index 3 keeps its own.
            LevelsLock[i]->SetActive(i >= unlocked);
        }
    } else if (modeNo == Settings::kModeHarbour) {
        mode2LevelsParent->SetActive(true);
        selectBtn->SetActive(false);
        LevelDetailImage->Object().SetActive(false);
        modeOldLevelsParent->SetActive(false);
        for (int i = 0; i < kLevelsMode1; ++i) {
            const int unlocked = Settings::Get(Settings::LevelCompleted1);
            if (i < unlocked) {
                LevelsLockMode2[i]->SetActive(false);
                LevelsMode2[i]->Xform().GetChild(0).Object().SetActive(true);
            } else {
                LevelsLockMode2[i]->SetActive(true);
            }
        }
    }
}

// Ignores progress and goes by the cached mode alone; LevelLockChecking brings the marks back in
// line with the stored unlock value.
void LevelSelectionController::LevelLockRealState() {
    if (modeNo == Settings::kModeHarbour) {
        for (int i = 0; i < kLevelsMode1; ++i) LevelsLockMode2[i]->SetActive(true);
    } else if (modeNo == Settings::kModeTruck) {
        for (int i = 0; i < kLevelsMode0; ++i) LevelsLock[i]->SetActive(true);
    }
}

void LevelSelectionController::LevelLock() {
    for (int i = 0; i < LevelsLock.Length(); ++i)
        LevelsLock[i]->SetActive(i >= Settings::Get(Settings::LevelCompleted));
    // The loop runs over the lock marks but also indexes LevelsMode2, so every unlocked mark needs
    // a button at the same index.
    for (int i = 0; i < LevelsLockMode2.Length(); ++i) {
        if (i < Settings::Get(Settings::LevelCompleted1)) {
            LevelsLockMode2[i]->SetActive(false);
            LevelsMode2[i]->Xform().GetChild(0).Object().SetActive(true);
        } else {
            LevelsLockMode2[i]->SetActive(true);
        }
    }
}

void LevelSelectionController::BtnAction(std::string btnName) {
    // Pages wrap around: right from 2 gives 0, left from 0 gives 2. The tests also bring an
    // out-of-range pointer back, so -1 going right gives 0 and 4 going left gives 2, and the index
    // used below stays within 0..2.
    if (btnName == "right")
        pointer = pointer < 0 || pointer >= kPages - 1 ? 0 : pointer + 1;
    else if (btnName == "left")
        pointer = pointer <= 0 || pointer > kPages ? kPages - 1 : pointer - 1;
    else
        return;
    // The strip's local position: its layout offset, with the transform kept in step.
    const float x = static_cast<float>(LevelBtnsParentValues[pointer]);
    RectTransform& strip = *LevelBtnParent;
    strip.anchoredPosition = Vec2(x, 0);
    strip.Xform().SetLocalPosition(Vec3(x, 0, 0));
}

// The click sounds before the lock test, so a locked level clicks too; the refusal itself is not
// reported to the caller.
void LevelSelectionController::SelectLevel(int level) {
    MainMenuController::instance->ClickPlay();
    if (modeNo == Settings::kModeTruck)
        CheckingGeneralLockLevels(Levels, level, Settings::LevelCompleted);
    else if (modeNo == Settings::kModeHarbour)
        CheckingGeneralLockLevels(LevelsMode2, level, Settings::LevelCompleted1);
}

void LevelSelectionController::StartLevel(int level) {
    // Stays false for an unknown mode, which then only clicks. When a level is chosen, its number
    // is already stored before "select" is sent.
    bool chosen = false;
    if (modeNo == Settings::kModeTruck)
        chosen = CheckingGeneralLockLevels(Levels, level, Settings::LevelCompleted);
    else if (modeNo == Settings::kModeHarbour)
        chosen = CheckingGeneralLockLevels(LevelsMode2, level, Settings::LevelCompleted1);
    // One click either way: "select" plays its own.
    if (chosen)
        MainMenuController::instance->BtnAction("select");
    else
        MainMenuController::instance->ClickPlay();
}

bool LevelSelectionController::CheckingGeneralLockLevels(Array<Ref<Button>>& levelsArray, int levelSelected,
                                                         const IntSetting& modeLevelCompleted) {
    // The unlock value can be one past the last level: 21 lets level 21 through here, and the
    // range check below then refuses index 20 of 20 buttons.
    if (Settings::Get(modeLevelCompleted) < levelSelected) return false;  // locked
    // A level without a button of this mode is no level: refuse it before anything is stored.
    if (!levelsArray.InRange(ZeroBased(levelSelected))) {
        Log::Error("LevelSelectionController: level " + std::to_string(levelSelected) + " has no button (" +
                   std::to_string(levelsArray.Length()) + " levels); nothing chosen");
        return false;
    }
    // The key follows the mode in the store, not the cached modeNo: in mode 1, choosing level 4
    // writes 4 to "LevelNo1".
    Settings::Set(Settings::LevelNoKey(Settings::Get(Settings::ModeNo)), levelSelected);
    // Enabling all buttons first releases the previously chosen one; the disabled button is what
    // marks the current choice.
    for (auto& b : levelsArray) b->interactable = true;
    levelsArray[ZeroBased(levelSelected)]->interactable = false;
    // Both modes share one picture array, so level 3 takes index 2 in either mode.
    LevelDetailImage->sprite = LevelDetailImageArray[ZeroBased(levelSelected)];
    return true;
}

void LevelSelectionController::OpenRewardPanel() {
    watchVideoPanel->SetActive(true);
}

void LevelSelectionController::WatchVideo() {
    AdService::Get().ShowRewardedVideo(
        RewardedLog::To(*this, &LevelSelectionController::CompleteMethod, [](bool completed) {
            // Runs only if this controller is gone when the video closes. Otherwise CompleteMethod
            // pays instead, so one video never pays through both paths.
            if (completed) Settings::AddCash(kRewardCash);
        }));
}

void LevelSelectionController::CompleteMethod(bool completed, const std::string& advertiser) {
    RewardedLog::Write(completed, advertiser);
    if (!completed) return;  // the reward panel stays open
    // The cash goes to the store before the scene change is requested, so a balance of 200 is
    // already 700 by then.
    Settings::AddCash(kRewardCash);
    Engine::Current().Scenes().LoadScene("GamePlay");
}

// Declining the video still starts the level, through the loading screen and with an interstitial
// requested after the load call.
void LevelSelectionController::CloseRewardPanel() {
    watchVideoPanel->SetActive(false);
    MainMenuController::instance->ClickPlay();
    LoadingController::instance->LoadLevel("GamePlay");
    AdService::Get().ShowInterstitial(Advertiser::Admob);
}

void LevelSelectionController::AdBtnLink(std::string link) {
    GameLinks::Open(link);
}

// The private pointer is reflected too, so its value can be set from outside the class.
// CompleteMethod is not listed because it is reached through the callback made in WatchVideo.
void LevelSelectionController::Reflect(TypeBuilder<LevelSelectionController>& t) {
    t.Field<&LevelSelectionController::Levels>("Levels")
        .Field<&LevelSelectionController::LevelsMode2>("LevelsMode2")
        .Field<&LevelSelectionController::LevelDetailImage>("LevelDetailImage")
        .Field<&LevelSelectionController::LevelDetailImageArray>("LevelDetailImageArray")
        .Field<&LevelSelectionController::LevelBtnsParentValues>("LevelBtnsParentValues")
        .Field<&LevelSelectionController::LevelsLock>("LevelsLock")
        .Field<&LevelSelectionController::LevelsLockMode2>("LevelsLockMode2")
        .Field<&LevelSelectionController::TotalCash>("TotalCash")
        .Field<&LevelSelectionController::modeNo>("modeNo")
        .Field<&LevelSelectionController::LevelBtnParent>("LevelBtnParent")
        .Field<&LevelSelectionController::mode2LevelsParent>("mode2LevelsParent")
        .Field<&LevelSelectionController::modeOldLevelsParent>("modeOldLevelsParent")
        .Field<&LevelSelectionController::selectBtn>("selectBtn")
        .Field<&LevelSelectionController::watchVideoPanel>("watchVideoPanel")
        .Field<&LevelSelectionController::pointer>("pointer")
        .Method<&LevelSelectionController::SelectLevel>("SelectLevel")
        .Method<&LevelSelectionController::StartLevel>("StartLevel")
        .Method<&LevelSelectionController::BtnAction>("BtnAction")
        .Method<&LevelSelectionController::LevelLockChecking>("LevelLockChecking")
        .Method<&LevelSelectionController::LevelLockRealState>("LevelLockRealState")
        .Method<&LevelSelectionController::LevelLock>("LevelLock")
        .Method<&LevelSelectionController::OpenRewardPanel>("OpenRewardPanel")
        .Method<&LevelSelectionController::WatchVideo>("WatchVideo")
        .Method<&LevelSelectionController::CloseRewardPanel>("CloseRewardPanel")
        .Method<&LevelSelectionController::AdBtnLink>("AdBtnLink");
}

}  // namespace ah
