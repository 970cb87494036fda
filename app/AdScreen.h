// The ad stand-in on the desktop: its configuration for the window (full-screen ads stay up a
// few seconds, as on a phone) and its share of the pointer (a full-screen ad takes every tap;
// its close button closes it).
#pragma once

#include <SDL2/SDL.h>

namespace ah {

/// How long the stand-in's full-screen ads stay up in this window.
void ConfigureAdScreen(float showSeconds);

/// True when `e` is a pointer event the showing full-screen ad takes (the game must not see it).
bool AdScreenTakes(const SDL_Event& e, int width, int height);

}  // namespace ah
