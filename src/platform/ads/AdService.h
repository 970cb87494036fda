// The advertising service the game asks for ads. No request reports failure: when no ad is
// ready nothing is shown and the game goes on. Callbacks run on the main thread in a later frame,
// never inside the request. The process has one service (AdService::Get()): the local stand-in
// (LocalAdService.h) unless the app installs another.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ah {

enum class Advertiser { Admob = 0, AppLovin = 1, EngineNetwork = 2 };
enum class BannerPosition { Top = 0, TopLeft, TopRight, Bottom, BottomLeft, BottomRight, Center };
enum class BannerType { Banner = 0, SmartBanner, Adaptive };

const char* ToString(Advertiser a);
const char* ToString(BannerPosition p);
const char* ToString(BannerType t);

/// Called when a rewarded video closes: watched to the end, and the advertiser that showed it.
using RewardedCallback = std::function<void(bool completed, const std::string& advertiser)>;

class AdService {
  public:
    virtual ~AdService() = default;

    /// Prepare every advertiser. The first call of a run starts the service; later calls do nothing.
    virtual void Start() = 0;
    /// Show a banner at `position`; it stays until hidden (a new request moves it).
    virtual void ShowBanner(BannerPosition position, BannerType type) = 0;
    virtual void HideBanner() = 0;
    /// Show a full-screen ad of `advertiser` if one is ready; the caller does not wait for it.
    virtual void ShowInterstitial(Advertiser advertiser) = 0;
    /// Show a rewarded video; `onClosed` runs when it closes. No video ready: nothing is shown
    /// and `onClosed` is never called.
    virtual void ShowRewardedVideo(RewardedCallback onClosed) = 0;
    /// An app-open ad is loaded.
    virtual bool IsAppOpenAdAvailable() = 0;
    /// Show the loaded app-open ad unless none is loaded or an ad is already showing.
    virtual void ShowAppOpenAdIfAvailable() = 0;

    /// The process's service.
    static AdService& Get();
    /// Install another service (nullptr: back to the local stand-in).
    static void Install(std::unique_ptr<AdService> service);
};

}  // namespace ah
