// The desktop window's manners: F11 switches full screen, Esc is the back key, losing focus or
// being minimised pauses a running level and mutes the sound (focus back: sound back, the level
// stays on its pause panel), closing the window quits. The title and the icon.
#pragma once

#include <SDL2/SDL.h>

#include <string>

namespace ah {

class Engine;
class MuteGate;

class WindowManners {
  public:
    WindowManners(SDL_Window* window, Engine& engine, MuteGate* sound)
        : window_(window), engine_(engine), sound_(sound) {}

    /// Look at one event; true when it asks the app to quit.
    bool Handle(const SDL_Event& e);

  private:
    void ToggleFullscreen();
    void Background();
    void Foreground();

    SDL_Window* window_;
    Engine& engine_;
    MuteGate* sound_;  // nullptr: no sound to mute
};

/// The window's title and its icon (the skin's app icon; the window keeps the system's icon when
/// the picture cannot be read).
void DecorateWindow(SDL_Window* window, const std::string& assetsDir);

}  // namespace ah
