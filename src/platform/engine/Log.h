// The debug log: every line is kept in memory (the harness and tests read it) and the lines at or
// above the echo level are written to stderr: warnings and errors in release builds, every line
// in debug builds or with a program's --verbose. Lines are never shown to the player.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ah {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    int index = 0;  // position since process start
    LogLevel level = LogLevel::Info;
    std::string text;
};

class Log {
  public:
    static void Info(std::string text) { Write(LogLevel::Info, std::move(text)); }
    static void Warning(std::string text) { Write(LogLevel::Warning, std::move(text)); }
    static void Error(std::string text) { Write(LogLevel::Error, std::move(text)); }
    static void Write(LogLevel level, std::string text);

    /// Lines with index >= since; `next` receives the index of the next line to be written.
    static std::vector<LogLine> Since(int since, int* next = nullptr);
    /// True when some line kept in memory contains `fragment` (test helper).
    static bool Contains(const std::string& fragment);
    static int Count(const std::string& fragment);
    static int NextIndex();
    /// Drop the kept lines (indices keep counting).
    static void Clear();
    /// How many of the latest lines stay in memory (20,000 unless set; 0 keeps none); the oldest go
    /// first. The room for them is made at once, so a long game's log then allocates nothing.
    static void SetKeep(size_t lines);
    /// Echo to stderr (on by default; the harness and tests may turn it off).
    static void SetEcho(bool echo);
    /// The least level echoed to stderr (the kept lines are not affected).
    static void SetEchoLevel(LogLevel least);
    /// What a build echoes by default: Warning with NDEBUG, else Info.
    static LogLevel DefaultEchoLevel();
    static const char* LevelName(LogLevel level);
};

}  // namespace ah
