/*
 * Plays a script from one open stream between drawn frames; the read position and two wait
 * counters carry over from call to call. Waits and marks are answered here, other lines go to the
 * harness.
 */
#include "platform/sim/WindowScript.h"

#include <mutex>
#include <ostream>

#include "platform/engine/Reflection.h"
#include "platform/sim/Harness.h"
#include "platform/sim/MemoryFigures.h"

namespace ah {

WindowScript::WindowScript(const std::string& path, Harness& harness, std::ostream& out)
    : in_(path), harness_(harness), out_(out), ok_(static_cast<bool>(in_)) {
    done_ = !ok_;
}

void WindowScript::BeforeFrame(float frameDt) {
    if (done_) return;
    // With n = 2 the call that reads the command already counts down to 1, the next to 0, and the
    // one after reads on, so exactly two frames pass.
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    if (waitSeconds_ > 0) {
        waitSeconds_ -= frameDt;
        return;
    }
    std::string line;
    while (std::getline(in_, line)) {
        if (Harness::IsSkippable(line)) continue;
        // Parsing without exceptions turns a bad line into a non-object, so cmd stays empty and
        // the harness gets it.
        Json c = Json::parse(line, nullptr, false);
        const std::string cmd =
            c.is_object() && c.contains("cmd") && c["cmd"].is_string() ? c["cmd"].get<std::string>() : "";
        Json reply;
        if (cmd == "frames" && c.contains("n") && c["n"].is_number_integer() && c["n"].get<long>() >= 0) {
            waitFrames_ = c["n"].get<long>();
            reply = {{"ok", true}, {"waiting_frames", waitFrames_}};
        } else if (cmd == "run" && c.contains("seconds") && c["seconds"].is_number() &&
                   c["seconds"].get<double>() >= 0) {
            waitSeconds_ = c["seconds"].get<double>();
            reply = {{"ok", true}, {"waiting_seconds", waitSeconds_}};
        } else if (cmd == "mark") {
            const bool named = c.contains("name") && c["name"].is_string();
            reply = {
                {"ok", true}, {"mark", named ? c["name"].get<std::string>() : ""}, {"rss_kb", ResidentKb()}};
            AddHeapFigures(reply);
            AddMappingFigures(reply);
            {
                // The inner block releases the cache lock before the trim and the figures callback
                // run.
                std::lock_guard<std::mutex> lock(Assets::CacheMutex());
                reply["assets_cached"] = Assets::Cache().size();
            }
            if (c.contains("trim") && c["trim"] == true) reply["rss_trimmed_kb"] = ResidentAfterTrimKb();
            if (figures_) figures_(reply);
        } else {
            reply = harness_.Execute(c);  // answers bad lines itself
        }
        out_ << reply.dump() << std::endl;
        if (waitFrames_ > 0 || waitSeconds_ > 0) {
            BeforeFrame(frameDt);  // this frame is the first of the wait
            return;
        }
    }
    // Reached only with no wait pending, so a wait on the last line runs out before Done() turns
    // true.
    done_ = true;
}

}  // namespace ah
