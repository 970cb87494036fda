// The windowed game starts, draws the main menu in a real window (under a virtual X server) and
// quits: a smoke test of the SDL window, the GL ES renderer and the text drawing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

struct ProcessRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

ProcessRun RunCommand(const std::string& cmd) {
    ProcessRun r;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Both programs: --help and --version finish with 0, an unknown option prints the usage and
// finishes with 2, before any window, store or scene is touched.
TEST(CommandLines, HelpVersionAndUnknownOptionsOfBothPrograms) {
    std::vector<std::string> programs = {AH_SIM_PATH};
#ifdef AH_APP_PATH
    programs.push_back(AH_APP_PATH);
#endif
    for (const std::string& prog : programs) {
        std::string q = "'" + prog + "'";
        ProcessRun help = RunCommand(q + " --help");
        EXPECT_EQ(help.exitCode, 0) << prog;
        EXPECT_NE(help.output.find("--version"), std::string::npos) << help.output;
        ProcessRun version = RunCommand(q + " --version");
        EXPECT_EQ(version.exitCode, 0) << prog;
        EXPECT_NE(version.output.find("autohaul"), std::string::npos) << version.output;
        ProcessRun bad = RunCommand(q + " --no-such-option");
        EXPECT_EQ(bad.exitCode, 2) << prog;
        EXPECT_NE(bad.output.find("--no-such-option"), std::string::npos) << bad.output;
        EXPECT_NE(bad.output.find("Usage:"), std::string::npos) << bad.output;
    }
}

#ifdef AH_APP_PATH
bool HaveXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

// Closing the window (SIGTERM reaches SDL as the same quit request) ends the game with code 0 and
// the settings store closed: SQLite folds its write-ahead log back into the file on close.
TEST(WindowedGame, ClosingQuitsCleanlyWithTheStoreClosed) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    auto dir = std::filesystem::temp_directory_path() / ("autohaul-close-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string d = dir.string();
    // Start, wait until the store is open (its write-ahead log exists), then close.
    std::ofstream(dir / "close.sh") << "'" << AH_APP_PATH << "' --data-dir '" << d << "' --size 640x360 &\n"
                                    << "pid=$!\n"
                                    << "for i in $(seq 300); do [ -e '" << d
                                    << "/settings.db-wal' ] && break; sleep 0.1; done\n"
                                    << "sleep 0.5\nkill -TERM $pid\nwait $pid\n";
    ProcessRun r = RunCommand(
        "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 640x360x24' sh '" + d +
        "/close.sh'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "settings.db")) << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.db-wal")) << "the store was not closed\n"
                                                                   << r.output;
    std::filesystem::remove_all(dir);
}

TEST(WindowedGame, WithoutADisplaySaysToUseTheHarnessAndFinishesWithTwo) {
    ProcessRun r = RunCommand(
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "
        "ASAN_OPTIONS=detect_leaks=0 '" +
        std::string(AH_APP_PATH) + "' --frames 1");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("autohaul-sim"), std::string::npos) << r.output;
}

TEST(WindowedGame, DrawsTheMainMenuAndQuits) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    auto dir = std::filesystem::temp_directory_path() / ("autohaul-window-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string shot = (dir / "frame.bmp").string();
    // Mesa's drivers keep allocations until exit: leak checking is for our code, not theirs.
    std::string cmd =
        "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 640x360x24' " +
        std::string(AH_APP_PATH) + " --data-dir " + dir.string() +
        " --size 640x360 --frames 20 --screenshot " + shot + " > " + (dir / "out.txt").string() + " 2>&1";
    int rc = std::system(cmd.c_str());
    std::ifstream out(dir / "out.txt");
    std::string log((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    ASSERT_EQ(rc, 0) << log;
    std::ifstream bmp(shot, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(bmp)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 640u * 360u * 3u) << log;
    // Something was drawn: the frame is not one flat colour.
    size_t start = bytes.size() - 640u * 360u * 3u;
    bool varied = false;
    for (size_t i = start + 3; i < bytes.size() && !varied; i += 3) varied = bytes[i] != bytes[start];
    EXPECT_TRUE(varied) << log;
    std::filesystem::remove_all(dir);
}

// The menu's texts shrink to fit at many sizes; the UI still holds one open face per font file
// (the plain and the bold one), not one per size, and keeps the fits of the scene it shows.
TEST(WindowedGame, TheUiOpensEachFontFileOnceWhateverSizesItsTextsTake) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    auto dir = std::filesystem::temp_directory_path() / ("autohaul-fonts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream script(dir / "script.jsonl");
        script << R"({"cmd": "frames", "n": 30})"
               << "\n"
               << R"({"cmd": "mark", "name": "menu"})"
               << "\n";
    }
    std::string cmd =
        "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' " +
        std::string(AH_APP_PATH) + " --data-dir " + dir.string() + " --play-script " +
        (dir / "script.jsonl").string() + " > " + (dir / "replies.jsonl").string() + " 2> " +
        (dir / "err.txt").string();
    int rc = std::system(cmd.c_str());
    std::ifstream replies(dir / "replies.jsonl"), err(dir / "err.txt");
    std::string errors((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    ASSERT_EQ(rc, 0) << errors;
    nlohmann::json mark;
    for (std::string line; std::getline(replies, line);)
        if (line.find("\"mark\"") != std::string::npos) mark = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(mark.is_object()) << errors;
    EXPECT_GT(mark.value("ui_texts", 0), 5) << mark.dump();  // the menu's texts were drawn
    EXPECT_EQ(mark.value("ui_fonts", -1), 2) << mark.dump();
    EXPECT_GT(mark.value("ui_fits", 0), 0) << mark.dump();
    std::filesystem::remove_all(dir);
}
#endif

}  // namespace
