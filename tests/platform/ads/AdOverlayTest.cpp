// The ad stand-in as the player sees it: the banner where it was asked for, an interstitial whose
// close comes after the count, a rewarded video with its progress and an early close; taps on a
// full-screen ad never reach the game.
#include "../ui/UiFixture.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/LocalAdService.h"

namespace ah::test {
namespace {

class AdOverlayTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        AdService::Install(nullptr);
        ads = LocalAdService::Instance();
        Play();
        ads->Configure(Json{{"show_seconds", 5}});
    }
    void TearDown() override {
        UiFixture::TearDown();
        AdService::Install(nullptr);
    }
    Vec2 CloseCentre() { return AdOverlay::View(*ads, kScreen).close.Center(); }
    static constexpr Vec2 kScreen{2340, 1080};
    LocalAdService* ads = nullptr;
};

TEST_F(AdOverlayTest, TheBannerSitsWhereItWasAskedForAndOnScreen) {
    for (BannerPosition at : {BannerPosition::TopLeft, BannerPosition::Top, BannerPosition::BottomRight}) {
        AdService::Get().ShowBanner(at, BannerType::Banner);
        AdOverlayView v = AdOverlay::View(*ads, kScreen);
        ASSERT_TRUE(v.banner);
        EXPECT_GE(v.bannerRect.min.x, 0);
        EXPECT_LE(v.bannerRect.max.x, kScreen.x);
        bool top = at != BannerPosition::BottomRight;
        EXPECT_FLOAT_EQ(top ? v.bannerRect.max.y : v.bannerRect.min.y, top ? kScreen.y : 0);
    }
    AdService::Get().HideBanner();
    EXPECT_FALSE(AdOverlay::View(*ads, kScreen).banner);
}

TEST_F(AdOverlayTest, AnInterstitialCanBeClosedOnlyAfterTheCount) {
    AdService::Get().ShowInterstitial(Advertiser::Admob);
    Frames(60);  // one second
    AdOverlayView v = AdOverlay::View(*ads, kScreen);
    EXPECT_EQ(v.fullScreen, "interstitial");
    EXPECT_FALSE(v.closeShown);
    EXPECT_EQ(v.closeIn, 2);
    EXPECT_TRUE(AdOverlay::Tap(*ads, kScreen, CloseCentre())) << "the tap is the ad's, not the game's";
    Frames(2);
    EXPECT_EQ(ads->Showing(), "interstitial") << "closed before its close button showed";
    Frames(125);
    ASSERT_TRUE(AdOverlay::View(*ads, kScreen).closeShown);
    EXPECT_TRUE(AdOverlay::Tap(*ads, kScreen, Vec2(10, 10)));  // anywhere else: nothing
    Frames(2);
    EXPECT_EQ(ads->Showing(), "interstitial");
    AdOverlay::Tap(*ads, kScreen, CloseCentre());
    Frames(2);
    EXPECT_EQ(ads->Showing(), "");
    EXPECT_FALSE(AdOverlay::Tap(*ads, kScreen, CloseCentre())) << "no ad: the tap is the game's";
}

TEST_F(AdOverlayTest, ARewardedVideoShowsItsProgressAndAnEarlyCloseForfeitsTheReward) {
    int calls = 0;
    bool completed = true;
    AdService::Get().ShowRewardedVideo([&](bool done, const std::string&) {
        ++calls;
        completed = done;
    });
    Frames(150);  // half of it
    AdOverlayView v = AdOverlay::View(*ads, kScreen);
    EXPECT_EQ(v.fullScreen, "rewarded");
    EXPECT_TRUE(v.closeShown);
    EXPECT_NEAR(v.progress, 0.5f, 0.02f);
    AdOverlay::Tap(*ads, kScreen, CloseCentre());
    Frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(completed);

    // Left to run, the configured outcome decides.
    AdService::Get().ShowRewardedVideo([&](bool done, const std::string&) { completed = done; });
    Frames(310);
    EXPECT_EQ(ads->Showing(), "");
    EXPECT_TRUE(completed);
}

}  // namespace
}  // namespace ah::test
