/*
 * Reads the command line into SimOptions and locates the assets folder. ParseSimOptions binds
 * options to the fields and declares which ones exclude or need each other, then hands over to
 * ParseCommandLine. Finding the folder is a separate step: an assetsDir left empty is for the
 * caller to fill.
 */
#include "platform/sim/SimOptions.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace ah::sim {

namespace {
// A frame time in seconds: finite and at least a microsecond.
const CLI::Validator kFrameTime(
    [](std::string& s) -> std::string {
        // CLI11 takes an empty return as valid and other text as the error message.
        double d = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
        // from_chars stops at the first character it can't use, so "0.02s" would pass as 0.02
        // without the end check. It also reads "inf" and "nan", which isfinite refuses.
        if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(d) || d < 1e-6)
            return "needs a frame time in seconds (at least 0.000001), not \"" + s + "\"";
        return "";
    },
    "SECONDS");

// An empty dataDir stands for the user's own data directory, so without this check an empty
// argument would silently run on the settings kept there.
const CLI::Validator kNotEmpty(
    [](std::string& s) -> std::string { return s.empty() ? "needs a directory" : ""; }, "DIR");
}  // namespace

CommandLineResult ParseSimOptions(int argc, const char* const* argv, SimOptions& o) {
    CLI::App app{
        "The headless scripted-play harness: reads one JSON command per line from SCRIPT (or stdin)\n"
        "and writes one JSON reply per command.",
        "autohaul-sim"};
    app.add_option("--assets", o.assetsDir,
                   "The assets folder (default: the assets/ found from the program or here)")
        ->type_name("DIR");
    auto* dataDir =
        app.add_option("--data-dir", o.dataDir, "Keep the settings store in DIR")->check(kNotEmpty);
    app.add_flag("--memory-store", o.memoryStore, "Keep the settings for this run only")->excludes(dataDir);
    app.add_option("--seed", o.seed, "Seed of the random numbers (default 0: runs repeat)")
        ->check(CLI::NonNegativeNumber)
        ->type_name("N");
    app.add_option("--dt", o.dt, "Frame time of \"frames\" and \"run\" (default 1/60)")->check(kFrameTime);
    auto* script = app.add_option("SCRIPT", o.script, "Script file (default: stdin)");
    auto* playAll =
        app.add_flag("--play-all", o.playAll,
                     "The autopilot plays every level of both modes on a fresh store; one line per "
                     "level and a summary; exit 0 only when every level is won")
            ->excludes(script);
    // Zero means all levels, but only as the default: given on the command line it is refused, as
    // is the option without --play-all.
    app.add_option("--play-only", o.playOnly, "With --play-all: only the first N levels of each mode")
        ->needs(playAll)
        ->check(CLI::PositiveNumber)
        ->type_name("N");
    auto* record =
        app.add_option("--record", o.record, "Write every input with its frame to FILE")->type_name("FILE");
    // A replay takes its commands from FILE, so the other sources of input, and recording at the
    // same time, are ruled out.
    app.add_option("--replay", o.replay, "Play FILE back; print the hash of the end state")
        ->type_name("FILE")
        ->excludes(record)
        ->excludes(script)
        ->excludes(playAll);
    return ParseCommandLine(app, argc, argv);
}

// Tries the executable's folder and its parents before the current directory. For
// /w/build/bin/autohaul-sim it looks for assets/scenes in /w/build/bin, /w/build, /w and then /.
std::string FindAssetsDir(const std::string& executablePath, const std::string& currentDir) {
    namespace fs = std::filesystem;
    for (fs::path start : {fs::path(executablePath).parent_path(), fs::path(currentDir)}) {
        std::error_code ec;
        // Made absolute because the parent of a relative "build" is empty, which would end the
        // walk too early. An empty start, as from a program path without a folder, is skipped.
        fs::path dir = start.empty() ? fs::path() : fs::absolute(start, ec);
        for (; !ec && !dir.empty(); dir = dir.parent_path()) {
            std::error_code missing;  // a folder that is not there is no error here
            if (fs::is_directory(dir / "assets" / "scenes", missing)) return (dir / "assets").string();
            // The root is its own parent, so the loop would never end without this.
            if (dir == dir.parent_path()) break;
        }
    }
    // Relative to the current directory, and not checked to exist.
    return "assets";
}

std::string DefaultAssetsDir(const std::string& executablePath, const std::string& currentDir) {
    std::error_code missing;
    // Looks for scenes/ inside, so a leftover empty assets folder does not count. With the
    // error_code a folder that can't be examined reads as absent and does not throw.
    if (std::filesystem::is_directory(std::filesystem::path(AH_DEFAULT_ASSETS_DIR) / "scenes", missing))
        return AH_DEFAULT_ASSETS_DIR;
    return FindAssetsDir(executablePath, currentDir);
}

}  // namespace ah::sim
