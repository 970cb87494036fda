/*
 * Turns a collision's impulse over mass into a volume and pitch.
 */
#include "platform/vehicle/VehicleSoundMap.h"

#include <algorithm>
#include <cmath>

namespace ah {

ImpactNote ImpactFor(float impulse, float mass) {
    float dv = std::isfinite(impulse) ? std::fabs(impulse) / std::max(mass, 1.f) : 0.f;
    if (dv < 0.5f) return {0, 1};  // a nudge or resting contact
    // A dv of 0.5 gives volume 0.15, 2.375 gives 0.575, 8 gives 1.
    float v = std::min(1.f, 0.15f + 0.85f * std::sqrt((dv - 0.5f) / 7.5f));
    return {v, 1.1f - 0.25f * v};
}

}  // namespace ah
