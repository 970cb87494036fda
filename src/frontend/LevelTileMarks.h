// The marks on the level tiles that the stored progress decides: a tick on every completed level
// and a frame around the level the player chose, for both modes. Read each frame, so the marks
// follow a choice, an unlock or a reward at once.
#pragma once

#include "platform/engine/Core.h"

namespace ah {

class LevelTileMarks : public Component {
  public:
    Array<Ref<SceneObject>> doneMarks;       // mode 0, level k at index k - 1
    Array<Ref<SceneObject>> doneMarksMode2;  // mode 1
    Array<Ref<SceneObject>> chosenMarks;     // mode 0
    Array<Ref<SceneObject>> chosenMarksMode2;

    void Update() override;

    static void Reflect(TypeBuilder<LevelTileMarks>& t);
};

}  // namespace ah
