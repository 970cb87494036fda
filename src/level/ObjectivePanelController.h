// The objective panel of the level start: types the objective one character per frame, then stops
// the game until OK. OK resumes, puts the player on foot on driving levels and, when asked,
// opens the control-choice panel.
#pragma once

#include <string>

#include "platform/engine/Core.h"

namespace ah {

class Text;

class ObjectivePanelController : public Component {
  public:
    Ref<Text> ObjText;          // the message
    Ref<SceneObject> ObjPanel;  // the panel
    Ref<SceneObject> OKButton;  // hidden until the message is complete; bound to OK()
    int levelNo = 0;            // the level being played, read when OK is pressed
    bool isTimeScale = false;   // of the last ShowObjectivePanel: OK opens the control choice

    // The typing sequence's state.
    std::string message;            // being typed
    Array<std::string> characters;  // the message split into characters (UTF-8 code points)
    int index = 0;                  // the next character

    /// The panel of the running level (published when enabled).
    static inline Ref<ObjectivePanelController> instance;

    void OnEnable() override;
    void Start() override;

    /// Show the panel and start typing `text`; the game stops once it is all shown.
    void ShowObjectivePanel(std::string text, bool timeScale);
    void OK();

    /// One character per frame, then time scale 0 and the OK button.
    Sequence TypeMessage(std::string text);
    /// `text` split into UTF-8 code points (a stray byte stands alone).
    static Array<std::string> SplitCharacters(const std::string& text);

    static void Reflect(TypeBuilder<ObjectivePanelController>& t);
};

}  // namespace ah
