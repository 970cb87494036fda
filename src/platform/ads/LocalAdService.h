// The local stand-in for the advertising network: records every request in order, serves ads
// by a configurable readiness, and "shows" them as a state the app's renderer draws as a banner
// strip and full-screen overlays. A full-screen ad closes after `showSeconds` of real time
// (0: at the next frame) or when the player taps its close button (CloseShowing). Rewarded
// callbacks and closes are delivered by the ad module at the start of a later frame, on the main
// thread. The time scale is left alone: a caller that wants the game paused pauses it.
#pragma once

#include <deque>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/ads/AdService.h"

namespace ah {

/// What the stand-in serves (the harness's "ads_config" sets these by the same names).
struct AdConfig {
    bool interstitialReady = true;             // "interstitial_ready"
    std::string rewarded = "complete";         // "rewarded": "complete", "close_early" or "unavailable"
    std::string rewardedAdvertiser = "Admob";  // "rewarded_advertiser": the name the callback gets
    float appOpenReadyAfter = 1;  // "app_open_ready_after": seconds after start (and after each show)
    float showSeconds = 0;        // "show_seconds": how long a full-screen ad stays up
};

/// One recorded request.
struct AdRequest {
    std::string kind;  // start, banner, hide_banner, interstitial, rewarded, app_open_check, app_open_show
    std::string advertiser;  // interstitial, rewarded
    std::string position;    // banner
    std::string type;        // banner
    bool shown = false;      // an ad was shown (banner, interstitial, rewarded, app_open_show)
    bool result = false;     // app_open_check: the answer
    std::string outcome;     // rewarded: "complete", "close_early", "unavailable"
    long frame = 0;          // frame the request was made in
    nlohmann::json ToJson() const;
};

class LocalAdService : public AdService {
  public:
    void Start() override;
    void ShowBanner(BannerPosition position, BannerType type) override;
    void HideBanner() override;
    void ShowInterstitial(Advertiser advertiser) override;
    void ShowRewardedVideo(RewardedCallback onClosed) override;
    bool IsAppOpenAdAvailable() override;
    void ShowAppOpenAdIfAvailable() override;

    // ---- Stand-in controls (harness, tests, the app's overlay) ----
    AdConfig& Config() { return config_; }
    /// Apply {"interstitial_ready": b, "rewarded": s, "app_open_ready_after": t, ...}; throws
    /// std::invalid_argument on an unknown key or a bad value.
    void Configure(const nlohmann::json& j);
    const std::vector<AdRequest>& Requests() const { return requests_; }
    nlohmann::json RequestsJson() const;
    void ClearRequests() { requests_.clear(); }
    bool Started() const { return started_; }
    bool BannerVisible() const { return bannerVisible_; }
    BannerPosition BannerAt() const { return bannerPosition_; }
    /// The full-screen ad showing: "" (none), "interstitial", "rewarded", "app_open".
    const std::string& Showing() const { return showing_; }
    /// The player closed the showing ad (the app's close button); a rewarded one closes early.
    void CloseShowing();
    /// Real seconds the showing ad has been up, and how long it stays up unless closed.
    double ShowElapsed() const { return showing_.empty() ? 0 : clock_ - showStartedAt_; }
    double ShowLength() const { return showing_.empty() ? 0 : showEndsAt_ - showStartedAt_; }
    /// The showing rewarded video will pay at its end (the configuration said "complete").
    bool ShowCompletes() const { return showCompletes_; }
    /// Ad module: advance real time and deliver due closes and callbacks.
    void Advance(float unscaledDt);
    /// Back to a fresh process (tests).
    void Reset();

    /// The stand-in, when it is the installed service (nullptr otherwise).
    static LocalAdService* Instance();

  private:
    void Record(AdRequest r);
    void EnsureStarted();
    void StartOnFirstUse();
    void BeginShow(const std::string& what, RewardedCallback cb, bool completes, std::string advertiser);
    void FinishShow(bool completed);
    bool started_ = false;
    double clock_ = 0;           // real seconds the module has advanced
    double appOpenReadyAt_ = 0;  // clock time the next app-open ad is loaded
    bool appOpenLoaded_ = false;
    bool bannerVisible_ = false;
    BannerPosition bannerPosition_ = BannerPosition::Top;
    std::string showing_;
    double showEndsAt_ = 0;
    double showStartedAt_ = 0;
    long showFrame_ = 0;  // frame the show began (closes come in a later one)
    bool showCompletes_ = false;
    std::string showAdvertiser_;
    RewardedCallback showCallback_;
    std::vector<AdRequest> requests_;
    AdConfig config_;
};

}  // namespace ah
