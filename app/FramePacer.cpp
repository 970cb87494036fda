#include "FramePacer.h"

namespace ah {

FramePacer::FramePacer(SDL_Window* window, bool paced) : window_(window), paced_(paced) {
    if (!paced_) {
        SDL_GL_SetSwapInterval(0);
        return;
    }
    vsync_ = SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() == 1;
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 30)
        targetHz_ = mode.refresh_rate;
    frameStart_ = SDL_GetPerformanceCounter();
}

bool FramePacer::Visible() {
    Uint32 flags = SDL_GetWindowFlags(window_);
    if (!(flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))) return true;
    SDL_WaitEventTimeout(nullptr, 100);
    frameStart_ = SDL_GetPerformanceCounter();
    return false;
}

void FramePacer::EndFrame() {
    if (!paced_) return;
    // Even with vsync on, a driver may return from the swap at once (no vblank to wait for):
    // the sleep below is the cap then, and costs nothing where the swap did wait.
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const double frame = 1.0 / targetHz_;
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) / freq;
    if (spent < frame - 0.001) SDL_Delay(static_cast<Uint32>((frame - spent) * 1000));
    // Busy-wait the last fraction of a millisecond the sleep cannot hit.
    while (static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) / freq < frame - 0.0002) {
    }
    frameStart_ = SDL_GetPerformanceCounter();
}

}  // namespace ah
