/*
 * Writes a play session as JSON lines and plays one back on a harness. Recorder puts out the
 * header, frame-time changes, commands and end line as they come. On the way back ReadReplayHeader
 * must consume the first line of the stream before ReplayReader walks the rest, holding one entry
 * read ahead. Replay alternates between carrying out the entries due and running one frame. It
 * returns its own end hash beside the recorded one; comparing the two is left to the caller.
 */
#include "platform/sim/Replay.h"

#include <cstdio>
#include <cstring>
#include <istream>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Store.h"
#include "platform/physics/RigidBody.h"
#include "platform/sim/Harness.h"

namespace ah::sim {

namespace {

// Written into the header and matched exactly on reading, so recordings made under another number
// are refused.
constexpr int kFormat = 1;

// The state carries over from call to call, so the order in which data is fed in is part of the
// result.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    // Hashes the bit patterns, so 0.0 and -0.0 count as different.
    void Floats(const float* f, size_t n) { Bytes(f, n * sizeof(float)); }
    // The closing zero byte is hashed too: without it "ab" then "c" would hash like "a" then "bc".
    void Text(const std::string& s) { Bytes(s.c_str(), s.size() + 1); }
};

}  // namespace

// Bodies on inactive objects are left out. With no active scene and no store the result is the
// start value of the hash.
uint64_t StateHash(Engine& engine) {
    Fnv f;
    if (Scene* s = engine.ActiveScene()) {
        f.Text(s->Name());
        s->ForEachInHierarchy([&](SceneObject& o) {
            if (!o.ActiveInHierarchy()) return;
            for (RigidBody* rb : o.GetComponents<RigidBody>()) {
                f.Text(o.Path());
                Vec3 p = rb->Position(), v = rb->Velocity(), w = rb->AngularVelocity();
                Quat q = rb->Rotation();
                // Gathering the 13 floats in a plain array keeps the hash independent of how Vec3
                // and Quat are laid out.
                const float values[13] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z, w.x, w.y, w.z};
                f.Floats(values, 13);
            }
        });
    }
    if (engine.HasStore())
        for (auto& [key, value] : engine.GetStore().All()) {
            f.Text(key);
            f.Bytes(&value, sizeof value);
        }
    return f.h;
}

