/*
 * Declares the game's options with CLI11 and binds them to the caller's GameOptions, so parsing
 * writes straight into that struct. An option that is not given leaves its field at the default
 * from the struct. The window size is the exception: its text goes through a callback and
 * ParseSize, which fill two fields at once. Nothing is parsed until the last statement hands the
 * finished app to ParseCommandLine.
 */
#include "platform/sim/GameOptions.h"

#include <CLI/CLI.hpp>
#include <charconv>

namespace ah::sim {

namespace {
// "WxH", both sides from 64 to 16384 pixels.
bool ParseSize(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    const char* end = s.data() + s.size();
    auto [pw, ew] = std::from_chars(s.data(), s.data() + x, w);
    auto [ph, eh] = std::from_chars(s.data() + x + 1, end, h);
    // Both numbers must end exactly where expected: "1280x720" splits at index 4 and passes, while
    // "1280x720p" stops short of the end and fails. The sides may already be written when this
    // returns false.
    return ew == std::errc() && eh == std::errc() && pw == s.data() + x && ph == end && w >= 64 && h >= 64 &&
           w <= 16384 && h <= 16384;
}
}  // namespace

CommandLineResult ParseGameOptions(int argc, const char* const* argv, GameOptions& o) {
    CLI::App app{"Autohaul: drive the cars onto the transporter, haul them across the city, drive them off.",
                 "autohaul"};
    app.footer(
        "Keys: arrows or WASD drive, space handbrake, C camera view, Esc pause or back, F11 full screen,\n"
        "F3 developer overlay.");
    app.add_option("--assets", o.assetsDir,
                   "The assets folder (default: the assets/ found from the program or here)")
        ->type_name("DIR");
    app.add_option("--data-dir", o.dataDir,
                   "Keep the saved settings in DIR (default: the user's data folder)")
        ->type_name("DIR");
    app.add_option("--seed", o.seed, "Seed of the random numbers (default: a new one every run)")
        ->check(CLI::NonNegativeNumber)
        ->type_name("N");
    app.add_option_function<std::string>(
           "--size",
           [&o](const std::string& s) {
               // CLI11 treats a ValidationError thrown here as a parse error, just like a failed
               // check on another option.
               if (!ParseSize(s, o.width, o.height))
                   throw CLI::ValidationError("--size",
                                              "needs WIDTHxHEIGHT (64 to 16384 each), not \"" + s + "\"");
           },
           "Window size (default 1280x720)")
        ->type_name("WxH");
    app.add_flag("--fullscreen", o.fullscreen, "Start in full screen (F11 switches)");
    app.add_option("--scene", o.scene, "Start in this scene (default MainMenu; GamePlay starts a level)")
        ->type_name("NAME");
    app.add_flag("--overlay", o.overlay, "Show the developer overlay of waypoint paths (F3 switches)");
    // The check keeps negative numbers off the command line, so the default of -1 alone means
    // running until the window closes; 0 is accepted.
    app.add_option("--frames", o.frames, "Run N frames of 1/60 s, then quit")
        ->check(CLI::NonNegativeNumber)
        ->type_name("N");
    app.add_option("--screenshot", o.screenshot, "With --frames: save the last frame as a BMP file")
        ->type_name("FILE");
    app.add_option("--ad-seconds", o.adSeconds,
                   "How long the test ads stay on the screen (default 5; 0: gone at once)")
        ->check(CLI::Range(0.0, 600.0))
        ->type_name("S");
    app.add_option(
           "--script", o.script,
           "Run the harness commands in FILE (as autohaul-sim reads them) before the first drawn frame")
        ->type_name("FILE");
    app.add_flag(
        "--autopilot", o.autopilot,
        "The autopilot plays: from the menu a level of each mode in turn, back to the menu after each");
    // The option's pointer is kept so that --replay can exclude it: giving both is a command-line
    // error.
    auto* record =
        app.add_option("--record", o.record, "Write every input with its frame to FILE")->type_name("FILE");
    app.add_option("--replay", o.replay,
                   "Play FILE back instead of the real input; print the end state's hash")
        ->type_name("FILE")
        ->excludes(record);
    return ParseCommandLine(app, argc, argv);
}

}  // namespace ah::sim
