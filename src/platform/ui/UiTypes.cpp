// Registers the component types of this folder with the reflection registry.
#include "AllTypes.h"
#include "platform/engine/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace ah {

// Graphic and Selectable are registered ahead of the types that name them as their base in the
// third argument.
void RegisterUiTypes() {
    auto& r = Registry::Get();
    r.Add<Canvas>("Canvas");
    r.Add<RectTransform>("RectTransform");
    r.Add<Graphic>("Graphic");
    r.Add<Image>("Image", 0, "Graphic");
    r.Add<Text>("Text", 0, "Graphic");
    r.Add<Selectable>("Selectable");
    r.Add<Button>("Button", 0, "Selectable");
    // The base name repeats the C++ inheritance, here Toggle from Selectable, so the two have to
    // be changed together.
    r.Add<Toggle>("Toggle", 0, "Selectable");
    r.Add<Slider>("Slider", 0, "Selectable");
}

}  // namespace ah
