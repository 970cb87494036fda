/*
 * Sends each kind of ad request to the shared AdService. Start asks for the banner and then enters
 * the app-open attempt, which schedules itself again through Invoke until an ad is available. The
 * other requests run once per call, and the rewarded video's outcome comes back to CompleteMethod
 * through the callback built by RewardedLog::To.
 */
#include "ads/AdsTest.h"

#include "ads/RewardedLog.h"
#include "platform/ads/AdService.h"

namespace ah {

void AdsTest::Start() {
    AdService::Get().ShowBanner(BannerPosition::Top, BannerType::Banner);
    ShowAppOpeneAds();
}

void AdsTest::ShowAppOpeneAds() {
    AdService& ads = AdService::Get();
    // Showing the ad schedules no further attempt, so the retry chain ends here.
    if (ads.IsAppOpenAdAvailable())
        ads.ShowAppOpenAdIfAvailable();
    else
        Invoke(&AdsTest::ShowAppOpeneAds, kAppOpenRetrySeconds);
    Log::Info("Add Not Call");
}

void AdsTest::InterstialAds() {
    AdService::Get().ShowInterstitial(Advertiser::Admob);
}
void AdsTest::EngineNetworkInterstialAds() {
    AdService::Get().ShowInterstitial(Advertiser::EngineNetwork);
}
void AdsTest::ApplovinInterstialAds() {
    AdService::Get().ShowInterstitial(Advertiser::AppLovin);
}

void AdsTest::RewardedVideoAds() {
    // With no ifGone argument, a component destroyed before the video closes still gets its
    // outcome line logged.
    AdService::Get().ShowRewardedVideo(RewardedLog::To(*this, &AdsTest::CompleteMethod));
}

void AdsTest::CompleteMethod(bool completed, const std::string& advertiser) {
    RewardedLog::Write(completed, advertiser);
}

void AdsTest::Reflect(TypeBuilder<AdsTest>& t) {
    t.Method<&AdsTest::ShowAppOpeneAds>("ShowAppOpeneAds")
        .Method<&AdsTest::InterstialAds>("InterstialAds")
        .Method<&AdsTest::EngineNetworkInterstialAds>("EngineNetworkInterstialAds")
        .Method<&AdsTest::ApplovinInterstialAds>("ApplovinInterstialAds")
        .Method<&AdsTest::RewardedVideoAds>("RewardedVideoAds");
}

}  // namespace ah
