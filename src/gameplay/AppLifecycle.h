// What the game does when the app is sent to the background and when the system's back key is
// pressed (Esc on the desktop). A phone pauses a running level when the player leaves it; the
// back key pauses a level, resumes from the pause panel, and steps back through the menus.
#pragma once

namespace ah {

class Scene;

namespace app {

/// The app lost focus or was minimised: a running level opens its pause panel, as the pause
/// button does. True when it paused. A level that already stands still (objective, pause,
/// outcome or promotion panel) is left alone.
bool PauseForBackground(Scene& scene);

/// The back key: in a running level, pause; on the pause panel, resume; in the menus, the
/// topmost back (or "No") button, and on the main menu the exit button. The buttons are tapped
/// as a player taps them. True when something took the key.
bool Back(Scene& scene);

}  // namespace app
}  // namespace ah
