/*
 * Simulates an ad network inside the process. Each request is recorded with its frame, and a
 * full-screen one that can be served becomes the showing state, which blocks further full-screen
 * ads until it ends. Advance moves the clock and, in a later frame, ends the show and delivers the
 * rewarded callback. Times are measured on that clock, so nothing loads or closes unless Advance
 * is called.
 */
#include "platform/ads/LocalAdService.h"

#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Time.h"

namespace ah {

nlohmann::json AdRequest::ToJson() const {
    nlohmann::json j = {{"kind", kind}, {"frame", frame}};
    if (!advertiser.empty()) j["advertiser"] = advertiser;
    if (!position.empty()) j["position"] = position;
    if (!type.empty()) j["type"] = type;
    // A check only answers a question, so it carries its result instead of a shown flag; start and
    // hide_banner carry neither.
    if (kind == "app_open_check")
        j["result"] = result;
    else if (kind != "start" && kind != "hide_banner")
        j["shown"] = shown;
    if (!outcome.empty()) j["outcome"] = outcome;
    return j;
}

namespace {
AdRequest Req(const char* kind) {
    AdRequest r;
    r.kind = kind;
    return r;
}
}  // namespace

void LocalAdService::Record(AdRequest r) {
    r.frame = static_cast<long>(Time::frameCount());
    requests_.push_back(std::move(r));
}

void LocalAdService::Start() {
    Record(Req("start"));
    EnsureStarted();
}

void LocalAdService::EnsureStarted() {
    // A repeated Start is recorded but must not push back the app-open delay that is already
    // running.
    if (started_) return;
    started_ = true;
    appOpenReadyAt_ = clock_ + config_.appOpenReadyAfter;
}

// A request before Start still works, as the networks initialise themselves on first use; the
// record shows no start, so a scene that forgot it is easy to spot.
void LocalAdService::StartOnFirstUse() {
    if (started_) return;
    Log::Warning("Ad service used before it was started");
    EnsureStarted();
}

void LocalAdService::ShowBanner(BannerPosition position, BannerType type) {
    StartOnFirstUse();
    bannerVisible_ = true;
    bannerPosition_ = position;
    AdRequest r = Req("banner");
    r.position = ToString(position);
    r.type = ToString(type);
    r.shown = true;
    Record(std::move(r));
}

void LocalAdService::HideBanner() {
    // Hiding does not start the service, unlike the other requests.
    bannerVisible_ = false;
    Record(Req("hide_banner"));
}

void LocalAdService::ShowInterstitial(Advertiser advertiser) {
    StartOnFirstUse();
    bool show = config_.interstitialReady && showing_.empty();
    AdRequest r = Req("interstitial");
    r.advertiser = ToString(advertiser);
    r.shown = show;
    Record(std::move(r));
    if (show) BeginShow("interstitial", nullptr, false, ToString(advertiser));
}

void LocalAdService::ShowRewardedVideo(RewardedCallback onClosed) {
    StartOnFirstUse();
    const std::string& mode = config_.rewarded;
    bool show = mode != "unavailable" && showing_.empty();
    AdRequest r = Req("rewarded");
    r.advertiser = config_.rewardedAdvertiser;
    r.shown = show;
    // This is the outcome configured at the time of the request; closing the video by hand later
    // does not alter the record.
    r.outcome = show ? mode : std::string("unavailable");
    Record(std::move(r));
    // With "close_early" the video still stays up for the full showSeconds, but its callback gets
    // completed = false.
    if (show) BeginShow("rewarded", std::move(onClosed), mode == "complete", config_.rewardedAdvertiser);
}

bool LocalAdService::IsAppOpenAdAvailable() {
    StartOnFirstUse();
    // Stays true while an interstitial or rewarded video shows, although ShowAppOpenAdIfAvailable
    // then refuses. The small tolerance absorbs rounding in the summed clock.
    bool ready = showing_ != "app_open" && clock_ + 1e-9 >= appOpenReadyAt_;
    AdRequest r = Req("app_open_check");
    r.result = ready;
    Record(std::move(r));
    return ready;
}

void LocalAdService::ShowAppOpenAdIfAvailable() {
    StartOnFirstUse();
    bool ready = showing_.empty() && clock_ + 1e-9 >= appOpenReadyAt_;
    AdRequest r = Req("app_open_show");
    r.shown = ready;
    Record(std::move(r));
    if (ready) BeginShow("app_open", nullptr, false, "");
}

void LocalAdService::BeginShow(const std::string& what, RewardedCallback cb, bool completes,
                               std::string advertiser) {
    showing_ = what;
    showStartedAt_ = clock_;
    showEndsAt_ = clock_ + config_.showSeconds;
    showFrame_ = static_cast<long>(Time::frameCount());
    showCompletes_ = completes;
    showAdvertiser_ = std::move(advertiser);
    showCallback_ = std::move(cb);
}

// Only moves the end to now. The next due Advance finishes the show, so the callback does not run
// inside the tap that closed it.
void LocalAdService::CloseShowing() {
    if (showing_.empty()) return;
    // Closed by the player before the end: a rewarded video is not watched to the end.
    showCompletes_ = false;
    showEndsAt_ = clock_;
}

void LocalAdService::FinishShow(bool completed) {
    std::string what = showing_;
    RewardedCallback cb = std::move(showCallback_);
    std::string advertiser = showAdvertiser_;
    // The state is cleared before the callback runs, because the callback may request another ad:
    // a showing_ still set would refuse it, and clearing afterwards would wipe out the new show.
    showing_.clear();
    showCallback_ = nullptr;
    // A shown app-open ad is used up; the next one loads after the same delay.
    if (what == "app_open") appOpenReadyAt_ = clock_ + config_.appOpenReadyAfter;
    if (!cb) return;
    // A standard exception from the game's callback is logged here so that it does not break the
    // frame. The callback has already been taken out, so it is not run again.
    try {
        cb(completed, advertiser);
    } catch (const MissingReference& e) {
        Log::Error("MissingReference: " + std::string(e.what()) + " in a rewarded video callback");
    } catch (const std::exception& e) {
        Log::Error("Exception: " + std::string(e.what()) + " in a rewarded video callback");
    }
}

// Finishes at most one show per call: an ad started by the callback has the current frame as its
// showFrame_ and waits for a later one. With showSeconds 2, a show begun at clock 5 ends once the
// clock reaches 7.
void LocalAdService::Advance(float unscaledDt) {
    clock_ += unscaledDt;
    // Closes come in a later frame than the request, never inside it.
    if (!showing_.empty() && static_cast<long>(Time::frameCount()) > showFrame_ &&
        clock_ + 1e-9 >= showEndsAt_)
        FinishShow(showCompletes_);
}

void LocalAdService::Configure(const nlohmann::json& j) {
    if (!j.is_object()) throw std::invalid_argument("ads_config expects an object");
    // Changes go into a copy that is stored only at the end, so a bad key or value throws with the
    // old configuration intact.
    AdConfig c = config_;
    for (auto& [key, v] : j.items()) {
        if (key == "interstitial_ready") {
            if (!v.is_boolean()) throw std::invalid_argument("interstitial_ready must be a bool");
            c.interstitialReady = v.get<bool>();
        } else if (key == "rewarded") {
            if (!v.is_string() || (v != "complete" && v != "close_early" && v != "unavailable"))
                throw std::invalid_argument(
                    "rewarded must be \"complete\", \"close_early\" or \"unavailable\"");
            c.rewarded = v.get<std::string>();
        } else if (key == "rewarded_advertiser") {
            if (!v.is_string()) throw std::invalid_argument("rewarded_advertiser must be a string");
            c.rewardedAdvertiser = v.get<std::string>();
        } else if (key == "app_open_ready_after") {
            if (!v.is_number() || v.get<double>() < 0)
                throw std::invalid_argument("app_open_ready_after must be seconds >= 0");
            c.appOpenReadyAfter = v.get<float>();
        } else if (key == "show_seconds") {
            if (!v.is_number() || v.get<double>() < 0)
                throw std::invalid_argument("show_seconds must be seconds >= 0");
            c.showSeconds = v.get<float>();
        } else {
            throw std::invalid_argument("unknown ads_config key " + key);
        }
    }
    // A new app-open delay counts from now for an ad not loaded yet.
    if (j.contains("app_open_ready_after") && started_ && clock_ < appOpenReadyAt_)
        appOpenReadyAt_ = clock_ + c.appOpenReadyAfter;
    config_ = c;
}

nlohmann::json LocalAdService::RequestsJson() const {
    nlohmann::json out = nlohmann::json::array();
    for (auto& r : requests_) out.push_back(r.ToJson());
    return out;
}

// Assigns in place, so the pointer that Instance returns stays valid. A pending rewarded callback
// is dropped without being called, and the configuration returns to its defaults.
void LocalAdService::Reset() {
    *this = LocalAdService();
}

}  // namespace ah
