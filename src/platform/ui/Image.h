// A picture or a plain coloured panel. Filled images show a fraction (progress bars).
#pragma once

#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace ah {

class Image : public Graphic {
  public:
    enum class Type { Simple = 0, Filled = 1 };

    std::shared_ptr<Sprite> sprite;  // null: a plain coloured rectangle
    Type imageType = Type::Simple;   // Filled draws fillAmount of the picture ("type" is the loader's)
    float fillAmount = 1;            // 0..1, clamped when set through SetFillAmount

    void SetFillAmount(float f) { fillAmount = math::Clamp01(f); }

    static void Reflect(TypeBuilder<Image>& t);
};

}  // namespace ah
