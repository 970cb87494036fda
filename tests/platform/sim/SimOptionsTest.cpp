// autohaul-sim's command line and where it looks for the assets folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/sim/SimOptions.h"

using namespace ah::sim;
namespace fs = std::filesystem;

namespace {

std::optional<SimOptions> Parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "autohaul-sim");
    return ParseSimOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(SimOptions, ParsesEveryOption) {
    std::string error;
    auto o = Parse({"--assets", "/a", "--data-dir", "/d", "--seed", "42", "--dt", "0.02", "play.txt"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->assetsDir, "/a");
    EXPECT_EQ(o->dataDir, "/d");
    EXPECT_FALSE(o->memoryStore);
    EXPECT_EQ(o->seed, 42u);
    EXPECT_FLOAT_EQ(o->dt, 0.02f);
    EXPECT_EQ(o->script, "play.txt");

    o = Parse({}, error);
    ASSERT_TRUE(o);
    EXPECT_FLOAT_EQ(o->dt, 1.f / 60);
    EXPECT_TRUE(o->script.empty());
}

TEST(SimOptions, RejectsBadCommandLines) {
    const std::vector<std::pair<std::vector<const char*>, std::string>> cases = {
        {{"--dt", "0"}, "--dt needs"},
        {{"--dt", "1e400"}, "--dt needs"},
        {{"--seed", "x"}, "--seed needs"},
        {{"--seed"}, "--seed needs a value"},
        {{"--memory-store", "--data-dir", "/d"}, "exclude each other"},
        {{"--data-dir", ""}, "needs a directory"},
        {{"-x"}, "unknown option -x"},
        {{"a", "b"}, "only one SCRIPT"},
    };
    for (auto& [args, fragment] : cases) {
        std::string error;
        EXPECT_FALSE(Parse(args, error)) << args.front();
        EXPECT_NE(error.find(fragment), std::string::npos) << error;
    }
}

TEST(SimOptions, FindsAssetsFromTheExecutableThenTheCurrentDirectory) {
    fs::path root = fs::temp_directory_path() / ("ah-assets-" + std::to_string(::getpid()));
    fs::create_directories(root / "repo/build/app");
    fs::create_directories(root / "repo/assets/scenes");
    fs::create_directories(root / "work/assets/scenes");
    fs::create_directories(root / "work/sub");
    fs::create_directories(root / "bare/assets");  // no scenes/: not an assets folder

    std::string exe = (root / "repo/build/app/autohaul-sim").string();
    EXPECT_EQ(fs::path(FindAssetsDir(exe, (root / "work/sub").string())), root / "repo/assets");
    std::string stray = (root / "bare/autohaul-sim").string();
    EXPECT_EQ(fs::path(FindAssetsDir(stray, (root / "work/sub").string())), root / "work/assets");
    EXPECT_EQ(FindAssetsDir(stray, (root / "bare").string()), "assets");
    fs::remove_all(root);
}

}  // namespace
