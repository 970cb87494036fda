// The local ad stand-in: the request record, readiness, and callbacks in a later frame on the
// main thread.
#include <algorithm>
#include <thread>

#include "../ui/UiFixture.h"
#include "platform/ads/LocalAdService.h"

namespace ah::test {
namespace {

// Requests go through the general AdService interface, while the same object is watched through
// the LocalAdService pointer for its request record, settings and the ad now showing. Each test
// gets a new service, because the service is global and its record and settings would otherwise
// carry over. Frames have to run before an ad closes or a callback arrives, so the checks
// alternate between asking, advancing and looking.
class LocalAdServiceTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        AdService::Install(nullptr);  // a fresh stand-in
        ads = LocalAdService::Instance();
        ASSERT_NE(ads, nullptr);
        Play();
    }
    void TearDown() override {
        // The scene goes first, then the service, so nothing configured here reaches the next
        // test.
        UiFixture::TearDown();
        AdService::Install(nullptr);
    }
    std::vector<std::string> Kinds() const {
        std::vector<std::string> k;
        for (auto& r : ads->Requests()) k.push_back(r.kind);
        return k;
    }
    LocalAdService* ads = nullptr;
};

TEST_F(LocalAdServiceTest, EveryRequestIsRecordedInOrderWithWhereAndFromWhom) {
    AdService& s = AdService::Get();
    s.Start();
    s.ShowBanner(BannerPosition::TopLeft, BannerType::Banner);
    EXPECT_TRUE(ads->BannerVisible());
    s.HideBanner();
    EXPECT_FALSE(ads->BannerVisible());
    s.ShowInterstitial(Advertiser::AppLovin);
    Frames(1);  // the interstitial closes
    // With the ad marked not ready, the next request is still recorded, but with shown false and
    // nothing on screen.
    ads->Config().interstitialReady = false;
    s.ShowInterstitial(Advertiser::EngineNetwork);
    EXPECT_EQ(ads->Showing(), "");
    s.IsAppOpenAdAvailable();
    s.ShowAppOpenAdIfAvailable();

    EXPECT_EQ(Kinds(), (std::vector<std::string>{"start", "banner", "hide_banner", "interstitial",
                                                 "interstitial", "app_open_check", "app_open_show"}));
    // The indexes follow the order above: 0 start, 1 banner, 2 hide, 3 and 4 the two
    // interstitials, 5 the app-open check, 6 the app-open show.
    Json j = ads->RequestsJson();
    EXPECT_EQ(j[1]["position"], "top_left");
    EXPECT_EQ(j[1]["type"], "banner");
    EXPECT_EQ(j[3]["advertiser"], "AppLovin");
    EXPECT_EQ(j[3]["shown"], true);
    EXPECT_EQ(j[4]["advertiser"], "EngineNetwork");
    EXPECT_EQ(j[4]["shown"], false);
    EXPECT_EQ(j[5]["result"], false);  // the app-open ad loads a second after the start
}

struct RewardedCase {
    const char* mode;
    bool calledBack;
    bool completed;
};

TEST_F(LocalAdServiceTest, ARewardedVideoReportsItsOutcomeInALaterFrameOnTheMainThread) {
    // An unavailable video gives no callback at all, not one that says not completed.
    const RewardedCase cases[] = {
        {"complete", true, true}, {"close_early", true, false}, {"unavailable", false, false}};
    const auto mainThread = std::this_thread::get_id();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ads->Configure(Json{{"rewarded", c.mode}, {"rewarded_advertiser", "AppLovin"}});
        int calls = 0;
        // Starts as the opposite of the expected value, so the later check passes only if the
        // callback wrote it.
        bool completed = !c.completed;
        std::string advertiser;
        bool onMain = false;
        int64_t frame = -1;
        AdService::Get().ShowRewardedVideo([&](bool done, const std::string& who) {
            ++calls;
            completed = done;
            advertiser = who;
            onMain = std::this_thread::get_id() == mainThread;
            frame = Time::frameCount();
        });
        // No frame runs between the request and this reading, so a callback in the next frame sees
        // exactly asked + 1.
        int64_t asked = Time::frameCount();
        EXPECT_EQ(calls, 0);  // never inside the request
        // One frame is enough for the callback; the other two would expose a second call. It also
        // has to come before this pass ends, as the lambda holds references to the locals of the
        // loop body.
        Frames(3);
        EXPECT_EQ(calls, c.calledBack ? 1 : 0);
        if (c.calledBack) {
            EXPECT_EQ(completed, c.completed);
            EXPECT_EQ(advertiser, "AppLovin");
            EXPECT_TRUE(onMain);
            EXPECT_EQ(frame, asked + 1);
        }
        EXPECT_EQ(ads->Requests().back().outcome, c.mode);
        EXPECT_EQ(ads->Showing(), "");
    }
}

