// Harness commands on the advertising stand-in: the record of every ad request, and what the
// stand-in serves (ad readiness, rewarded outcome, app-open delay).
#include "platform/ads/LocalAdService.h"
#include "platform/sim/CommandArgs.h"
#include "platform/sim/Harness.h"
#include "platform/sim/ReplyValues.h"

namespace ah {

using namespace sim;

namespace {
LocalAdService& StandIn() {
    LocalAdService* ads = LocalAdService::Instance();
    if (!ads) throw CommandError("the installed ad service is not the local stand-in");
    return *ads;
}
}  // namespace

Json Harness::Ads(const Json&) {
    return {{"requests", StandIn().RequestsJson()}};
}

Json Harness::AdsConfig(const Json& c) {
    LocalAdService& ads = StandIn();
    Json settings = c;
    settings.erase("cmd");
    try {
        ads.Configure(settings);  // all or nothing: a bad key or value changes nothing
    } catch (const std::invalid_argument& e) {
        throw CommandError(e.what());
    }
    const AdConfig& cfg = ads.Config();
    return Tidy({{"interstitial_ready", cfg.interstitialReady},
                 {"rewarded", cfg.rewarded},
                 {"rewarded_advertiser", cfg.rewardedAdvertiser},
                 {"app_open_ready_after", cfg.appOpenReadyAfter},
                 {"show_seconds", cfg.showSeconds}});
}

}  // namespace ah
