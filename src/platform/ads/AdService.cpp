#include "platform/ads/AdService.h"

#include "platform/ads/LocalAdService.h"

namespace ah {

const char* ToString(Advertiser a) {
    switch (a) {
        case Advertiser::Admob:
            return "Admob";
        case Advertiser::AppLovin:
            return "AppLovin";
        case Advertiser::EngineNetwork:
            return "EngineNetwork";
    }
    return "Admob";
}

const char* ToString(BannerPosition p) {
    switch (p) {
        case BannerPosition::Top:
            return "top";
        case BannerPosition::TopLeft:
            return "top_left";
        case BannerPosition::TopRight:
            return "top_right";
        case BannerPosition::Bottom:
            return "bottom";
        case BannerPosition::BottomLeft:
            return "bottom_left";
        case BannerPosition::BottomRight:
            return "bottom_right";
        case BannerPosition::Center:
            return "center";
    }
    return "top";
}

const char* ToString(BannerType t) {
    switch (t) {
        case BannerType::Banner:
            return "banner";
        case BannerType::SmartBanner:
            return "smart";
        case BannerType::Adaptive:
            return "adaptive";
    }
    return "banner";
}

namespace {
std::unique_ptr<AdService>& Slot() {
    static std::unique_ptr<AdService> service = std::make_unique<LocalAdService>();
    return service;
}
}  // namespace

AdService& AdService::Get() {
    return *Slot();
}

void AdService::Install(std::unique_ptr<AdService> service) {
    Slot() = service ? std::move(service) : std::make_unique<LocalAdService>();
}

LocalAdService* LocalAdService::Instance() {
    return dynamic_cast<LocalAdService*>(Slot().get());
}

}  // namespace ah
