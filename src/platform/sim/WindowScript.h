// A harness script played inside the windowed game, one step per drawn frame: the commands run
// between frames, and "frames" {n} / "run" {seconds} wait that many drawn frames or seconds of
// frame time instead of ticking the engine themselves, so everything is drawn as a player sees
// it. Replies go to `out`, one line each. One more command of its own: "mark" {name} replies with
// the process's resident memory (rss_kb), the heap's figures and the window's own (SetFigures) at
// that moment, for the memory benchmark.
#pragma once

#include <fstream>
#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>

namespace ah {

using Json = nlohmann::json;

class Harness;

class WindowScript {
  public:
    /// `path` must be readable (Ok() says whether it was).
    WindowScript(const std::string& path, Harness& harness, std::ostream& out);
    bool Ok() const { return ok_; }
    /// Before each frame: run commands until one waits. `frameDt` is the coming frame's time.
    void BeforeFrame(float frameDt);
    /// Every command has run and the last wait is over.
    bool Done() const { return done_; }
    /// Figures the window adds to every "mark" reply (its GPU memory, caches).
    void SetFigures(std::function<void(Json&)> figures) { figures_ = std::move(figures); }

  private:
    std::ifstream in_;
    Harness& harness_;
    std::ostream& out_;
    bool ok_ = false;
    bool done_ = false;
    long waitFrames_ = 0;
    double waitSeconds_ = 0;
    std::function<void(Json&)> figures_;
};

}  // namespace ah
