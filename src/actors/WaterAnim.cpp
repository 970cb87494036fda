/*
 * Sums frame times into `increment.x`, so scrolling continues from whatever value the field holds;
 * a 0.03 s frame adds 0.01.
 */
#include "actors/WaterAnim.h"

#include "platform/engine/MeshRenderer.h"

namespace ah {

void WaterAnim::Update() {
    static const std::string mainTexture = "_MainTex";  // named once, not every frame
    increment.x += Time::deltaTime() / 3;
    thisRenderer->SetTextureOffset(mainTexture, increment);
}

void WaterAnim::Reflect(TypeBuilder<WaterAnim>& t) {
    t.Field<&WaterAnim::thisRenderer>("thisRenderer").Field<&WaterAnim::increment>("increment");
}

}  // namespace ah
