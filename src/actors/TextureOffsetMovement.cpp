/*
 * Computes the offset from the clock instead of summing it, so 4 s at speed 0.5 gives (2, 2), and
 * changing the speed in play makes the texture jump.
 */
#include "actors/TextureOffsetMovement.h"

#include "platform/engine/MeshRenderer.h"

namespace ah {

void TextureOffsetMovement::Start() {
    rend = GetComponent<MeshRenderer>();
}

void TextureOffsetMovement::Update() {
    static const std::string mainTexture = "_MainTex";  // named once, not every frame
    float offset = static_cast<float>(Time::time()) * scrollSpeed;
    rend->SetTextureOffset(mainTexture, Vec2(offset, offset));
}

void TextureOffsetMovement::Reflect(TypeBuilder<TextureOffsetMovement>& t) {
    t.Field<&TextureOffsetMovement::scrollSpeed>("scrollSpeed").Field<&TextureOffsetMovement::rend>("rend");
}

}  // namespace ah
