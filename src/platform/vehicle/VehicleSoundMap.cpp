#include "platform/vehicle/VehicleSoundMap.h"

#include <algorithm>
#include <cmath>

namespace ah {

namespace {
float Clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
}
float SmoothStep(float a, float b, float x) {
    float t = Clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}
}  // namespace

EngineNote EngineNoteFor(float rpm, float clipRPM, float minRPM, float maxRPM, float load) {
    float r = std::isfinite(rpm) ? std::max(rpm, 0.f) : 0.f;
    // Below idle the engine still turns at idle; the pitch follows the revs linearly above it.
    r = std::max(r, minRPM);
    float ref = clipRPM > 0 ? clipRPM : minRPM + 0.4f * (maxRPM - minRPM);
    float pitch = std::clamp(r / std::max(ref, 1.f), 0.25f, 4.f);
    float revs = Clamp01((r - minRPM) / std::max(maxRPM - minRPM, 1.f));
    float l = Clamp01(load);
    return {pitch, 0.35f + 0.35f * revs + 0.3f * l, 0.25f + 0.5f * l + 0.25f * revs};
}

ImpactNote ImpactFor(float impulse, float mass) {
    float dv = std::isfinite(impulse) ? std::fabs(impulse) / std::max(mass, 1.f) : 0.f;
    if (dv < 0.5f) return {0, 1};  // a nudge or resting contact
    float v = std::min(1.f, 0.15f + 0.85f * std::sqrt((dv - 0.5f) / 7.5f));
    return {v, 1.1f - 0.25f * v};
}

float SquealVolume(float slip, float speedKmh) {
    float moving = Clamp01((speedKmh - 5) / 15);  // no squeal at a crawl
    return SmoothStep(0.15f, 0.6f, slip) * moving;
}

float SquealPitch(float slip) {
    return 0.9f + 0.25f * Clamp01(slip);
}

}  // namespace ah
