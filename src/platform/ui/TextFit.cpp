#include "platform/ui/TextFit.h"

#include <algorithm>
#include <cmath>

namespace ah {

namespace {
int Smaller(int px, int floorPx) {
    return std::max(floorPx, std::min(px - 1, static_cast<int>(std::floor(px * 0.92f))));
}
}  // namespace

// A caption keeps to one line while a little smaller still reads well (down to three quarters of
// its size); past that a box with room for two lines wraps it; only then does it shrink further,
// on one line while it can.
TextFit FitText(int pixelSize, Vec2 box, const std::function<Vec2(int, int, float&)>& measure,
                int minPixelSize) {
    const int wrapWidth = std::max(1, static_cast<int>(std::floor(box.x)));
    const int start = std::max(pixelSize, minPixelSize);
    const int oneLineFloor = std::max(minPixelSize, static_cast<int>(std::ceil(start * 0.75f)));
    auto fitsOneLine = [&](int px, float& line) {
        Vec2 s = measure(px, 0, line);
        return s.x <= box.x && s.y <= box.y;
    };
    auto fitsWrapped = [&](int px) {
        float line = 0;
        Vec2 s = measure(px, wrapWidth, line);
        return box.y >= 2 * line && s.x <= box.x && s.y <= box.y;
    };
    float line = 0;
    for (int px = start;; px = Smaller(px, oneLineFloor)) {
        if (fitsOneLine(px, line)) return {px, false};
        if (px <= oneLineFloor) break;
    }
    for (int px = start;; px = Smaller(px, oneLineFloor)) {
        if (fitsWrapped(px)) return {px, true};
        if (px <= oneLineFloor) break;
    }
    for (int px = oneLineFloor; px > minPixelSize;) {
        px = Smaller(px, minPixelSize);
        if (fitsOneLine(px, line)) return {px, false};
        if (fitsWrapped(px)) return {px, true};
    }
    measure(minPixelSize, 0, line);
    return {minPixelSize, box.y >= 2 * line};
}

}  // namespace ah
