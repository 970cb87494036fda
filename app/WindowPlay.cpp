/*
 * Records a windowed session frame by frame and plays it back. The caller's frame goes through
 * Screen, then Event for each real event, then BeforeTick; all three share frame_, which rises
 * only when a frame is about to run, so frames skipped while the window is hidden take no number.
 * While recording, these calls write lines under that number; in a replay, BeforeTick takes the
 * lines due for it and feeds them in. Finish hashes the engine's state, so it must run while the
 * engine still exists.
 */
#include "WindowPlay.h"

#include <iostream>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/sim/Autopilot.h"

namespace ah {

namespace {

// The input events the game reads, as recording lines, and back.
std::optional<Json> EventToJson(const SDL_Event& e) {
    // Event types without a case give nullopt and leave no line in the recording. A new kind of
    // input needs a case here and its counterpart in JsonToEvent.
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return Json{{"t", "key"},
                        {"down", e.type == SDL_KEYDOWN},
                        {"sym", e.key.keysym.sym},
                        {"repeat", e.key.repeat}};
        case SDL_MOUSEMOTION:
            return Json{{"t", "motion"}, {"x", e.motion.x}, {"y", e.motion.y}, {"which", e.motion.which}};
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return Json{{"t", "button"},
                        {"down", e.type == SDL_MOUSEBUTTONDOWN},
                        {"button", e.button.button},
                        {"x", e.button.x},
                        {"y", e.button.y},
                        {"which", e.button.which}};
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // Three kinds share this tag, so SDL's own type number is stored where the other pairs
            // need only a down flag.
            return Json{{"t", "finger"},
                        {"type", e.type},
                        {"id", static_cast<int64_t>(e.tfinger.fingerId)},
                        {"x", e.tfinger.x},
                        {"y", e.tfinger.y}};
        case SDL_CONTROLLERAXISMOTION:
            return Json{{"t", "axis"}, {"axis", e.caxis.axis}, {"value", e.caxis.value}};
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            return Json{{"t", "padbutton"},
                        {"down", e.type == SDL_CONTROLLERBUTTONDOWN},
                        {"button", e.cbutton.button}};
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) return std::nullopt;  // the replay's window decides
            return Json{{"t", "window"},
                        {"event", e.window.event},
                        {"data1", e.window.data1},
                        {"data2", e.window.data2}};
        default:
            return std::nullopt;
    }
}

std::optional<SDL_Event> JsonToEvent(const Json& j) {
    // Zeroed because the lines carry only some fields: scancodes, modifiers, click counts and
    // window ids all read 0 in a replay, and input code must not depend on them.
    SDL_Event e{};
    const std::string t = j.value("t", "");
    if (t == "key") {
        e.type = j.value("down", false) ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = j.value("sym", 0);
        e.key.repeat = static_cast<Uint8>(j.value("repeat", 0));
    } else if (t == "motion") {
        e.type = SDL_MOUSEMOTION;
        e.motion.x = j.value("x", 0);
        e.motion.y = j.value("y", 0);
        e.motion.which = j.value("which", 0u);
    } else if (t == "button") {
        e.type = j.value("down", false) ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = static_cast<Uint8>(j.value("button", 1));
        e.button.x = j.value("x", 0);
        e.button.y = j.value("y", 0);
        e.button.which = j.value("which", 0u);
    } else if (t == "finger") {
        e.type = j.value("type", 0u);
        // The number comes straight from the file; another type would make SDL_Event's union be
        // read as a different kind of event.
        if (e.type != SDL_FINGERDOWN && e.type != SDL_FINGERMOTION && e.type != SDL_FINGERUP)
            return std::nullopt;
        e.tfinger.fingerId = j.value("id", int64_t{0});
        e.tfinger.x = j.value("x", 0.f);
        e.tfinger.y = j.value("y", 0.f);
    } else if (t == "axis") {
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<Uint8>(j.value("axis", 0));
        e.caxis.value = static_cast<Sint16>(j.value("value", 0));
    } else if (t == "padbutton") {
        e.type = j.value("down", false) ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = static_cast<Uint8>(j.value("button", 0));
    } else if (t == "window") {
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(j.value("event", 0));
        e.window.data1 = j.value("data1", 0);
        e.window.data2 = j.value("data2", 0);
    } else {
        return std::nullopt;
    }
    return e;
}

}  // namespace

// Uses a stream of its own, closed on return; Replay() opens the file again and reads past the
// header itself.
std::optional<sim::ReplayHeader> WindowPlay::ReadHeader(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    return sim::ReadReplayHeader(in, error);
}

WindowPlay::WindowPlay(Engine& engine, bool autopilot) : engine_(engine), harness_(engine) {
    if (!autopilot) return;
    harness_.GetAutopilot().GetOptions().attract = true;
    harness_.SetAutopilot(true);
}

WindowPlay::~WindowPlay() = default;

bool WindowPlay::Record(const std::string& path, uint64_t seed, std::string& error) {
    if (!recorder_.Open(path, error)) return false;
    // The step is 1/60 s here; the real time of each frame follows from BeforeTick.
    recorder_.Begin(engine_, seed, 1.f / 60);
    // This has to come before the load below, or that command would not reach the recording.
    harness_.SetRecorder(&recorder_);  // the autopilot's taps and pedals
    // The first scene loads again as the recording's first command, so a replay starts alike.
    Json reply = harness_.Execute(
        {{"cmd", "load"}, {"scene", engine_.ActiveScene() ? engine_.ActiveScene()->Name() : "MainMenu"}});
    // A reply without an "ok" field counts as a failure.
    if (!reply.value("ok", false)) {
        error = reply.value("error", std::string("the first scene could not be loaded"));
        return false;
    }
    return true;
}

