// Buttons open links by name from the config, never a link given as is; only http(s) is opened.
#include <gtest/gtest.h>

#include "ads/GameLinks.h"
#include "platform/engine/Core.h"

using namespace ah;

namespace {

class GameLinksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Application::ResetForTests();
        Application::SetLinks([](const std::string& name) -> std::string {
            if (name == "storePage") return "https://store.example/autohaul";
            if (name == "badLink") return "file:///etc/passwd";
            return "";
        });
    }
    void TearDown() override { Application::SetLinks(nullptr); }
};

TEST_F(GameLinksTest, OpensByNameOnlyAndRefusesAnythingButWebLinks) {
    struct Case {
        std::string arg;
        bool opened;
        std::string url;
    };
    const Case cases[] = {
        {"storePage", true, "https://store.example/autohaul"},
        {"http://games.example/other", false, ""},  // scene data cannot supply a link of its own
        {"badLink", false, ""},                     // a configured link must be a web link too
        {"javascript:alert(1)", false, ""},
        {"notConfigured", false, ""},
    };
    for (const Case& c : cases) {
        Application::ResetForTests();
        EXPECT_EQ(GameLinks::Open(c.arg), c.opened) << c.arg;
        if (c.opened) {
            ASSERT_EQ(Application::OpenedLinks().size(), 1u) << c.arg;
            EXPECT_EQ(Application::OpenedLinks()[0], c.url);
        } else {
            EXPECT_TRUE(Application::OpenedLinks().empty()) << c.arg;
        }
    }
}

}  // namespace
