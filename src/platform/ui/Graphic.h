// Base of the drawn widgets (Image, Text): a colour with alpha, and whether taps stop at it.
#pragma once

#include "platform/engine/Core.h"

namespace ah {

class RectTransform;

class Graphic : public Component {
  public:
    Color color{1, 1, 1, 1};    // tint, alpha 0 = invisible (but still hit when raycastTarget)
    bool raycastTarget = true;  // taps on it stop here (and go to the widget it belongs to)

    /// The RectTransform on the same object, or nullptr.
    RectTransform* Rect() const;

    static void Reflect(TypeBuilder<Graphic>& t);
};

}  // namespace ah
