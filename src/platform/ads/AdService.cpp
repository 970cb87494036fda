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
// The installed service, and the same one as the local stand-in when it is that (the ads module
// asks for it every frame: a cast each time would be wasted).
struct ServiceSlot {
    std::unique_ptr<AdService> service;
    LocalAdService* local = nullptr;
    // The cast reads the member because s is empty after the move. The assignment destroys the
    // previous service, so a reference taken from Get must not be kept across an Install.
    void Set(std::unique_ptr<AdService> s) {
        service = std::move(s);
        local = dynamic_cast<LocalAdService*>(service.get());
    }
};
ServiceSlot& Slot() {
    static ServiceSlot slot = [] {
        ServiceSlot s;
        s.Set(std::make_unique<LocalAdService>());
        // Moving the slot keeps local valid, since the service itself stays where it is on the
        // heap.
        return s;
    }();
    return slot;
}
}  // namespace

AdService& AdService::Get() {
    return *Slot().service;
}

void AdService::Install(std::unique_ptr<AdService> service) {
    Slot().Set(service ? std::move(service) : std::make_unique<LocalAdService>());
}

LocalAdService* LocalAdService::Instance() {
    return Slot().local;
}

}  // namespace ah
