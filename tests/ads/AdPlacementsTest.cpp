// The ad test component's requests, the app-open retry every 0.6 s, the rewarded log line, and
// the service start by every InitializeAds.
#include "../frontend/MenuRig.h"
#include "ads/AdsTest.h"

using namespace ah;
using namespace ah::test;

namespace {

// Loads the ads scene and checks which requests its test component makes, using the recorded ad
// events and the log. What the ads do is configured per test, and the component's methods are
// called by name through the harness command, like a button press.
class AdPlacementsTest : public MenuRig {
  protected:
    Json Call(const std::string& method) {
        return Run({{"cmd", "call"}, {"path", "/AdsManager"}, {"component", "AdsTest"}, {"method", method}});
    }
};

TEST_F(AdPlacementsTest, StartsTheServiceThenBannerAtTheTopAndAppOpenAttemptsEveryPointSixSeconds) {
    // Readiness after 100 lies far beyond the 2 seconds played, so all attempts fail and the retry
    // keeps going.
    AdsConfig({{"app_open_ready_after", 100}});  // never ready in this test
    Load("AdsFixture");
    Frames(1);
    auto kinds = AdKinds();
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_EQ(kinds[0], "start");
    EXPECT_EQ(kinds[1], "banner top");
    Seconds(2);
    auto checks = AdsOf("app_open_check");
    ASSERT_EQ(checks.size(), 4u);  // at 0, 0.6, 1.2 and 1.8 s
    // 0.6 s at 60 frames a second is 36 frames between neighbouring attempts.
    for (size_t i = 1; i < checks.size(); ++i)
        EXPECT_EQ(checks[i]["frame"].get<long>() - checks[i - 1]["frame"].get<long>(), 36);
    EXPECT_EQ(Log::Count("Add Not Call"), 4);
}

TEST_F(AdPlacementsTest, TestButtonsAskEachAdvertisersInterstitialAndARewardedVideoThatPaysNothing) {
    Load("AdsFixture");
    Frames(1);
    // Remembers how many events loading caused, so that the service start and the banner are left
    // out of the comparison.
    const size_t from = AdCount();
    for (const char* m : {"InterstialAds", "EngineNetworkInterstialAds", "ApplovinInterstialAds"}) {
        Call(m);
        Frames(1);  // each interstitial closes before the next is asked
    }
    EXPECT_EQ(AdKinds(from), (std::vector<std::string>{"interstitial Admob", "interstitial EngineNetwork",
                                                       "interstitial AppLovin"}));
    for (const char* outcome : {"complete", "close_early"}) {
        AdsConfig({{"rewarded", outcome}, {"rewarded_advertiser", "EngineNetwork"}});
        Call("RewardedVideoAds");
        Frames(1);
    }
    EXPECT_EQ(Log::Count("Closed rewarded from: EngineNetwork -> Completed True"), 1);
    EXPECT_EQ(Log::Count("Closed rewarded from: EngineNetwork -> Completed False"), 1);
    // Watching to the end and closing early both leave the store empty; the outcome shows only in
    // the log.
    EXPECT_TRUE(store.All().empty());
}

TEST_F(AdPlacementsTest, EveryLoadStartsTheServiceAgainWhichItIgnores) {
    Load("AdsFixture");
    Load("AdsFixture");
    // Both loads are recorded as start requests, and the service still reports itself started
    // after the second.
    EXPECT_EQ(AdsOf("start").size(), 2u);
    EXPECT_TRUE(Ads().Started());
}

}  // namespace
