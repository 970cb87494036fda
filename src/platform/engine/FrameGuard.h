// The windowed main loop's last line of defence: an exception that escapes a whole frame (the
// engine contains those of components; this catches the rest: renderer, loader, our own bugs)
// is logged as one line and the game goes on. A fault in frame after frame means the game
// cannot run: then it quits with the message instead of spinning.
#pragma once

#include <functional>
#include <string>

namespace ah {

class FrameGuard {
  public:
    static constexpr int kMaxFaultedFramesInARow = 60;  // about a second of frames

    /// Run one frame. False when the game should quit; QuitMessage() then says why.
    bool Run(const std::function<void()>& frame);
    const std::string& QuitMessage() const { return quitMessage_; }

  private:
    int faultedInARow_ = 0;
    std::string lastFault_;
    std::string quitMessage_;
};

}  // namespace ah
