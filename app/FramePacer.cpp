/*
 * Connects the frame pacing to SDL: its clock, its sleep, its event wait and what the display
 * reports. The swap interval is set while the object is being built, so the window's GL context
 * must already be current. The clock is declared before the pacing that is built with it, and that
 * order must stay.
 */
#include "FramePacer.h"

namespace ah {

double FramePacer::SdlClock::Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void FramePacer::SdlClock::SleepUntil(double when) {
    // The system's sleep may overrun by a millisecond: sleep short of the moment, then spin the rest.
    const double left = when - Now();
    // With 10.5 ms left this sleeps 9 ms (9.5 cut to whole milliseconds) and spins about 1.5; with
    // 1.5 ms or less it only spins.
    if (left > 0.0015) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
    while (Now() < when) {
    }
}

void FramePacer::SdlClock::WaitForEvent(double seconds) {
    SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000));
}

FramePacing FramePacer::Make(SDL_Window* window, bool paced, SdlClock& clock) {
    if (!paced) {
        SDL_GL_SetSwapInterval(0);
        return FramePacing(clock, false, false, 0);
    }
    // A successful call alone does not prove the interval took effect, so it is read back.
    const bool vsync = SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() == 1;
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window);
    // 0 means the rate is unknown, which is also what SDL reports for a mode without one.
    const int hz = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
    return FramePacing(clock, true, vsync, hz);
}

FramePacer::FramePacer(SDL_Window* window, bool paced)
    : window_(window), pacing_(Make(window, paced, clock_)) {}

bool FramePacer::Visible() {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    return pacing_.BeginFrame(!(flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)));
}

}  // namespace ah
