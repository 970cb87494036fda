// The mode selection panel (on MSPanel): the two mode buttons, back to the garage, and a watch
// button whose rewarded video, once watched to the end, hides it for good.
#pragma once

#include <string>

#include "platform/engine/Core.h"

namespace ah {

class ModeSelection : public Component {
  public:
    Ref<SceneObject> watchBtn;  // the watch-video button

    void OnEnable() override;

    /// Bound to the mode buttons with 0 (truck mode) and 1 (harbour mode).
    void ModeSelectedBtn(int modeNo);
    /// Back to the garage.
    void BackBtnMS();
    void WatchVideo();

    static void Reflect(TypeBuilder<ModeSelection>& t);

  private:
    void CompleteMethod(bool completed, const std::string& advertiser);
};

}  // namespace ah
