/*
 * Runs the harness's commands and steps the game. A text line is checked for depth, parsed and
 * passed to Execute, which finds the handler by its "cmd" name, calls it and turns whatever it
 * throws into an error reply. Frames go through Frame, which also feeds the recorder and the
 * autopilot. The frame count it keeps is what ties recorded commands to their place in the run.
 */
#include "platform/sim/Harness.h"

#include "platform/engine/Engine.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Scene.h"
#include "platform/sim/Autopilot.h"
#include "platform/sim/CommandArgs.h"
#include "platform/sim/Replay.h"
#include "platform/sim/ReplyValues.h"

namespace ah {

using sim::CommandError;

namespace {
constexpr int kMaxCommandDepth = 64;
}

Harness::Harness(Engine& engine) : Harness(engine, Options{}) {}
Harness::Harness(Engine& engine, Options options) : engine_(engine), options_(options) {}
Harness::~Harness() = default;

sim::Autopilot& Harness::GetAutopilot() {
    if (!autopilot_) autopilot_ = std::make_unique<sim::Autopilot>(*this);
    return *autopilot_;
}

void Harness::SetRecorder(sim::Recorder* recorder) {
    // The recorder is borrowed, so it must stay alive until it is replaced or cleared with null.
    recorder_ = recorder;
    frames_ = 0;
}

void Harness::Frame(float dt) {
    // The order matters. The recorder sees the number before it goes up: after three frames, a
    // command and the frame that follows it are both recorded as 3. The autopilot steps before the
    // tick so that its input counts in this same frame.
    if (recorder_) recorder_->Frame(frames_, dt);
    if (autopilotOn_) GetAutopilot().Step(dt);
    engine_.Tick(dt);
    ++frames_;
}

const std::unordered_map<std::string, Harness::Handler>& Harness::Handlers() {
    static const std::unordered_map<std::string, Handler> table = {
        {"load", &Harness::Load},
        {"frames", &Harness::Frames},
        {"run", &Harness::Run},
        {"time", &Harness::TimeInfo},
        {"log", &Harness::LogLines},
        {"validate", &Harness::Validate},
        {"get", &Harness::Get},
        {"set", &Harness::Set},
        {"call", &Harness::Call},
        {"object", &Harness::ObjectInfo},
        {"find", &Harness::Find},
        {"teleport", &Harness::Teleport},
        {"prefs", &Harness::Prefs},
        {"pref", &Harness::Pref},
        {"links", &Harness::Links},
        {"quit_requested", &Harness::QuitRequested},
        {"ads", &Harness::Ads},
        {"ads_config", &Harness::AdsConfig},
        {"audio", &Harness::Audio},
        {"input", &Harness::Input},
        {"autopilot", &Harness::Autopilot},
        {"app", &Harness::App},
        {"click", &Harness::Click},
        {"pointer", &Harness::Pointer},
        {"toggle", &Harness::Toggle},
    };
    return table;
}

bool Harness::IsSkippable(const std::string& line) {
    size_t first = line.find_first_not_of(" \t\r\n");
    // A line holding a lone "/" does not match the two characters, so it is taken as a command.
    return first == std::string::npos || line.compare(first, 2, "//") == 0;
}

std::string Harness::ExecuteLine(const std::string& line) {
    // Commands are shallow; a deeply nested line would overflow the stack of every copy and walk.
    JsonText::Problem problem;
    if (JsonText::FindProblem(line, kMaxCommandDepth, problem))
        return sim::ReplyLine({{"ok", false}, {"error", "bad command: " + JsonText::Describe(problem)}});
    Json command;
    try {
        command = Json::parse(line);
    } catch (const std::exception& e) {
        return sim::ReplyLine({{"ok", false}, {"error", std::string("malformed JSON: ") + e.what()}});
    }
    return sim::ReplyLine(Execute(command));
}

Json Harness::Execute(const Json& command) {
    std::string error;
    try {
        if (!command.is_object()) throw CommandError("a command is a JSON object");
        std::string name = sim::NeedString(command, "cmd");
        auto it = Handlers().find(name);
        if (it == Handlers().end()) throw CommandError("unknown command \"" + name + "\"");
        Json reply = (this->*(it->second))(command);
        reply["ok"] = true;
        // Reached only when the handler returned, so a command that failed is not recorded.
        if (recorder_ && sim::IsRecorded(command)) recorder_->Command(frames_, command);
        return reply;
    } catch (const CommandError& e) {
        error = e.what();
    } catch (const MissingReference& e) {
        error = std::string("missing reference: ") + e.what();
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        // Takes whatever is not a std::exception, so that nothing a handler throws gets out of
        // Execute.
        error = "unexpected failure";
    }
    return {{"ok", false}, {"error", error}};
}

Scene& Harness::RunningScene() const {
    Scene* s = engine_.ActiveScene();
    // Execute turns this into an error reply, so handlers can use the returned reference without a
    // null check.
    if (!s) throw CommandError("no scene is loaded");
    return *s;
}

void Harness::RunFrames(long n, float dt) {
    for (long i = 0; i < n; ++i) Frame(dt);
}

}  // namespace ah
