// The promotion panel (pause, real-time close button, its picture's link) and the rotating
// promotion button (2.2 s picture change, links of the first four pictures only).
#include "../frontend/MenuRig.h"
#include "ads/AdsManagingRandom.h"
#include "ads/CustomAdsController.h"
#include "platform/ui/Image.h"

using namespace ah;
using namespace ah::test;

namespace {

// Runs the promotion panel and the promotion button inside the loaded AdsFixture scene, and checks
// which pictures show, which links open and what happens to game time. SetUp loads the scene and
// runs one frame, so each component's Start has run before a test body begins. Show opens the
// panel by a script command, while clicks go through the scene's own buttons. Panel and Rotator
// reach the live components, so a test can read the number they drew or put its own in place.
// Picture gives the path of an image's sprite, or an empty string when it has none.
class CrossPromotionTest : public MenuRig {
  protected:
    void SetUp() override {
        MenuRig::SetUp();
        Load("AdsFixture");
        Frames(1);
    }
    CustomAdsController& Panel() { return Comp<CustomAdsController>("/CrossPromotion"); }
    AdsManagingRandom& Rotator() { return Comp<AdsManagingRandom>("/Canvas/PromoButton"); }
    void Show() {
        Run({{"cmd", "call"},
             {"path", "/CrossPromotion"},
             {"component", "CustomAdsController"},
             {"method", "ShowCustomAds"}});
    }
    std::string Picture(const std::string& path) {
        auto& s = Comp<Image>(path).sprite;
        return s ? s->path : "";
    }
};

// The panel sets the time scale to 0, so a wait in game time would never end. The two waits, 2.9 s
// and then 0.2 s, bracket the three-second mark at 3.1 s.
TEST_F(CrossPromotionTest, ThePanelPausesTheGameAndItsCloseButtonComesAfterThreeRealSeconds) {
    Show();
    EXPECT_TRUE(Shown("/Canvas/CustomAdsPanel"));
    EXPECT_EQ(Time::timeScale(), 0);
    // The panel draws its picture at random, so the expected path is built from the number it drew
    // and holds for any pick.
    EXPECT_EQ(Picture("/Canvas/CustomAdsPanel/Picture"),
              "sprites/promo" + std::to_string(Panel().rand) + ".png");
    Seconds(2.9);
    EXPECT_FALSE(Shown("/Canvas/CustomAdsPanel/CrossBtn"));
    Seconds(0.2);
    EXPECT_TRUE(Shown("/Canvas/CustomAdsPanel/CrossBtn"));  // real time runs while paused
    ASSERT_TRUE(Click("/Canvas/CustomAdsPanel/CrossBtn"));
    EXPECT_FALSE(Shown("/Canvas/CustomAdsPanel"));
    EXPECT_EQ(Time::timeScale(), 1);

    Show();  // nothing hides the close button again
    EXPECT_TRUE(Shown("/Canvas/CustomAdsPanel/CrossBtn"));
}

TEST_F(CrossPromotionTest, ThePictureOpensItsOwnLinkOnlyWhenItIsAWebLink) {
    for (int pick = 0; pick < 3; ++pick) {
        // Forgets the links of the previous pass, because the check below compares the whole list
        // with exactly one link.
        Application::ResetForTests();
        Show();
        // Replaces the drawn number after the panel has opened. The click reads rand at that
        // moment, so each pass tests a known link.
        Run({{"cmd", "set"},
             {"path", "/CrossPromotion"},
             {"component", "CustomAdsController"},
             {"field", "rand"},
             {"value", pick}});
        ASSERT_TRUE(Click("/Canvas/CustomAdsPanel/Picture"));
        EXPECT_FALSE(Shown("/Canvas/CustomAdsPanel"));
        EXPECT_EQ(Time::timeScale(), 1);
        if (pick < 2) {
            EXPECT_EQ(Application::OpenedLinks(),
                      std::vector<std::string>{"https://store.example/promo" + std::to_string(pick)});
        } else {
            EXPECT_TRUE(Application::OpenedLinks().empty());  // "intent://" is refused
        }
    }
}

TEST_F(CrossPromotionTest, APanelWithoutPicturesStillPausesAndCanBeClosed) {
    // Both lists are emptied before the panel opens, so the missing picture is met on showing and
    // the missing link on clicking. Each is logged once, for index 0, and neither stops the pause
    // or the closing.
    Run({{"cmd", "set"},
         {"path", "/CrossPromotion"},
         {"component", "CustomAdsController"},
         {"field", "AdSprites"},
         {"value", Json::array()}});
    Run({{"cmd", "set"},
         {"path", "/CrossPromotion"},
         {"component", "CustomAdsController"},
         {"field", "AdsUrl"},
         {"value", Json::array()}});
    Show();
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(Log::Count("AdSprites[0] is out of range"), 1);
    Seconds(3.1);
    ASSERT_TRUE(Click("/Canvas/CustomAdsPanel/Picture"));  // no link to open, the panel still closes
    EXPECT_FALSE(Shown("/Canvas/CustomAdsPanel"));
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(Log::Count("AdsUrl[0] is out of range"), 1);
}

// At 60 frames per second, 1 s is 60 frames and 2.2 s is 132, which gives changes at 60, 60 + 132
// = 192 and 192 + 132 = 324. The next would come at 456, after the 360 frames watched here.
TEST_F(CrossPromotionTest, TheButtonChangesItsPictureAfterOneSecondThenEveryTwoPointTwo) {
    auto& image = Comp<Image>("/Canvas/PromoButton");
    const int64_t started = Time::frameCount();  // its Start ran in this frame
    std::vector<int64_t> changes;
    for (int f = 0; f < 60 * 6; ++f) {
        Frames(1);
        // The button has no picture until its first change; a sprite present from the start would
        // be recorded as a change at frame 1.
        if (!image.sprite) continue;
        // Clearing the picture shows every change, also one that draws the same picture again.
        changes.push_back(Time::frameCount() - started);
        EXPECT_EQ(image.sprite->path, "sprites/promo" + std::to_string(Rotator().linkNo) + ".png");
        image.sprite = nullptr;
    }
    EXPECT_EQ(changes, (std::vector<int64_t>{60, 192, 324}));  // at 60 frames per second
}

// Numbers 3 and 4 sit on either side of the limit: the fourth picture still has a link, the fifth
// has none.
TEST_F(CrossPromotionTest, TheButtonOpensTheLinkOfItsPictureAndNoneFromTheFifthOn) {
    struct Case {
        int linkNo;
        std::string url;  // empty: nothing opens
    };
    const Case cases[] = {
        {0, "https://store.example/promo0"}, {3, "https://store.example/promo3"}, {4, ""}, {5, ""}};
    for (const Case& c : cases) {
        Application::ResetForTests();
        // Sets the number directly instead of waiting for a random change to reach it. The click
        // then uses whatever linkNo holds.
        Rotator().linkNo = c.linkNo;
        ASSERT_TRUE(Click("/Canvas/PromoButton"));
        if (c.url.empty()) {
            EXPECT_TRUE(Application::OpenedLinks().empty()) << c.linkNo;
        } else {
            EXPECT_EQ(Application::OpenedLinks(), std::vector<std::string>{c.url});
        }
    }
}

TEST_F(CrossPromotionTest, BeforeTheFirstChangeTheButtonOpensLinkZero) {
    EXPECT_EQ(Rotator().linkNo, 0);
    ASSERT_TRUE(Click("/Canvas/PromoButton"));
    EXPECT_EQ(Application::OpenedLinks(), std::vector<std::string>{"https://store.example/promo0"});
}

TEST_F(CrossPromotionTest, ThePictureChangeStandsStillWhileThePanelPausesTheGame) {
    Show();
    const int linkBefore = Rotator().linkNo;
    const std::string before = Picture("/Canvas/PromoButton");
    // Five real seconds would cover the first change at 1 s and the next at 3.2 s if the rotation
    // ran on real time.
    Seconds(5);
    EXPECT_EQ(Picture("/Canvas/PromoButton"), before);
    EXPECT_EQ(Rotator().linkNo, linkBefore);
}

}  // namespace
