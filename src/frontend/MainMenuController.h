// The main menu of the "MainMenu" scene: start-up (banner, app-open ad, splash, intro or the
// parked menu view), the panels and cameras of the menu, the dispatcher of the main menu, exit,
// settings and level-selection buttons, the sound and music switches and the click sound.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Core.h"
#include "platform/ui/Toggle.h"

namespace ah {

class MainMenuController : public Component {
  public:
    static constexpr float kSplashSeconds = 3;           // scaled time the splash stays up
    static constexpr float kAppOpenRetrySeconds = 0.2f;  // until an app-open ad has loaded

    Ref<SceneObject> MMPanel;                  // main menu panel
    Ref<SceneObject> MSPanel;                  // mode selection panel
    Ref<SceneObject> LSPanel;                  // level selection panel
    Ref<SceneObject> VSPanel;                  // garage panel
    Ref<SceneObject> ExitPanel;                // exit confirmation
    Ref<SceneObject> SettingPanel;             // sound and music switches
    Ref<SceneObject> Splash;                   // shown for the first seconds of every start
    Ref<SceneObject> bannerBg;                 // backdrop of the banner strip
    std::shared_ptr<AudioClip> clickSound;     // button click; empty: clicks are silent
    Ref<Toggle> SoundToggle;                   // sound effects switch
    Ref<Toggle> MusicToggle;                   // music switch
    Array<Ref<SceneObject>> promo;             // one of them, at random, is shown at start
    Ref<SceneObject> vsCam;                    // garage camera
    Ref<SceneObject> mm3D;                     // 3D backdrop of the menu
    Ref<SceneObject> mmCam;                    // menu camera
    Ref<SceneObject> carAnim;                  // intro car (tag "CarAnim")
    Ref<SceneObject> carWithoutAnim;           // parked car of the menu view without intro
    Ref<SceneObject> plane1;                   // intro object, hidden in the parked view
    Array<Ref<AudioSource>> thisAudioSources;  // own sources: [0] menu music, [1] clicks

    /// The menu controller of the loaded scene; set before its first frame, never cleared.
    static inline Ref<MainMenuController> instance;

    void Start() override;

    /// Button commands of the first active panel of MMPanel, ExitPanel, LSPanel, SettingPanel.
    void BtnAction(std::string btnName);
    /// Bound to the switches' value change: store the switch and (music) start or stop the music.
    void SoundToggler();
    void MusicToggler();
    /// The button click, when "Sound" is 1 and a click clip is set.
    void ClickPlay();
    /// Open the cross-promotion link the calling button passes (a link name or an http(s) link).
    void PropoClick(std::string url);

    static void Reflect(TypeBuilder<MainMenuController>& t);

  private:
    void ShowAppOpeneAds();
    void CheckToggle();
    Sequence waitSplash();
    /// A panel reference taken as "not shown" when missing (logged), so the others still decide.
    bool IsShown(const Ref<SceneObject>& panel, const char* name) const;
};

}  // namespace ah