std::string HashText(uint64_t hash) {
    // 16 digits and the closing zero. Small values are padded, so 255 gives 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

bool IsRecorded(const Json& command) {
    static const char* const changing[] = {"load",  "set",     "call",   "teleport", "input",
                                           "click", "pointer", "toggle", "app",      "ads_config"};
    const std::string name = command.value("cmd", std::string());
    for (const char* c : changing)
        if (name == c) return true;
    // "pref" without a "value" only reads a setting, so it is not recorded.
    return name == "pref" && command.contains("value");
}

bool Recorder::Open(const std::string& path, std::string& error) {
    out_.open(path, std::ios::trunc);
    if (!out_) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Copies the settings as they are now, so a setting changed before this call becomes part of the
// replay's starting point. It also sets the frame time that Frame compares with.
void Recorder::Begin(Engine& engine, uint64_t seed, float dt) {
    Json store = Json::object();
    if (engine.HasStore())
        for (auto& [key, value] : engine.GetStore().All()) store[key] = value;
    // The seed as text: JSON numbers lose 64-bit integers in some readers.
    out_ << Json{{"replay", kFormat}, {"seed", std::to_string(seed)}, {"dt", dt}, {"store", store}}.dump()
         << '\n';
    dt_ = dt;
}

// Writes only changes: after a header with 1/60, frames at 1/60 add no line, the first one at 1/30
// adds one, and going back adds another.
void Recorder::Frame(long frame, float dt) {
    // Compared exactly, because a tolerance would drop a small change and the replay would then
    // run on a different frame time.
    if (dt == dt_) return;
    dt_ = dt;
    out_ << Json{{"f", frame}, {"dt", dt}}.dump() << '\n';
}

void Recorder::Command(long frame, const Json& command) {
    out_ << Json{{"f", frame}, {"do", command}}.dump() << '\n';
}

void Recorder::Line(long frame, const char* key, const Json& value) {
    out_ << Json{{"f", frame}, {key, value}}.dump() << '\n';
}

bool Recorder::End(long frames, uint64_t hash) {
    out_ << Json{{"f", frames}, {"end", HashText(hash)}}.dump() << '\n';
    // Pushes buffered text out before the stream state is read, so that a write failing only now,
    // as on a full disk, still gives false.
    out_.flush();
    bool ok = static_cast<bool>(out_);
    out_.close();
    return ok;
}

// Leaves the stream just after the header line, where ReplayReader expects it. Parse errors,
// missing fields and wrong types throw inside the try and come back as `error`.
std::optional<ReplayHeader> ReadReplayHeader(std::istream& in, std::string& error) {
    std::string line;
    if (!std::getline(in, line)) {
        error = "the recording is empty";
        return std::nullopt;
    }
    try {
        Json h = Json::parse(line);
        // The default 0 differs from kFormat, so an object without "replay" is refused too.
        if (!h.is_object() || h.value("replay", 0) != kFormat) {
            error = "not a recording of this game (format " + std::to_string(kFormat) + ")";
            return std::nullopt;
        }
        ReplayHeader out;
        out.seed = std::stoull(h.at("seed").get<std::string>());
        out.dt = h.at("dt").get<float>();
        // Both ends are allowed. The throw is caught below and becomes the error text.
        if (!(out.dt >= 1e-6f && out.dt <= 1.f)) throw std::invalid_argument("frame time out of range");
        out.store = h.value("store", Json::object());
        for (auto& [key, value] : out.store.items())
            if (!value.is_number_integer())
                throw std::invalid_argument("setting " + key + " is not a whole number");
        return out;
    } catch (const std::exception& e) {
        error = std::string("bad recording header: ") + e.what();
        return std::nullopt;
    }
}

// Fills next_ unless an entry is already waiting or the end was reached. True means that nothing
// was damaged, not that an entry was read: callers must look at hasNext_.
bool ReplayReader::ReadNext(std::string& error) {
    std::string line;
    while (!hasNext_ && !ended_ && std::getline(in_, line)) {
        ++line_;
        if (line.empty()) continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(line_) + ": " + why;
            return false;
        };
        Json e = Json::parse(line, nullptr, false);
        if (e.is_discarded()) return fail("malformed JSON");
        if (!e.is_object() || !e.contains("f") || !e["f"].is_number_integer())
            return fail("no frame number \"f\"");
        long f = e["f"].get<long>();
        // Equal numbers are fine, since several commands can fall on one frame. Going back is an
        // error, because Take could no longer deliver the entry on time.
        if (f < lastFrame_)
            return fail("frame " + std::to_string(f) + " lies before frame " + std::to_string(lastFrame_));
        lastFrame_ = f;
        if (e.contains("end")) {
            try {
                hash_ = std::stoull(e["end"].get<std::string>(), nullptr, 16);
            } catch (const std::exception&) {
                return fail("bad end hash");
            }
            // Stops the loop for good, so text after the end line is not read. ended_ is set only
            // with no entry waiting, so once it is true Take has handed out all of them.
            ended_ = true;
            endFrame_ = f;
            return true;
        }
        if (e.contains("dt") &&
            (!e["dt"].is_number() || !(e["dt"].get<float>() >= 1e-6f && e["dt"].get<float>() <= 1.f)))
            return fail("bad frame time");
        // Commands that only read are refused, by the same test that decides what belongs in a
        // recording.
        if (e.contains("do") && !IsRecorded(e["do"]))
            return fail("not a recorded command: " + e["do"].dump());
        next_ = std::move(e);
        hasNext_ = true;
    }
    // endFrame_ stays -1 and hash_ stays empty here, which tells a recording without an end line
    // from a complete one.
    if (!hasNext_ && !ended_ && in_.eof()) ended_ = true;  // cut short: play what is there
    return true;
}

// Moves out entries until one lies after `frame`; that one stays in next_ for a later call.
bool ReplayReader::Take(long frame, std::vector<Json>& out, std::string& error) {
    for (;;) {
        if (!ReadNext(error)) return false;
        if (!hasNext_ || next_["f"].get<long>() > frame) return true;
        out.push_back(std::move(next_));
        hasNext_ = false;
    }
}

// `ok` turns true only on the last lines, so an early return leaves it false with the reason in
// `error`. True means played to the end, not that the hashes agree.
ReplayResult Replay(std::istream& in, Harness& harness) {
    ReplayResult r;
    ReplayReader reader(in);
    float dt = harness.FrameTime();
    std::vector<Json> due;
    for (;;) {
        due.clear();
        // r.frames is the number of frames run so far, so entries with "f" 0 take effect before
        // the first frame.
        if (!reader.Take(r.frames, due, r.error)) return r;
        for (const Json& e : due) {
            if (e.contains("dt")) {
                // Holds for the coming frame and those after it, until another such line.
                dt = e["dt"].get<float>();
            } else if (e.contains("do")) {
                Json reply = harness.Execute(e["do"]);
                if (!reply.value("ok", false)) {
                    r.error = "frame " + std::to_string(r.frames) + ": " + e["do"].dump() + " -> " +
                              reply.value("error", std::string());
                    return r;
                }
            } else {
                r.error = "frame " + std::to_string(r.frames) + ": " + e.dump() +
                          " is not for the harness (a recording of the windowed game plays back in autohaul)";
                return r;
            }
        }
        // Tested after the due entries ran, so commands given after the last frame still count.
        // With an end line at 3, frames 0, 1 and 2 run, then the entries at 3, then the loop ends.
        // Without an end line it stops once the last entry has been carried out.
        if (reader.Ended() && (reader.EndFrame() < 0 || r.frames >= reader.EndFrame())) break;
        harness.Frame(dt);
        ++r.frames;
    }
    r.recorded = reader.RecordedHash();
    r.hash = StateHash(harness.GetEngine());
    r.ok = true;
    return r;
}

}  // namespace ah::sim
