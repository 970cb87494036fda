/*
 * Computes a widget's rectangle afresh on each call by recursing up the parents to the canvas,
 * then scales it to pixels. Nothing is cached, so a changed anchor or parent shows at the next
 * query.
 */
#include "platform/ui/RectTransform.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Ui.h"

namespace ah {

namespace {

// The rectangle children lay out in: the nearest RectTransform above, else the whole canvas.
Rect ParentRect(const SceneObject& o) {
    // Objects without a RectTransform are passed over, so a plain grouping object does not affect
    // the layout.
    for (const Transform* t = o.Xform().Parent(); t; t = t->Parent())
        if (auto* rt = t->Object().GetComponent<RectTransform>()) return rt->CanvasRect();
    Canvas* canvas = Canvas::RootOf(o);
    return Rect{Vec2(0), canvas ? canvas->CanvasSize() : Ui::ScreenSize()};
}

}  // namespace

Vec2 RectTransform::OffsetMin() const {
    return anchoredPosition - sizeDelta * pivot;
}
Vec2 RectTransform::OffsetMax() const {
    return anchoredPosition + sizeDelta * (Vec2(1) - pivot);
}

// Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, size 100
// and position 0, setting -30 gives d = 20, size 80 and position 10, so the corners lie at -30 and
// 50.
void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 d = v - OffsetMin();
    sizeDelta -= d;
    anchoredPosition += d * (Vec2(1) - pivot);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 d = v - OffsetMax();
    sizeDelta += d;
    anchoredPosition += d * pivot;
}

Rect RectTransform::CanvasRect() const {
    // A root canvas covers the screen whatever its own layout says.
    if (GetComponent<Canvas>() && Canvas::RootOf(Object()) == GetComponent<Canvas>())
        return Rect{Vec2(0), GetComponent<Canvas>()->CanvasSize()};
    Rect parent = ParentRect(Object());
    Vec2 psize = parent.Size();
    Vec2 amin = parent.min + psize * anchorMin;
    Vec2 amax = parent.min + psize * anchorMax;
    Vec2 size = (amax - amin) + sizeDelta;
    // The pivot is placed at its own fraction of the anchored span. In a parent 200 wide with
    // anchors 0 and 1, sizeDelta -20 and pivot 0.5, the size is 180 and the pivot sits at 100,
    // giving 10 to 190.
    Vec2 pivotAt = amin + (amax - amin) * pivot + anchoredPosition;
    Vec3 s3 = Xform().LocalScale();
    Vec2 scaled = size * Vec2(s3.x, s3.y);
    Rect r{pivotAt - scaled * pivot, pivotAt - scaled * pivot + scaled};
    // A negative scale mirrors; keep min below max so hit tests still work.
    if (r.min.x > r.max.x) std::swap(r.min.x, r.max.x);
    if (r.min.y > r.max.y) std::swap(r.min.y, r.max.y);
    return r;
}

Rect RectTransform::ScreenRect() const {
    Rect r = CanvasRect();
    Canvas* canvas = Canvas::RootOf(Object());
    // Without a canvas, canvas units count as pixels.
    float k = canvas ? canvas->ScaleFactor() : 1.f;
    return Rect{r.min * k, r.max * k};
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.Field<&RectTransform::anchorMin>("anchorMin")
        .Field<&RectTransform::anchorMax>("anchorMax")
        .Field<&RectTransform::pivot>("pivot")
        .Field<&RectTransform::anchoredPosition>("anchoredPosition")
        .Field<&RectTransform::sizeDelta>("sizeDelta")
        .Property<&RectTransform::OffsetMin, &RectTransform::SetOffsetMin>("offsetMin")
        .Property<&RectTransform::OffsetMax, &RectTransform::SetOffsetMax>("offsetMax");
}

}  // namespace ah
