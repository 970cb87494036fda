// The windowed game's autopilot and recordings. With --autopilot the autopilot plays in the
// window (the menu's attract loop: a level of each mode in turn, back to the menu after each).
// With --record every input event the game reads is written with its frame, and the frame times;
// with --replay those events are fed in place of the real ones (the real ones are ignored, except
// closing the window) and the end state's hash is printed when the recording ends.
#pragma once

#include <SDL2/SDL.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/Harness.h"
#include "platform/sim/Replay.h"

namespace ah {

class Engine;

class WindowPlay {
  public:
    /// Read a recording's header before anything is set up: the seed and the settings it started from.
    static std::optional<sim::ReplayHeader> ReadHeader(const std::string& path, std::string& error);

    WindowPlay(Engine& engine, bool autopilot);
    ~WindowPlay();
    /// Start recording to `path` (call after the first scene has loaded); false and `error` set
    /// when it cannot be written.
    bool Record(const std::string& path, uint64_t seed, std::string& error);
    /// Start replaying `path`; false and `error` set when it cannot be read.
    bool Replay(const std::string& path, std::string& error);

    bool Replaying() const { return replay_ != nullptr; }
    /// The drawable size: recorded when it changes, or the recorded one while replaying.
    void Screen(int& w, int& h);
    /// One real event: recorded when it is input; while replaying only quitting gets through.
    /// True when the event is for the game (pass it to the window manners and the input bridge).
    bool Event(const SDL_Event& e);
    /// Before the frame ticks: the recorded events are fed, the autopilot acts; the frame time
    /// to run (a replay's own). `deliver` takes a replayed event the way a real one goes.
    float BeforeTick(float dt, const std::function<void(const SDL_Event&)>& deliver);
    /// True once a replay has reached its end.
    bool Finished() const { return finished_; }
    /// Close the recording or report the replay; false when a replay ended elsewhere than recorded.
    bool Finish();

  private:
    Engine& engine_;
    Harness harness_;
    sim::Recorder recorder_;
    std::unique_ptr<std::ifstream> replayFile_;
    std::unique_ptr<sim::ReplayReader> replay_;
    long frame_ = 0;
    int w_ = 0, h_ = 0;
    float replayDt_ = 1.f / 60;
    bool finished_ = false, failed_ = false;
};

}  // namespace ah
