// Scrolls the main texture diagonally with scaled game time; every scroller with the same speed
// moves in step, as the offset is a function of time alone.
#pragma once

#include "platform/engine/Core.h"

namespace ah {

class MeshRenderer;

class TextureOffsetMovement : public Component {
  public:
    float scrollSpeed = 0.5f;  // texture units per second
    Ref<MeshRenderer> rend;    // our own renderer, found before the first frame

    void Start() override;
    void Update() override;

    static void Reflect(TypeBuilder<TextureOffsetMovement>& t);
};

}  // namespace ah
