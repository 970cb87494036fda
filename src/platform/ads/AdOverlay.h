// What the local ad stand-in shows on the screen, laid out the same for every renderer: the
// banner strip, and over everything a full-screen ad with its close button. An interstitial (or
// app-open ad) offers its close only after a short count; a rewarded video shows its progress and
// offers an early close from the start (closing early forfeits the reward). While a full-screen
// ad shows, every tap goes to it. Which ad shows, for how long and how it ends stays the stand-in's.
#pragma once

#include <string>

#include "platform/engine/Math.h"
#include "platform/ui/RectTransform.h"

namespace ah {

class LocalAdService;

struct AdOverlayView {
    bool banner = false;
    Rect bannerRect;
    std::string fullScreen;  // "", "interstitial", "rewarded", "app_open"
    Rect picture;            // the advert's picture
    bool closeShown = false;
    Rect close;          // the close button
    int closeIn = 0;     // whole seconds until the close shows (0: shown)
    float progress = 0;  // rewarded: 0..1 of the video watched
    Rect progressBar;
    float scale = 1;  // screen pixels per canvas unit
};

class AdOverlay {
  public:
    static constexpr double kCloseAfter = 3;  // seconds before an interstitial can be closed

    /// The layout for a screen of `screen` pixels (canvas of 1920x1080 scaled as the scenes are).
    static AdOverlayView View(const LocalAdService& ads, Vec2 screen);
    /// A tap at `point` (pixels, origin bottom-left). True when the overlay took it (a full-screen
    /// ad shows); the close button, when shown, closes the ad.
    static bool Tap(LocalAdService& ads, Vec2 screen, Vec2 point);
};

}  // namespace ah
