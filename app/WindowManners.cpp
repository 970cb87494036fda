/*
 * Turns window and key events into actions on the running scene, the sound and the window itself.
 * The caller passes each event to Handle, which acts on it at once and returns true for a quit
 * request alone; the same event can still go on to the game's input. Leaving and returning are not
 * mirror images: leaving pauses and mutes, returning only unmutes.
 */
#include "WindowManners.h"

#include <SDL2/SDL_image.h>

#include "gameplay/AppLifecycle.h"
#include "platform/audio/MuteGate.h"
#include "platform/engine/Core.h"
#include "platform/engine/Log.h"

namespace ah {

bool WindowManners::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            return true;
        case SDL_KEYDOWN:
            // A held key sends repeats; without this, holding F11 would keep switching the screen
            // back and forth.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                if (Scene* s = engine_.ActiveScene()) app::Back(*s);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                // Minimising can bring more than one of these, so Background() must bear being
                // called twice in a row.
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    Background();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    Foreground();
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            Background();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Foreground();
            break;
        default:
            break;
    }
    // A close button needs no case of its own: SDL follows the closing of the last window with
    // SDL_QUIT.
    return false;
}

void WindowManners::ToggleFullscreen() {
    // The state is asked of SDL each time, not remembered here, so a refused switch cannot leave a
    // stale flag.
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Warning(std::string("Window: full screen could not be switched: ") + SDL_GetError());
}

void WindowManners::Background() {
    if (Scene* s = engine_.ActiveScene()) app::PauseForBackground(*s);
    if (sound_) sound_->SetMuted(true);
}

void WindowManners::Foreground() {
    if (sound_) sound_->SetMuted(false);
}

void DecorateWindow(SDL_Window* window, const std::string& assetsDir) {
    SDL_SetWindowTitle(window, "Autohaul");
    std::string path = assetsDir + "/sprites/ui/app_icon.png";
    if (SDL_Surface* icon = IMG_Load(path.c_str())) {
        // SDL makes its own copy of the picture, so the surface can be freed straight away.
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    } else {
        Log::Warning("Window: no icon (" + path + "): " + IMG_GetError());
    }
}

}  // namespace ah
