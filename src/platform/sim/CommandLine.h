// What the command-line parsers of autohaul and autohaul-sim share: the version, and turning a
// CLI11 parse into "run" or "exit with this code".
#pragma once

#include <string>

namespace CLI {
class App;
}

namespace ah::sim {

/// The game's version, as --version prints it.
extern const char* const kVersion;

struct CommandLineResult {
    int exitCode = -1;  // < 0: go on and run
    std::string out;    // for stdout: the help or the version
    std::string err;    // for stderr: the fault and the usage
    bool Run() const { return exitCode < 0; }
};

/// Adds --version to `app` and parses argv. --help and --version finish with code 0; a bad command
/// line (unknown option, missing or bad value) finishes with code 2 and the usage.
CommandLineResult ParseCommandLine(CLI::App& app, int argc, const char* const* argv);

}  // namespace ah::sim
