// How a text fits its rectangle: the largest size up to the asked one at which it fits, on one
// line or, in a box tall enough for two lines, wrapped to the box's width. The measuring is the
// renderer's (the font); this is the rule, kept apart so it is the same on every platform.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/Math.h"

namespace ah {

struct TextFit {
    int pixelSize = 0;  // the size to draw at
    bool wrap = false;  // wrapped to the box's width
};

/// `measure(pixelSize, wrapWidth)` gives the drawn size of the text (wrapWidth 0: one line) and
/// the height of one line in `lineHeight`. Never smaller than `minPixelSize`; a text that does
/// not fit even then is drawn at that size (clipped by nothing, but as small as it goes).
TextFit FitText(int pixelSize, Vec2 box,
                const std::function<Vec2(int px, int wrapWidth, float& lineHeight)>& measure,
                int minPixelSize = 8);

}  // namespace ah