TEST_F(LocalAdServiceTest, AFullScreenAdStaysUpForItsTimeOrUntilClosedAndAnEarlyCloseIsNotCompleted) {
    ads->Configure(Json{{"show_seconds", 2}});
    bool completed = true;
    int calls = 0;
    AdService::Get().ShowRewardedVideo([&](bool done, const std::string&) {
        ++calls;
        completed = done;
    });
    // One second of the two, so the ad is still up when the interstitial is asked for.
    Frames(60);
    EXPECT_EQ(ads->Showing(), "rewarded");
    EXPECT_EQ(Time::timeScale(), 1);  // the stand-in never pauses the game
    // A second ad while one shows is not shown.
    AdService::Get().ShowInterstitial(Advertiser::Admob);
    EXPECT_FALSE(ads->Requests().back().shown);
    // Closing only ends the ad; the callback waits for the next frame, as it does when a video
    // ends by itself. Since completed began as true, the false below comes from that callback.
    ads->CloseShowing();
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(completed);
}

TEST_F(LocalAdServiceTest, StartIsIdempotentAndTheAppOpenAdIsReadyAfterItsDelay) {
    // Half a second is 30 frames. The 20 and 9 below stop one short, and one more makes the ad
    // ready. Had the second Start begun the load again, it would be ready only after 50.
    ads->Configure(Json{{"app_open_ready_after", 0.5}});
    AdService& s = AdService::Get();
    s.Start();
    Frames(20);
    s.Start();  // ignored: the load already under way is not restarted
    EXPECT_TRUE(ads->Started());
    Frames(9);
    EXPECT_FALSE(s.IsAppOpenAdAvailable());
    Frames(1);
    EXPECT_TRUE(s.IsAppOpenAdAvailable());
    s.ShowAppOpenAdIfAvailable();
    EXPECT_EQ(ads->Showing(), "app_open");
    // Refused because the first is still up, yet it gets its own record, which is the last one.
    s.ShowAppOpenAdIfAvailable();  // one already showing
    EXPECT_FALSE(ads->Requests().back().shown);
    Frames(1);
    // Used up; the next one loads after the same delay.
    EXPECT_FALSE(s.IsAppOpenAdAvailable());
    Frames(30);
    EXPECT_TRUE(s.IsAppOpenAdAvailable());
    auto kinds = Kinds();
    // The ignored second start is still recorded, so the record shows what was asked, not what
    // took effect.
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "start"), 2);

    // Used before any start: served, but no start is recorded, and the log says so.
    AdService::Install(nullptr);
    // Fetched anew, because ads still points to the service that was just replaced. The single
    // record below is the banner, although the service now counts as started.
    LocalAdService::Instance()->ShowBanner(BannerPosition::Top, BannerType::Banner);
    EXPECT_EQ(LocalAdService::Instance()->Requests().size(), 1u);
    EXPECT_TRUE(LocalAdService::Instance()->Started());
    EXPECT_TRUE(Log::Contains("Ad service used before it was started"));
}

// The exception must not escape the frame loop: it ends as a log line that joins its message to
// the place it was thrown.
TEST_F(LocalAdServiceTest, AFaultInACallbackIsLoggedAndBadSettingsAreRefused) {
    AdService::Get().ShowRewardedVideo(
        [](bool, const std::string&) { throw MissingReference("WatchBtn is missing"); });
    Frames(1);
    EXPECT_TRUE(Log::Contains("WatchBtn is missing in a rewarded video callback"));
    // In turn: a value outside the known outcomes, a number where a bool belongs, a negative delay
    // and an unknown key.
    EXPECT_THROW(ads->Configure(Json{{"rewarded", "maybe"}}), std::invalid_argument);
    EXPECT_THROW(ads->Configure(Json{{"interstitial_ready", 1}}), std::invalid_argument);
    EXPECT_THROW(ads->Configure(Json{{"app_open_ready_after", -1}}), std::invalid_argument);
    EXPECT_THROW(ads->Configure(Json{{"banner_colour", "red"}}), std::invalid_argument);
    EXPECT_EQ(ads->Config().rewarded, "complete");  // a refused setting changes nothing
}

}  // namespace
}  // namespace ah::test
