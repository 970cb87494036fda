// The links config file: names to links, bad entries skipped, and Application::Link reading it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Core.h"
#include "platform/engine/LinkConfig.h"

using namespace ah;

namespace {

// Writes small link files to a temporary folder and checks what LinkConfig::Read makes of them:
// usable entries by name, with the others left out and logged. The fixture makes a folder with a
// config subfolder for each test and removes it afterwards. Tests read the file by its path, or
// through Application::Link after pointing an Engine at the folder.
class LinkConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        // The test's name is part of the path, so different tests running at the same time don't
        // share a file.
        dir = std::filesystem::temp_directory_path() /
              ("ah_links_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "config");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // test reads it. The config folder must exist already, as a stream doesn't create folders.
    void Write(const std::string& text) { std::ofstream(dir / "config" / "links.json") << text; }
    std::filesystem::path dir;
};

TEST_F(LinkConfigTest, ReadsNamedLinksAndSkipsEntriesThatAreNotText) {
    Write(R"({"storePage": "https://store.example/app", "broken": 5})");
    auto links = LinkConfig::Read((dir / "config" / "links.json").string());
    EXPECT_EQ(links.size(), 1u);
    EXPECT_EQ(links["storePage"], "https://store.example/app");
    EXPECT_TRUE(Log::Contains("'broken' is not a string"));
}

TEST_F(LinkConfigTest, EntriesThatAreNotWellFormedWebUrlsAreSkipped) {
    // The j delimiter is needed because the text itself contains a parenthesis followed by a
    // quote. In a raw string the \n stays an escape for JSON to decode, so that value holds a real
    // line break.
    Write(R"j({"good": "https://store.example/app?id=a.b&x=1#top", "plain": "http://example.org",
              "spaces": "https://example.org/a b", "shell": "https://example.org/$(reboot)",
              "quote": "https://example.org/'x'", "file": "file:///etc/passwd", "noHost": "https:///x",
              "bare": "https://", "js": "javascript:alert(1)", "newline": "https://example.org/\nx"})j");
    auto links = LinkConfig::Read((dir / "config" / "links.json").string());
    EXPECT_EQ(links.size(), 2u);
    EXPECT_EQ(links["good"], "https://store.example/app?id=a.b&x=1#top");
    EXPECT_EQ(links["plain"], "http://example.org");
    for (const char* name : {"spaces", "shell", "quote", "file", "noHost", "bare", "js", "newline"})
        EXPECT_TRUE(Log::Contains(std::string("'") + name + "' is not an http(s) URL")) << name;
}

TEST_F(LinkConfigTest, MissingOrDamagedFileGivesNoLinksAndSaysWhy) {
    EXPECT_TRUE(LinkConfig::Read((dir / "nothing.json").string()).empty());
    EXPECT_TRUE(Log::Contains("nothing.json couldn't be read"));
    Write("{ not json");
    EXPECT_TRUE(LinkConfig::Read((dir / "config" / "links.json").string()).empty());
    EXPECT_TRUE(Log::Contains("is not a JSON object"));
}

TEST_F(LinkConfigTest, ApplicationLinkReadsTheConfigOfTheEnginesAssetsFolder) {
    Write(R"({"privacyPolicy": "https://example.org/privacy"})");
    Engine engine;
    engine.SetAssetsDir(dir.string());
    EXPECT_EQ(Application::Link("privacyPolicy"), "https://example.org/privacy");
    // An unknown name gives an empty string, not an exception.
    EXPECT_EQ(Application::Link("unknown"), "");
}

}  // namespace
