// The command lines of autohaul-sim and autohaul, and where they look for the assets folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/sim/GameOptions.h"
#include "platform/sim/SimOptions.h"

using namespace ah::sim;
namespace fs = std::filesystem;

namespace {

// Puts the program name at index 0, as a real argv has it, and passes a count that includes it.
// The vector has no null entry after the last argument, so the parser has to stop at the count.
// Taking `args` by value keeps the insert out of the caller's tables.
CommandLineResult Parse(std::vector<const char*> args, SimOptions& o) {
    args.insert(args.begin(), "autohaul-sim");
    return ParseSimOptions(static_cast<int>(args.size()), args.data(), o);
}

// Works as Parse does, with the game's program name and its own options type.
CommandLineResult ParseGame(std::vector<const char*> args, GameOptions& o) {
    args.insert(args.begin(), "autohaul");
    return ParseGameOptions(static_cast<int>(args.size()), args.data(), o);
}

// The options are spread over several parses because some exclude each other: --play-all does not
// go with a script, nor --replay with --record or --play-all.
TEST(SimOptions, ParsesEveryOption) {
    SimOptions o;
    auto r = Parse({"--assets", "/a", "--data-dir", "/d", "--seed", "42", "--dt", "0.02", "play.txt"}, o);
    ASSERT_TRUE(r.Run()) << r.err;
    EXPECT_EQ(o.assetsDir, "/a");
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_FALSE(o.memoryStore);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_FLOAT_EQ(o.dt, 0.02f);
    EXPECT_EQ(o.script, "play.txt");

    // An empty command line on a fresh object shows the defaults, which values left by the parse
    // above would hide.
    SimOptions d;
    ASSERT_TRUE(Parse({}, d).Run());
    EXPECT_FLOAT_EQ(d.dt, 1.f / 60);
    EXPECT_TRUE(d.script.empty());
    EXPECT_FALSE(d.playAll);

    SimOptions p;
    ASSERT_TRUE(Parse({"--play-all", "--play-only", "3", "--record", "r.jsonl"}, p).Run());
    EXPECT_TRUE(p.playAll);
    EXPECT_EQ(p.playOnly, 3);
    EXPECT_EQ(p.record, "r.jsonl");
    SimOptions r2;
    ASSERT_TRUE(Parse({"--replay", "r.jsonl"}, r2).Run());
    EXPECT_EQ(r2.replay, "r.jsonl");
}

// Each case pairs a command line with a text its error must contain. 1e400 is beyond the range of
// a double, and nan compares false with every number, so a plain "not above zero" test would let
// it through.
TEST(SimOptions, RejectsBadCommandLinesWithCodeTwoAndTheUsage) {
    const std::vector<std::pair<std::vector<const char*>, std::string>> cases = {
        {{"--dt", "0"}, "--dt"},
        {{"--dt", "1e400"}, "--dt"},
        {{"--dt", "nan"}, "--dt"},
        {{"--seed", "x"}, "--seed"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed"}, "--seed"},
        {{"--memory-store", "--data-dir", "/d"}, "excludes"},
        {{"--data-dir", ""}, "needs a directory"},
        {{"-x"}, "-x"},
        {{"--help-me"}, "--help-me"},
        {{"a", "b"}, "b"},
        {{"--play-all", "play.txt"}, "excludes"},
        {{"--play-only", "2"}, "requires"},
        {{"--play-all", "--play-only", "0"}, "--play-only"},
        {{"--replay", "a", "--record", "b"}, "excludes"},
        {{"--replay", "a", "--play-all"}, "excludes"},
    };
    for (auto& [args, fragment] : cases) {
        SimOptions o;
        auto r = Parse(args, o);
        // Parse added the program name to its own copy, so front() is still the first argument of
        // the case.
        EXPECT_EQ(r.exitCode, 2) << args.front();
        EXPECT_NE(r.err.find(fragment), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Usage: autohaul-sim"), std::string::npos) << r.err;
        // The message and the usage go to `err` alone; `out` stays empty on a refusal.
        EXPECT_TRUE(r.out.empty());
    }
}

// One --size value fills two fields: "1920x1080" gives width 1920 and height 1080.
TEST(GameOptions, ParsesEveryOptionAndKeepsTheDefaults) {
    GameOptions o;
    auto r = ParseGame(
        {"--assets",     "/a",         "--data-dir", "/d",           "--seed",       "7",        "--size",
         "1920x1080",    "--scene",    "GamePlay",   "--overlay",    "--fullscreen", "--frames", "30",
         "--screenshot", "/tmp/s.bmp", "--script",   "/tmp/s.jsonl", "--ad-seconds", "2"},
        o);
    ASSERT_TRUE(r.Run()) << r.err;
    EXPECT_EQ(o.assetsDir, "/a");
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.width, 1920);
    EXPECT_EQ(o.height, 1080);
    EXPECT_EQ(o.scene, "GamePlay");
    EXPECT_TRUE(o.overlay);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.screenshot, "/tmp/s.bmp");
    EXPECT_FLOAT_EQ(o.adSeconds, 2);
    EXPECT_FLOAT_EQ(o.adSeconds, 2);
    EXPECT_EQ(o.script, "/tmp/s.jsonl");

    GameOptions d;
    ASSERT_TRUE(ParseGame({}, d).Run());
    EXPECT_EQ(d.scene, "MainMenu");
    EXPECT_EQ(d.width, 1280);
    EXPECT_EQ(d.height, 720);
    // Only the sign of the default is pinned. The next test has "--frames -3" refused, so a
    // command line cannot ask for a negative count.
    EXPECT_LT(d.frames, 0);
    EXPECT_FALSE(d.fullscreen);
    EXPECT_FALSE(d.autopilot);

    GameOptions a;
    ASSERT_TRUE(ParseGame({"--autopilot", "--record", "/tmp/r.jsonl"}, a).Run());
    EXPECT_TRUE(a.autopilot);
    EXPECT_EQ(a.record, "/tmp/r.jsonl");
    GameOptions p;
    ASSERT_TRUE(ParseGame({"--replay", "/tmp/r.jsonl"}, p).Run());
    EXPECT_EQ(p.replay, "/tmp/r.jsonl");
}

// The sizes cover a missing height, zero sides, an oversized number and a third part after a valid
// pair.
TEST(GameOptions, RejectsBadCommandLinesWithCodeTwo) {
    const std::vector<std::vector<const char*>> cases = {
        {"--size", "1280"},
        {"--size", "0x0"},
        {"--size", "12x80000"},
        {"--size", "64x64x64"},
        {"--frames", "-3"},
        {"--ad-seconds", "-1"},
        {"--frames", "many"},
        {"--bogus"},
        {"stray"},
        {"--record", "a", "--replay", "b"},
    };
    for (auto& args : cases) {
        GameOptions o;
        auto r = ParseGame(args, o);
        // "--bogus" and "stray" stand alone in their cases, so args[1] is read only when there is
        // a second argument.
        EXPECT_EQ(r.exitCode, 2) << args.front() << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_NE(r.err.find("Usage: autohaul"), std::string::npos) << r.err;
    }
}

// Help and version exit with 0 and write to `out`, where a refused command line gives 2 and writes
// to `err`.
TEST(CommandLine, HelpListsEveryOptionAndVersionPrintsIt) {
    GameOptions g;
    auto help = ParseGame({"--help"}, g);
    EXPECT_EQ(help.exitCode, 0);
    for (const char* opt :
         {"--assets", "--data-dir", "--seed", "--size", "--fullscreen", "--scene", "--overlay", "--frames",
          "--screenshot", "--script", "--ad-seconds", "--version", "--help"})
        EXPECT_NE(help.out.find(opt), std::string::npos) << opt << " missing from\n" << help.out;
    auto version = ParseGame({"--version"}, g);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("autohaul ") + kVersion + "\n");

