// Harness commands on the running scene and time: load, frames, run, time, log, validate.
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneValidation.h"
#include "platform/engine/Time.h"
#include "platform/sim/CommandArgs.h"
#include "platform/sim/Harness.h"
#include "platform/sim/ReplyValues.h"

namespace ah {

using namespace sim;

namespace {

/// The error lines logged since `from`, joined: the reason a load or a call failed.
std::string ErrorsSince(int from) {
    // Other levels are skipped, and the result is empty when no error was logged.
    std::string out;
    for (const LogLine& l : Log::Since(from))
        if (l.level == LogLevel::Error) out += (out.empty() ? "" : "; ") + l.text;
    return out;
}

Json FramePosition(Engine& e) {
    return {{"frame", Time::frameCount()}, {"scene", e.Scenes().ActiveSceneName()}};
}
}  // namespace

Json Harness::Load(const Json& c) {
    std::string name = NeedString(c, "scene");
    // Taken before the load, so that the message quotes only errors logged from here on and not
    // older ones.
    int from = Log::NextIndex();
    if (!engine_.Scenes().LoadSceneNow(name)) {
        std::string why = ErrorsSince(from);
        throw CommandError("scene \"" + name + "\" could not be loaded" + (why.empty() ? "" : ": " + why));
    }
    return {{"scene", engine_.Scenes().ActiveSceneName()}};
}

Json Harness::Frames(const Json& c) {
    long n = NeedInt(c, "n", 0, options_.maxFrames);
    // A given "dt" holds for this command only; options_.dt keeps its value for the next one.
    float dt = c.contains("dt") ? CheckFrameTime(NeedNumber(c, "dt"), "\"dt\"") : options_.dt;
    RunFrames(n, dt);
    return FramePosition(engine_);
}

// Turns a time span into a whole number of frames, rounded up, so the frames cover at least the
// seconds asked for, apart from the small tolerance below.
Json Harness::Run(const Json& c) {
    double seconds = NeedNumber(c, "seconds");
    if (seconds < 0) throw CommandError("\"seconds\" must not be negative");
    float dt = c.contains("dt") ? CheckFrameTime(NeedNumber(c, "dt"), "\"dt\"") : options_.dt;
    // The frame loop caps one frame at maximumDeltaTime of unscaled time.
    double step = std::min(dt, Time::maximumDeltaTime);
    // The tolerance absorbs float rounding. A step of 0.02 is stored as about 0.0199999996, so 0.1
    // seconds gives 5.0000001, which would round up to 6 frames; less 0.000001 it gives 5.
    double frames = std::ceil(seconds / step - 1e-6);
    // Compared as double, before the cast to long, so a huge number of seconds is refused here and
    // does not overflow.
    if (frames > static_cast<double>(options_.maxFrames))
        throw CommandError("\"seconds\" asks for more than " + std::to_string(options_.maxFrames) +
                           " frames");
    // Passes dt and not the capped step, since the frame loop applies the cap itself. Zero seconds
    // runs no frames.
    RunFrames(static_cast<long>(std::max(frames, 0.0)), dt);
    return FramePosition(engine_);
}

Json Harness::TimeInfo(const Json&) {
    return Tidy({{"timeScale", Time::timeScale()},
                 {"time", Time::time()},
                 {"unscaledTime", Time::unscaledTime()},
                 {"frameCount", Time::frameCount()}});
}

Json Harness::LogLines(const Json& c) {
    long since = OptInt(c, "since", 0, 1L << 40).value_or(0);
    int next = 0;
    Json lines = Json::array();
    // "since" may be as large as 2^40, so it is capped at 2^30 before it is narrowed to int.
    // Without the cap 2^32 would wrap to 0 and ask for the log from its start.
    for (const LogLine& l : Log::Since(static_cast<int>(std::min<long>(since, 1L << 30)), &next))
        lines.push_back({{"i", l.index}, {"level", Log::LevelName(l.level)}, {"text", l.text}});
    return {{"lines", std::move(lines)}, {"next", next}};
}

Json Harness::Validate(const Json&) {
    Json problems = Json::array();
    // The ah:: is needed: inside this method a plain Validate would find the member itself.
    for (auto& p : ah::Validate(RunningScene())) problems.push_back(p);
    return {{"problems", std::move(problems)}};
}

}  // namespace ah
