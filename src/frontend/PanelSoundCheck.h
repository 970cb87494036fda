// Starts a panel's own music each time the panel is shown, when music is switched on.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/engine/Core.h"

namespace ah {

class PanelSoundCheck : public Component {
  public:
    void OnEnable() override;

    static void Reflect(TypeBuilder<PanelSoundCheck>& t);

  private:
    Ref<AudioSource> thisSource;  // the source on this object
};

}  // namespace ah
