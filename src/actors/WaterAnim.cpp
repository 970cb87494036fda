#include "actors/WaterAnim.h"

#include "platform/engine/MeshRenderer.h"

namespace ah {

void WaterAnim::Update() {
    increment.x += Time::deltaTime() / 3;
    thisRenderer->SetTextureOffset("_MainTex", increment);
}

void WaterAnim::Reflect(TypeBuilder<WaterAnim>& t) {
    t.Field<&WaterAnim::thisRenderer>("thisRenderer").Field<&WaterAnim::increment>("increment");
}

}  // namespace ah