    SimOptions s;
    auto simHelp = Parse({"-h"}, s);
    EXPECT_EQ(simHelp.exitCode, 0);
    // SCRIPT is the positional argument as the usage text names it, not an option.
    for (const char* opt :
         {"--assets", "--data-dir", "--memory-store", "--seed", "--dt", "SCRIPT", "--version"})
        EXPECT_NE(simHelp.out.find(opt), std::string::npos) << opt << " missing from\n" << simHelp.out;
    EXPECT_EQ(Parse({"--version"}, s).out, std::string("autohaul-sim ") + kVersion + "\n");
}

// Builds three small trees: `repo` with assets two levels above the executable's folder, `work`
// with assets one level above the current directory, and `bare` whose assets folder must be passed
// over.
TEST(SimOptions, FindsAssetsFromTheExecutableThenTheCurrentDirectory) {
    // The process id keeps test processes running at the same time out of each other's folders.
    fs::path root = fs::temp_directory_path() / ("ah-assets-" + std::to_string(::getpid()));
    fs::create_directories(root / "repo/build/app");
    fs::create_directories(root / "repo/assets/scenes");
    fs::create_directories(root / "work/assets/scenes");
    fs::create_directories(root / "work/sub");
    fs::create_directories(root / "bare/assets");  // no scenes/: not an assets folder

    // No file is created here; the search needs only the path.
    std::string exe = (root / "repo/build/app/autohaul-sim").string();
    // Both `repo` and `work` could answer, so this shows that the executable's side wins.
    EXPECT_EQ(fs::path(FindAssetsDir(exe, (root / "work/sub").string())), root / "repo/assets");
    std::string stray = (root / "bare/autohaul-sim").string();
    // Beside this executable lies only the assets folder without scenes, so the search goes on
    // from work/sub and finds the one in its parent.
    EXPECT_EQ(fs::path(FindAssetsDir(stray, (root / "work/sub").string())), root / "work/assets");
    // With nothing found from either start, the result is the plain relative name.
    EXPECT_EQ(FindAssetsDir(stray, (root / "bare").string()), "assets");
    // The checks above are EXPECTs, so a mismatch still reaches this cleanup.
    fs::remove_all(root);
}

}  // namespace

namespace {

// A build folder anywhere (outside the repository too) finds the source tree's assets.
TEST(SimOptions, DefaultAssetsAreTheSourceTreesWhereverTheBuildIs) {
    namespace fs = std::filesystem;
    // Neither executable path nor the current directory "/" leads to the source tree, so the
    // answer has to come from the build itself. fs::equivalent compares the folders on disk, not
    // their spelling, and so needs the assets folder to exist.
    const fs::path want = fs::path(AH_SOURCE_DIR) / "assets";
    for (const char* exe : {"/opt/elsewhere/build/app/autohaul-sim", "autohaul-sim"})
        EXPECT_TRUE(fs::equivalent(ah::sim::DefaultAssetsDir(exe, "/"), want)) << exe;
}

}  // namespace
