/*
 * Looks up the layout rectangle on each call and registers the shared drawing fields with
 * reflection.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/RectTransform.h"

namespace ah {

RectTransform* Graphic::Rect() const {
    return GetComponent<RectTransform>();
}

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    t.Field<&Graphic::color>("color").Field<&Graphic::raycastTarget>("raycastTarget");
}

}  // namespace ah
