// The windowed main loop's last line of defence: an exception that escapes a whole frame (the
// engine contains those of components; this catches the rest: renderer, loader, our own bugs)
// is logged as one line and the game goes on. A fault in frame after frame means the game
// cannot run: then it quits with the message instead of spinning.
#pragma once

#include <exception>
#include <string>

namespace ah {

class FrameGuard {
  public:
    static constexpr int kMaxFaultedFramesInARow = 60;  // about a second of frames

    /// Run one frame. False when the game should quit; QuitMessage() then says why. A template,
    /// so the frame's closure is not copied to the heap every frame.
    template <class Frame>
    bool Run(Frame&& frame) {
        try {
            frame();
            faultedInARow_ = 0;
            return true;
        } catch (const std::exception& e) {
            return Faulted(e.what());
        } catch (...) {
            return Faulted("unknown exception");
        }
    }
    const std::string& QuitMessage() const { return quitMessage_; }

  private:
    bool Faulted(const std::string& fault);
    int faultedInARow_ = 0;
    std::string lastFault_;
    std::string quitMessage_;
};

}  // namespace ah
