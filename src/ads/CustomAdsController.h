// The game's own promotion panel: a random picture with its store link, the game paused while it
// is up, and a close button that appears after 3 s of real time.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Core.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace ah {

class CustomAdsController : public Component {
  public:
    static constexpr float kCrossDelaySeconds = 3;  // real time: runs while the game is paused

    Ref<SceneObject> CustomAdsPanel;           // the promotion panel
    Ref<SceneObject> CrossBtn;                 // its close button
    Ref<Image> BannerAdImage;                  // shows the chosen picture
    Array<std::shared_ptr<Sprite>> AdSprites;  // the promotion pictures
    Array<std::string> AdsUrl;                 // link per picture (link name or http(s) link)
    int rand = 0;                              // index of the picture shown now

    /// The controller that was enabled last.
    static inline Ref<CustomAdsController> instance;

    void OnEnable() override;

    /// Show the panel with a random picture and pause the game.
    void ShowCustomAds();
    /// The close button: resume and hide the panel.
    void Cross();
    /// The picture: open its link, hide the panel and resume.
    void OpenUrl();

    static void Reflect(TypeBuilder<CustomAdsController>& t);

  private:
    Sequence CrossWait();
};

}  // namespace ah
