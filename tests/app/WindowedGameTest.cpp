// The windowed game starts, draws the main menu in a real window (under a virtual X server) and
// quits: a smoke test of the SDL window, the GL ES renderer and the text drawing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

#ifdef AH_APP_PATH
bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

TEST(WindowedGame, DrawsTheMainMenuAndQuits) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    auto dir = std::filesystem::temp_directory_path() / ("autohaul-window-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string shot = (dir / "frame.bmp").string();
    // Mesa's drivers keep allocations until exit: leak checking is for our code, not theirs.
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 640x360x24' " +
                      std::string(AH_APP_PATH) + " --data-dir " + dir.string() + " --size 640x360 --frames 20 --screenshot " +
                      shot + " > " + (dir / "out.txt").string() + " 2>&1";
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
#endif

}  // namespace
