// A line or block of text.
#pragma once

#include <string>

#include "platform/ui/Graphic.h"

namespace ah {

/// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
  public:
    std::string text;                              // the string shown
    int fontSize = 14;                             // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;  // placement in the rect
    std::string font;      // font file under assets/fonts (or the system's), "" = default
    bool countUp = false;  // a number that changes is shown counting up (or down) to it
    bool cursor = false;   // a blinking cursor after the text while it is being typed

    Text() { color = Color{0.196f, 0.196f, 0.196f, 1}; }

    static void Reflect(TypeBuilder<Text>& t);
};

}  // namespace ah
