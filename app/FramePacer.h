// The windowed game's frame pacing on SDL: asks for vsync, reads the display's refresh rate and
// gives FramePacing (platform/engine) SDL's clock, sleep and event wait.
#pragma once

#include <SDL2/SDL.h>

#include "platform/engine/FramePacing.h"

namespace ah {

class FramePacer {
  public:
    /// `paced` false (fixed frames for screenshots and tests): no vsync, no sleeping.
    FramePacer(SDL_Window* window, bool paced);

    /// Whether the window can be seen; when it cannot, this waited a while for an event (the
    /// caller skips the frame; the event stays queued).
    bool Visible();
    /// After the swap: sleep what is left of this frame's share of time.
    void EndFrame() { pacing_.EndFrame(); }

    double TargetHz() const { return pacing_.TargetHz(); }
    bool Vsync() const { return pacing_.Vsync(); }

  private:
    struct SdlClock : FramePacing::Clock {
        double Now() override;
        void SleepUntil(double when) override;
        void WaitForEvent(double seconds) override;
    };
    static FramePacing Make(SDL_Window* window, bool paced, SdlClock& clock);

    SDL_Window* window_;
    SdlClock clock_;
    FramePacing pacing_;
};

}  // namespace ah
