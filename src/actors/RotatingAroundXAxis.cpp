/*
 * Turns by speed times frame time: 90 over 0.02 s gives 1.8 degrees.
 */
#include "actors/RotatingAroundXAxis.h"

namespace ah {

void RotatingAroundXAxis::Update() {
    Xform().Rotate(Vec3(speed * Time::deltaTime(), 0, 0));
}

void RotatingAroundXAxis::Reflect(TypeBuilder<RotatingAroundXAxis>& t) {
    t.Field<&RotatingAroundXAxis::speed>("speed");
}

}  // namespace ah
