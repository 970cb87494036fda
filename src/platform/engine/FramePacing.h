// How the windowed game paces its frames, decided on a clock it is given (so it is tested without
// a window). Where vsync works the swap waits for the display and nothing here sleeps; where it
// does not (no vblank to wait for, or a driver that ignores the swap interval) each frame is held
// to the display's refresh rate (60 Hz when the rate is unknown or implausible). Deadlines follow
// one another, so a sleep that wakes a little late does not slow the game down; a frame that runs
// late starts the next deadline afresh instead of rushing to catch up. A window that cannot be
// seen draws nothing: the loop waits for an event, a tenth of a second at most, and skips the frame.
#pragma once

namespace ah {

class FramePacing {
  public:
    /// The platform's clock, in seconds.
    struct Clock {
        virtual ~Clock() = default;
        virtual double Now() = 0;
        /// Return at `when` or soon after.
        virtual void SleepUntil(double when) = 0;
        /// Return when an event arrives, or after `seconds`.
        virtual void WaitForEvent(double seconds) = 0;
    };
    static constexpr double kHiddenWait = 0.1;  // seconds a hidden window waits per skipped frame
    static constexpr double kVsyncSlack =
        0.002;  // a swap this close to the deadline did wait for the display

    /// `paced` false (fixed frames for screenshots and tests): never sleeps. `refreshHz` is the
    /// display's rate as reported (0 when unknown).
    FramePacing(Clock& clock, bool paced, bool vsync, int refreshHz);

    /// Before a frame: false when the window cannot be seen (this waited for an event; skip the frame).
    bool BeginFrame(bool visible);
    /// After the swap: hold the frame to its deadline when the swap did not.
    void EndFrame();

    double TargetHz() const { return targetHz_; }
    bool Vsync() const { return vsync_; }

  private:
    Clock& clock_;
    bool paced_;
    bool vsync_;
    double targetHz_ = 60;
    double frameStart_;
};

}  // namespace ah