bool WindowPlay::Replay(const std::string& path, std::string& error) {
    // Kept as a member because the reader goes on taking lines from it during play; declared
    // before replay_, it is also destroyed after it.
    replayFile_ = std::make_unique<std::ifstream>(path);
    if (!*replayFile_) {
        error = "cannot read " + path;
        return false;
    }
    // Reading the header moves the stream to the first entry, where the reader starts. On failure
    // replay_ stays null, so Replaying() remains false.
    auto header = sim::ReadReplayHeader(*replayFile_, error);
    if (!header) return false;
    replayDt_ = header->dt;
    harness_.SetAutopilot(false);  // its inputs are in the recording
    replay_ = std::make_unique<sim::ReplayReader>(*replayFile_);
    return true;
}

void WindowPlay::Screen(int& w, int& h) {
    if (replay_) {
        // Until a recorded size has been fed w_ is 0, and the caller's real size stands.
        if (w_ > 0) w = w_, h = h_;
        return;
    }
    // The size starts as 0 by 0, so a first call with 1280 by 720 writes a line; later calls write
    // one only after a resize.
    if (recorder_.IsOpen() && (w != w_ || h != h_)) recorder_.Line(frame_, "screen", Json::array({w, h}));
    w_ = w;
    h_ = h;
}

bool WindowPlay::Event(const SDL_Event& e) {
    // The window's close event has to pass here because EventToJson leaves it out of recordings.
    if (replay_)
        return e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE);
    if (recorder_.IsOpen())
        if (auto j = EventToJson(e)) recorder_.Line(frame_, "sdl", *j);
    return true;
}

float WindowPlay::BeforeTick(float dt, const std::function<void(const SDL_Event&)>& deliver) {
    if (replay_) {
        std::vector<Json> due;
        std::string error;
        if (!replay_->Take(frame_, due, error)) {
            std::cerr << "autohaul: replay stopped: " << error << "\n";
            failed_ = finished_ = true;
        }
        for (const Json& entry : due) {
            // A frame time holds until an entry brings another: after 0.02, frames without one run
            // at 0.02 as well.
            if (entry.contains("dt")) replayDt_ = entry["dt"].get<float>();
            if (entry.contains("screen") && entry["screen"].is_array() && entry["screen"].size() == 2) {
                w_ = entry["screen"][0].get<int>();
                h_ = entry["screen"][1].get<int>();
            }
            if (entry.contains("sdl"))
                if (auto e = JsonToEvent(entry["sdl"])) deliver(*e);
            // Within one entry, the size and the input event are applied before the command.
            if (entry.contains("do")) {
                Json reply = harness_.Execute(entry["do"]);
                if (!reply.value("ok", false)) {
                    std::cerr << "autohaul: replay stopped at frame " << frame_ << ": " << entry["do"].dump()
                              << " -> " << reply.value("error", std::string()) << "\n";
                    // After a failed command the state no longer matches the recording. Finished()
                    // turns true to stop the caller, and failed_ makes Finish() return false even
                    // if the hashes agree.
                    failed_ = finished_ = true;
                }
            }
        }
        // Frames count from 0 and a recording is ended with the number that ran: after 600 frames
        // the last was 599, so the replay stops when frame_ reaches 600.
        if (replay_->Ended() && frame_ >= replay_->EndFrame()) {
            finished_ = true;
            return replayDt_;  // the recording ended before this frame: it does not run
        }
        // The real frame time is dropped, since the same inputs over different steps could lead to
        // another end state.
        dt = replayDt_;
    } else if (recorder_.IsOpen()) {
        recorder_.Frame(frame_, dt);
    }
    // Replay() switches the autopilot off, so recorded inputs are not doubled. When on, it acts
    // after the frame's time is recorded and before the number moves on.
    if (harness_.AutopilotOn()) harness_.GetAutopilot().Step(dt);
    ++frame_;
    harness_.FrameTicked();
    return dt;
}

bool WindowPlay::Finish() {
    uint64_t hash = sim::StateHash(engine_);
    if (replay_) {
        auto recorded = replay_->RecordedHash();
        // A recording that holds no hash passes as long as nothing failed on the way.
        bool same = !failed_ && (!recorded || *recorded == hash);
        std::cout << "replayed " << frame_ << " frames; end state hash " << sim::HashText(hash);
        if (recorded)
            std::cout << (*recorded == hash ? " (as recorded)"
                                            : " (recorded " + sim::HashText(*recorded) + ": DIFFERENT)");
        std::cout << std::endl;
        return same;
    }
    if (recorder_.IsOpen()) {
        // The frame count and hash written here are what a later replay stops at and compares
        // with.
        if (!recorder_.End(frame_, hash)) {
            std::cerr << "autohaul: the recording could not be finished\n";
            return false;
        }
        std::cout << "recorded " << frame_ << " frames; end state hash " << sim::HashText(hash) << std::endl;
    }
    return true;
}

}  // namespace ah
