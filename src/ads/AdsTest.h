// Test buttons for every kind of ad: a banner at the top and app-open attempts from the start,
// interstitials of each advertiser and a rewarded video that pays nothing.
#pragma once

#include <string>

#include "platform/engine/Core.h"

namespace ah {

class AdsTest : public Component {
  public:
    static constexpr float kAppOpenRetrySeconds = 0.6f;

    void Start() override;

    /// Show the app-open ad when one has loaded, otherwise try again in 0.6 s.
    void ShowAppOpeneAds();
    void InterstialAds();               // interstitial from Admob
    void EngineNetworkInterstialAds();  // interstitial from EngineNetwork
    void ApplovinInterstialAds();       // interstitial from AppLovin
    void RewardedVideoAds();            // rewarded video; the outcome is only logged
    void CompleteMethod(bool completed, const std::string& advertiser);

    static void Reflect(TypeBuilder<AdsTest>& t);
};

}  // namespace ah
