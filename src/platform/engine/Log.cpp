#include "platform/engine/Log.h"

#include <cstdio>
#include <vector>

namespace ah {
namespace {
// The kept lines are a ring of slots. A new line is copied into the next free or the oldest slot,
// whose text keeps its buffer, so once the ring has been made (SetKeep) or has filled, a long game
// allocates nothing more for its log, and no line written during a level stays behind among that
// level's memory.
struct LogState {
    std::vector<LogLine> ring;
    size_t keep = 20000;  // lines kept in memory; older ones are dropped
    size_t oldest = 0;    // the ring's first kept line
    size_t count = 0;     // lines kept
    int next = 0;
    bool echo = true;
    LogLevel echoLevel = Log::DefaultEchoLevel();

    template <class F>
    void ForEach(F&& f) const {
        for (size_t i = 0; i < count; ++i) f(ring[(oldest + i) % ring.size()]);
    }
};
LogState& State() {
    static LogState s;
    return s;
}
constexpr size_t kSlotChars = 160;  // room made in each slot by SetKeep: most lines fit
}  // namespace

void Log::Write(LogLevel level, std::string text) {
    auto& s = State();
    if (s.echo && level >= s.echoLevel) std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
    const int index = s.next++;
    if (s.keep == 0) return;
    if (s.count == s.ring.size() && s.ring.size() < s.keep) {  // still growing (no SetKeep)
        s.ring.push_back(LogLine{index, level, std::move(text)});
        ++s.count;
        return;
    }
    LogLine* slot = nullptr;
    if (s.count < s.ring.size()) {
        slot = &s.ring[(s.oldest + s.count++) % s.ring.size()];
    } else {
        slot = &s.ring[s.oldest];
        s.oldest = (s.oldest + 1) % s.ring.size();
    }
    slot->index = index;
    slot->level = level;
    slot->text.assign(text);  // into the slot's own buffer
}

std::vector<LogLine> Log::Since(int since, int* next) {
    auto& s = State();
    std::vector<LogLine> out;
    s.ForEach([&](const LogLine& l) {
        if (l.index >= since) out.push_back(l);
    });
    if (next) *next = s.next;
    return out;
}

bool Log::Contains(const std::string& fragment) {
    return Count(fragment) > 0;
}

int Log::Count(const std::string& fragment) {
    int n = 0;
    State().ForEach([&](const LogLine& l) {
        if (l.text.find(fragment) != std::string::npos) ++n;
    });
    return n;
}

int Log::NextIndex() {
    return State().next;
}
void Log::Clear() {
    auto& s = State();
    s.oldest = 0;
    s.count = 0;
}
void Log::SetKeep(size_t lines) {
    auto& s = State();
    std::vector<LogLine> ring(lines);
    for (LogLine& slot : ring) slot.text.reserve(kSlotChars);
    size_t skip = s.count > lines ? s.count - lines : 0, i = 0, at = 0;
    s.ForEach([&](const LogLine& l) {
        if (i++ < skip) return;
        ring[at].index = l.index;
        ring[at].level = l.level;
        ring[at++].text.assign(l.text);
    });
    s.ring = std::move(ring);
    s.oldest = 0;
    s.count = at;
    s.keep = lines;
}
void Log::SetEcho(bool echo) {
    State().echo = echo;
}
void Log::SetEchoLevel(LogLevel least) {
    State().echoLevel = least;
}

LogLevel Log::DefaultEchoLevel() {
#ifdef NDEBUG
    return LogLevel::Warning;
#else
    return LogLevel::Info;
#endif
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

}  // namespace ah
