/*
 * Keeps the pointer from the game while a full-screen ad is showing. A release is turned into a
 * tap on the overlay, and other pointer events are simply swallowed; with no ad up, or for other
 * event types, the event is left to the caller.
 */
#include "AdScreen.h"

#include "platform/ads/AdOverlay.h"
#include "platform/ads/LocalAdService.h"

namespace ah {

void ConfigureAdScreen(float showSeconds) {
    AdService::Get();  // the stand-in is the default service
    if (LocalAdService* ads = LocalAdService::Instance()) ads->Config().showSeconds = showSeconds;
}

bool AdScreenTakes(const SDL_Event& e, int width, int height) {
    LocalAdService* ads = LocalAdService::Instance();
    if (!ads || ads->Showing().empty()) return false;
    Vec2 screen(static_cast<float>(width), static_cast<float>(height));
    switch (e.type) {
        case SDL_MOUSEBUTTONUP:
            // SDL can send a mouse event for a touch too; the finger case below already taps for
            // it.
            if (e.button.which != SDL_TOUCH_MOUSEID)
                AdOverlay::Tap(
                    *ads, screen,
                    Vec2(static_cast<float>(e.button.x), screen.y - static_cast<float>(e.button.y)));
            return true;
        case SDL_FINGERUP:
            // Finger positions run from 0 to 1 with y downwards, taps are in pixels with y
            // upwards: on 800 by 600, (0.5, 0.25) becomes (400, 450).
            AdOverlay::Tap(*ads, screen, Vec2(e.tfinger.x * screen.x, (1.f - e.tfinger.y) * screen.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
            return true;
        default:
            return false;
    }
}

}  // namespace ah
