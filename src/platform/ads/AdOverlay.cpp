#include "platform/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/LocalAdService.h"

namespace ah {

namespace {
Rect Box(Vec2 center, Vec2 size) {
    return Rect{center - size * 0.5f, center + size * 0.5f};
}
}  // namespace

AdOverlayView AdOverlay::View(const LocalAdService& ads, Vec2 screen) {
    AdOverlayView v;
    // The scenes' canvas rule: 1920x1080 scaled by the mean (in logarithms) of width and height.
    v.scale = std::sqrt(std::max(1.f, screen.x) / 1920.f * std::max(1.f, screen.y) / 1080.f);
    const float s = v.scale;
    if (ads.BannerVisible()) {
        // A phone's 320x50 banner, anchored where it was asked for (the top-left by default); on a
        // narrow screen it keeps to two fifths of the width, so the top middle stays free.
        float width = std::min(780.f * s, 0.4f * screen.x);
        Vec2 size(width, width * 120.f / 780.f);
        BannerPosition at = ads.BannerAt();
        float x = at == BannerPosition::TopLeft || at == BannerPosition::BottomLeft ? size.x / 2
                  : at == BannerPosition::TopRight || at == BannerPosition::BottomRight
                      ? screen.x - size.x / 2
                      : screen.x / 2;
        bool bottom = at == BannerPosition::Bottom || at == BannerPosition::BottomLeft ||
                      at == BannerPosition::BottomRight;
        float y = at == BannerPosition::Center ? screen.y / 2 : bottom ? size.y / 2 : screen.y - size.y / 2;
        v.banner = true;
        v.bannerRect = Box(Vec2(x, y), size);
    }
    v.fullScreen = ads.Showing();
    if (v.fullScreen.empty()) return v;
    v.picture = Box(screen * 0.5f, Vec2(1200 * s, 675 * s));
    v.close = Box(Vec2(screen.x - 95 * s, screen.y - 95 * s), Vec2(130 * s, 130 * s));
    double elapsed = ads.ShowElapsed();
    if (v.fullScreen == "rewarded") {
        v.closeShown = true;
        double length = ads.ShowLength();
        v.progress = length > 0 ? static_cast<float>(std::clamp(elapsed / length, 0.0, 1.0)) : 1.f;
        v.progressBar = Box(Vec2(screen.x / 2, screen.y / 2 - 400 * s), Vec2(1200 * s, 36 * s));
    } else {
        v.closeShown = elapsed + 1e-9 >= kCloseAfter;
        v.closeIn = v.closeShown ? 0 : static_cast<int>(std::ceil(kCloseAfter - elapsed));
    }
    return v;
}

bool AdOverlay::Tap(LocalAdService& ads, Vec2 screen, Vec2 point) {
    AdOverlayView v = View(ads, screen);
    if (v.fullScreen.empty()) return false;
    if (v.closeShown && v.close.Contains(point)) ads.CloseShowing();
    return true;
}

}  // namespace ah
