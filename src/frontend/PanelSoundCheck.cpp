#include "frontend/PanelSoundCheck.h"

#include "core/Settings.h"

namespace ah {

// Never stops the source: hiding the panel (which disables the source) does that.
void PanelSoundCheck::OnEnable() {
    thisSource.Reset(GetComponent<AudioSource>());
    if (Settings::Get(Settings::Music) == 1) thisSource->Play();
}

void PanelSoundCheck::Reflect(TypeBuilder<PanelSoundCheck>& t) {
    t.Field<&PanelSoundCheck::thisSource>("thisSource");
}

}  // namespace ah
