// The level selection panel (on LSPanel): level buttons of the chosen mode with lock marks by
// progress, the chosen level's picture, three pages of buttons, the balance and a reward panel
// that pays cash for a rewarded video before the level starts.
#pragma once

#include <memory>
#include <string>

#include "core/Settings.h"
#include "platform/engine/Core.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace ah {

class LevelSelectionController : public Component {
  public:
    static constexpr int kPages = 3;
    static constexpr int kRewardCash = 500;  // paid for a rewarded video watched to the end

    Array<Ref<Button>> Levels;                             // the 20 level buttons of mode 0
    Array<Ref<Button>> LevelsMode2;                        // the 10 of mode 1; child 0 shows once unlocked
    Ref<Image> LevelDetailImage;                           // picture of the chosen level
    Array<std::shared_ptr<Sprite>> LevelDetailImageArray;  // level k at index k - 1
    Array<int> LevelBtnsParentValues{0, 0, 0};             // strip x position per page
    Array<Ref<SceneObject>> LevelsLock;                    // lock marks of mode 0
    Array<Ref<SceneObject>> LevelsLockMode2;               // lock marks of mode 1
    Ref<Text> TotalCash;                                   // the balance
    int modeNo = 0;                                        // the stored mode, refreshed every frame
    Ref<RectTransform> LevelBtnParent;                     // the strip of level buttons; paging moves it
    Ref<SceneObject> mode2LevelsParent;                    // container of the mode-1 buttons
    Ref<SceneObject> modeOldLevelsParent;                  // container of the mode-0 buttons
    Ref<SceneObject> selectBtn;                            // shown in mode 0 only
    Ref<SceneObject> watchVideoPanel;                      // the reward panel

    /// The level selection controller that was enabled last.
    static inline Ref<LevelSelectionController> instance;

    void OnEnable() override;
    void Update() override;

    /// Bound to each level button with its 1-based level number.
    void SelectLevel(int level);
    /// Choose `level` and, when it could be chosen (unlocked), start it through the loading screen.
    /// Mode-1 buttons use this: that mode's panel has no select button.
    void StartLevel(int level);
    /// Paging: "right" or "left"; anything else does nothing.
    void BtnAction(std::string btnName);
    /// Lock marks and containers of the current mode.
    void LevelLockChecking();
    /// Every lock mark of the current mode shown again (leaving the panel).
    void LevelLockRealState();
    /// Lock marks of both modes over the whole arrays (not called by the game itself).
    void LevelLock();
    /// The level choice: refused for a locked level; otherwise stores it, marks its button as the
    /// chosen one and shows its picture. Returns whether the level was chosen.
    bool CheckingGeneralLockLevels(Array<Ref<Button>>& levelsArray, int levelSelected,
                                   const IntSetting& modeLevelCompleted);
    void OpenRewardPanel();
    void WatchVideo();
    void CloseRewardPanel();
    /// Open the cross-promotion link the calling button passes (a link name or an http(s) link).
    void AdBtnLink(std::string link);

    int Pointer() const { return pointer; }

    static void Reflect(TypeBuilder<LevelSelectionController>& t);

  private:
    void CompleteMethod(bool completed, const std::string& advertiser);
    int pointer = 0;  // current page, 0..2
};

}  // namespace ah
