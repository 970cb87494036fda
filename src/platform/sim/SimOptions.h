// Command line of autohaul-sim (`autohaul-sim --help` lists it).
#pragma once

#include <cstdint>
#include <string>

#include "platform/sim/CommandLine.h"

namespace ah::sim {

struct SimOptions {
    std::string assetsDir;     // empty: look for the repo's assets/ folder (FindAssetsDir)
    std::string dataDir;       // empty: the user's data directory
    bool memoryStore = false;  // settings live for this run only
    uint64_t seed = 0;         // runs are reproducible by default
    float dt = 1.f / 60;       // frame time of "frames" and "run"
    std::string script;        // empty: read stdin
    bool playAll = false;      // the autopilot plays every level on a fresh store, no script
    int playOnly = 0;          // with playAll: only the first N levels of each mode (0: all)
    std::string record;        // write every input with its frame to this file
    std::string replay;        // play a recorded file back and print the end state's hash
};

/// Parse argv into `out`; the result says whether to run or exit (help, version, bad command line).
CommandLineResult ParseSimOptions(int argc, const char* const* argv, SimOptions& out);

/// The assets folder: the first "assets" directory holding scenes/ found walking up from the
/// executable's folder, then from the current directory; "assets" when there is none.
std::string FindAssetsDir(const std::string& executablePath, const std::string& currentDir);
/// The assets folder when --assets is not given: the source tree's, as compiled in, wherever the
/// build folder is; FindAssetsDir when that folder is gone (a build moved to another machine).
std::string DefaultAssetsDir(const std::string& executablePath, const std::string& currentDir);

}  // namespace ah::sim
