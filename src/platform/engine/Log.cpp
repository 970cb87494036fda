#include "platform/engine/Log.h"

#include <cstdio>
#include <deque>

namespace ah {
namespace {
struct LogState {
    std::deque<LogLine> lines;
    int next = 0;
    bool echo = true;
};
LogState& State() {
    static LogState s;
    return s;
}
constexpr size_t kKeep = 20000;  // lines kept in memory; older ones are dropped
}  // namespace

void Log::Write(LogLevel level, std::string text) {
    auto& s = State();
    if (s.echo) std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
    s.lines.push_back(LogLine{s.next++, level, std::move(text)});
    if (s.lines.size() > kKeep) s.lines.pop_front();
}

std::vector<LogLine> Log::Since(int since, int* next) {
    auto& s = State();
    std::vector<LogLine> out;
    for (const auto& l : s.lines)
        if (l.index >= since) out.push_back(l);
    if (next) *next = s.next;
    return out;
}

bool Log::Contains(const std::string& fragment) {
    return Count(fragment) > 0;
}

int Log::Count(const std::string& fragment) {
    int n = 0;
    for (const auto& l : State().lines)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

int Log::NextIndex() {
    return State().next;
}
void Log::Clear() {
    State().lines.clear();
}
void Log::SetEcho(bool echo) {
    State().echo = echo;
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
