#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/ui/Ui.h"

namespace ah {

float Canvas::ScaleFactor() const {
    Vec2 screen = Ui::ScreenSize();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // Blend in log space so a screen twice as wide and half as high keeps the scale at 1.
    float lw = std::log2(screen.x / referenceResolution.x);
    float lh = std::log2(screen.y / referenceResolution.y);
    return std::exp2(math::Lerp(lw, lh, matchWidthOrHeight));
}

Vec2 Canvas::CanvasSize() const {
    return Ui::ScreenSize() / ScaleFactor();
}

Canvas* Canvas::RootOf(const SceneObject& o) {
    Canvas* root = nullptr;
    for (const Transform* t = &o.Xform(); t; t = t->Parent())
        if (auto* c = t->Object().GetComponent<Canvas>()) root = c;
    return root;
}

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field<&Canvas::referenceResolution>("referenceResolution")
        .Field<&Canvas::matchWidthOrHeight>("matchWidthOrHeight")
        .Field<&Canvas::sortingOrder>("sortingOrder");
}

}  // namespace ah
