// A promotion button that shows a random picture, changed every 2.2 s, and opens the store page
// of the picture on display.
#pragma once

#include <memory>

#include "platform/engine/Core.h"
#include "platform/ui/Sprite.h"

namespace ah {

class AdsManagingRandom : public Component {
  public:
    static constexpr float kFirstChangeSeconds = 1;
    static constexpr float kChangeSeconds = 2.2f;  // scaled time: stands still while paused
    static constexpr int kLinkCount = 4;           // links "crossPromo0".."crossPromo3", one per picture

    Array<std::shared_ptr<Sprite>> promImages;  // the promotion pictures
    Ref<SceneObject> randomImage;               // carries the button whose image shows the picture
    int linkNo = 0;                             // index of the picture shown now

    void Start() override;

    /// Show a random picture.
    void changeImage();
    /// Open the link of the picture shown (pictures from index 4 on have none).
    void linkButtonClick();

    static void Reflect(TypeBuilder<AdsManagingRandom>& t);
};

}  // namespace ah
