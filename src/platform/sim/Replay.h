// Recording and replaying play. A recording is JSON lines: a header (format, seed, frame time,
// the stored settings at the start), then every command that changed the game, each with the
// number of frames run before it ("f"), a line whenever the frame time changes, and an end line
// with the frame count and the end state's hash. The same seed, settings and commands at the
// same frames give the same game bit for bit, so a replay ends on the same hash.
#pragma once

#include <cstdint>
#include <fstream>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Reflection.h"

namespace ah {
class Engine;
class Harness;
}  // namespace ah

namespace ah::sim {

/// FNV-1a over every rigid body (path, position, rotation, velocities, bit for bit, hierarchy
/// order) and every stored setting (key order).
uint64_t StateHash(Engine& engine);
std::string HashText(uint64_t hash);  // 16 hex digits

/// Whether a harness command changes the game (and so belongs in a recording).
bool IsRecorded(const Json& command);

class Recorder {
  public:
    /// Start writing to `path`; false and `error` set when the file cannot be written.
    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const { return out_.is_open(); }
    /// The header: call before the first command, with the process freshly started.
    void Begin(Engine& engine, uint64_t seed, float dt);
    /// Before frame number `frame` runs with `dt`.
    void Frame(long frame, float dt);
    void Command(long frame, const Json& command);
    /// Any other entry (the windowed game's device events, its screen size): {"f", key: value}.
    void Line(long frame, const char* key, const Json& value);
    /// The end line; false when the file could not be written completely.
    bool End(long frames, uint64_t hash);

  private:
    std::ofstream out_;
    float dt_ = -1;
};

struct ReplayResult {
    bool ok = false;
    std::string error;                 // why it could not be replayed
    long frames = 0;                   // frames run
    uint64_t hash = 0;                 // the end state's
    std::optional<uint64_t> recorded;  // the hash the recording ended on
};

/// The header of a recording: seed, frame time and the stored settings it started from.
struct ReplayHeader {
    uint64_t seed = 0;
    float dt = 1.f / 60;
    Json store = Json::object();
};

/// Read the header line; nullopt and `error` set when it is not a recording.
std::optional<ReplayHeader> ReadReplayHeader(std::istream& in, std::string& error);

/// Reads the entries of a recording one by one, after its header, in frame order.
class ReplayReader {
  public:
    explicit ReplayReader(std::istream& in) : in_(in) {}
    /// The entries due before frame `frame` runs (appended to `out`); false and `error` set on a
    /// damaged line. `Ended` tells when the end line was reached.
    bool Take(long frame, std::vector<Json>& out, std::string& error);
    bool Ended() const { return ended_; }
    long EndFrame() const { return endFrame_; }
    std::optional<uint64_t> RecordedHash() const { return hash_; }

  private:
    bool ReadNext(std::string& error);
    std::istream& in_;
    Json next_;  // read ahead, not due yet
    bool hasNext_ = false, ended_ = false;
    long endFrame_ = -1, lastFrame_ = 0, line_ = 1;
    std::optional<uint64_t> hash_;
};

/// Play the rest of a recording (after its header) on `harness`, whose engine and store were set
/// up from the header. Commands run at their frames; a command that fails stops the replay.
ReplayResult Replay(std::istream& in, Harness& harness);

}  // namespace ah::sim
