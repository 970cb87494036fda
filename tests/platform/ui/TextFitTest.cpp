// Fitting a text to its rectangle, measured as a font of fixed advance would: every character is
// 0.6 of the size wide, a line is 1.2 of the size tall, and wrapping breaks between words.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "platform/ui/TextFit.h"

using namespace ah;

namespace {

// Stands in for a font. A wrap of 0 means one unbroken line, otherwise it is the width in pixels
// to break at. The line height is written to line before either return, so the caller gets it in
// both modes.
Vec2 Measure(const std::string& s, int px, int wrap, float& line) {
    line = 1.2f * px;
    float adv = 0.6f * px;
    if (wrap == 0) return Vec2(adv * static_cast<float>(s.size()), line);
    std::istringstream words(s);
    float widest = 0, x = 0;
    int lines = 1;
    for (std::string w; words >> w;) {
        float ww = adv * static_cast<float>(w.size());
        // The x > 0 test keeps a word that is wider than the box on its own line instead of
        // opening an empty one; widest then exceeds wrap, which tells the caller it does not fit.
        if (x > 0 && x + adv + ww > static_cast<float>(wrap)) {
            ++lines;
            x = 0;
        }
        x += (x > 0 ? adv : 0) + ww;
        widest = std::max(widest, x);
    }
    return Vec2(widest, line * static_cast<float>(lines));
}

TEST(TextFit, KeepsTheSizeShrinksOrWrapsAsTheBoxAllows) {
    struct Case {
        const char* what;
        std::string text;
        int px;
        Vec2 box;
        bool wrap;
        int minPx, maxPx;  // the size it may come out at
    };
    // "More games" is 10 characters, 6 px wide per unit of size, so 190 allows at most 31. The
    // long sentence at 46 holds 39 characters a line and breaks into three lines, 165.6 tall,
    // within 220.
    const std::vector<Case> cases = {
        {"fits as asked", "OK", 34, {300, 130}, false, 34, 34},
        {"a little too long: smaller, still one line", "More games", 34, {190, 130}, false, 26, 31},
        {"much too long in a tall box: wrapped at full size",
         "Load 2 cars onto the truck, drive it across the city and unload them in the yard",
         46,
         {1100, 220},
         true,
         46,
         46},
        {"much too long in a one-line box: shrunk",
         "Leave the haul for today, then?",
         60,
         {500, 50},
         false,
         8,
         27},
        {"nothing fits: the smallest size",
         "an extremely long caption in a very small box",
         40,
         {20, 10},
         false,
         8,
         8},
    };
    for (const Case& c : cases) {
        TextFit fit = FitText(c.px, c.box,
                              [&](int px, int wrap, float& line) { return Measure(c.text, px, wrap, line); });
        EXPECT_EQ(fit.wrap, c.wrap) << c.what;
        EXPECT_GE(fit.pixelSize, c.minPx) << c.what;
        EXPECT_LE(fit.pixelSize, c.maxPx) << c.what;
        // Cases whose lower bound is 8 are left out, because the last one overflows its box even
        // at that size.
        if (c.minPx > 8) {  // what it chose really fits
            float line = 0;
            Vec2 s = Measure(c.text, fit.pixelSize, fit.wrap ? static_cast<int>(c.box.x) : 0, line);
            EXPECT_LE(s.x, c.box.x) << c.what;
            EXPECT_LE(s.y, c.box.y) << c.what;
        }
    }
}

}  // namespace
