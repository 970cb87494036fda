// Command line of the windowed game, autohaul (`autohaul --help` lists it). Parsed here, apart
// from the window code, so the headless tests can check it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/sim/CommandLine.h"

namespace ah::sim {

struct GameOptions {
    std::string assetsDir;   // empty: look for the repo's assets/ folder (FindAssetsDir)
    std::string dataDir;     // empty: the user's data directory
    std::string screenshot;  // with frames: save the last frame there
    std::string scene = "MainMenu";
    std::string script;  // harness commands (autohaul-sim's) run before the first drawn frame
    uint64_t seed = 0;   // 0: a new seed every run
    int width = 1280, height = 720;
    long frames = -1;      // < 0: run until the window closes
    bool overlay = false;  // the developer overlay from the start
    bool fullscreen = false;
    float adSeconds = 5;     // how long the stand-in's full-screen ads stay up
    bool autopilot = false;  // the autopilot plays (the menu's attract loop)
    std::string record;      // write every input event with its frame to this file
    std::string replay;      // play a recording back instead of the real input
};

/// Parse argv into `out`; the result says whether to run or exit (help, version, bad command line).
CommandLineResult ParseGameOptions(int argc, const char* const* argv, GameOptions& out);

}  // namespace ah::sim
