// Frame pacing of the windowed game: the swap waits for the display where vsync works; where it
// does not (no vblank, or the driver ignores the swap interval) the pacer sleeps the rest of each
// frame so the game never runs faster than the display's refresh rate (60 Hz when unknown). A
// minimised or hidden window draws nothing and sleeps until an event or a tenth of a second.
#pragma once

#include <SDL2/SDL.h>

namespace ah {

class FramePacer {
  public:
    /// `paced` false (fixed frames for screenshots and tests): no vsync, no sleeping.
    FramePacer(SDL_Window* window, bool paced);

    /// Whether the window can be seen; when it cannot, this waited a while for an event (the
    /// caller skips the frame; the event stays queued).
    bool Visible();
    /// After the swap: sleep what is left of this frame's share of time.
    void EndFrame();

    double TargetHz() const { return targetHz_; }
    bool Vsync() const { return vsync_; }

  private:
    SDL_Window* window_;
    bool paced_;
    bool vsync_ = false;
    double targetHz_ = 60;
    Uint64 frameStart_ = 0;
};

}  // namespace ah
