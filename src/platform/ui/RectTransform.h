// Layout of a UI widget inside its parent's rectangle: anchors (fractions of the parent), a pivot,
// a size added to the anchored span and a position of the pivot from the anchor point. The screen
// rectangle follows the parent chain up to the canvas. Screen points are pixels, origin at the
// bottom-left corner, y up.
#pragma once

#include "platform/engine/Core.h"

namespace ah {

/// Axis-aligned rectangle (min corner inclusive, max corner inclusive).
struct Rect {
    Vec2 min{0};
    Vec2 max{0};
    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};   // lower-left anchor, fraction of the parent rect
    Vec2 anchorMax{0.5f, 0.5f};   // upper-right anchor
    Vec2 pivot{0.5f, 0.5f};       // fraction of this rect that anchoredPosition places
    Vec2 anchoredPosition{0, 0};  // pivot offset from the anchor reference point, canvas units
    Vec2 sizeDelta{100, 100};     // size beyond the anchors' span, canvas units

    /// Offsets of the lower-left and upper-right corners from their anchors (canvas units).
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    /// This rect in canvas units, from the parent chain (the canvas spans the whole screen).
    /// The transform's local scale (x, y) scales it about the pivot.
    Rect CanvasRect() const;
    /// This rect in screen pixels.
    Rect ScreenRect() const;
    Vec2 ScreenCenter() const { return ScreenRect().Center(); }
    bool ContainsScreenPoint(Vec2 p) const { return ScreenRect().Contains(p); }

    static void Reflect(TypeBuilder<RectTransform>& t);
};

}  // namespace ah
