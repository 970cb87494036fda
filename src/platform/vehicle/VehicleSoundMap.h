// How a vehicle's state sounds: the curves from revs, load, slip and collision strength to the
// pitch, volume and brightness of its voices. Pure functions, so the curves can be checked
// without playing anything.
#pragma once

#include <algorithm>
#include <cmath>

namespace ah {

namespace soundmap {
inline float Clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
}
inline float SmoothStep(float a, float b, float x) {
    float t = Clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}
}  // namespace soundmap

struct EngineNote {
    float pitch;       // playback rate of the engine clip
    float volume;      // 0..1
    float brightness;  // 0..1: muffled off load, open under load
};

/// `clipRPM`: the engine speed the clip was recorded at (it plays at pitch 1 there; 0: 40 % up
/// the rev range, where the game's engine clips sit). `load`: 0 (coasting, shifting) .. 1 (full
/// throttle in gear).
/// (Inline: the vehicle asks every frame.)
inline EngineNote EngineNoteFor(float rpm, float clipRPM, float minRPM, float maxRPM, float load) {
    using soundmap::Clamp01;
    float r = std::isfinite(rpm) ? std::max(rpm, 0.f) : 0.f;
    // Below idle the engine still turns at idle; the pitch follows the revs linearly above it.
    r = std::max(r, minRPM);
    float ref = clipRPM > 0 ? clipRPM : minRPM + 0.4f * (maxRPM - minRPM);
    float pitch = std::clamp(r / std::max(ref, 1.f), 0.25f, 4.f);
    float revs = Clamp01((r - minRPM) / std::max(maxRPM - minRPM, 1.f));
    float l = Clamp01(load);
    return {pitch, 0.35f + 0.35f * revs + 0.3f * l, 0.25f + 0.5f * l + 0.25f * revs};
}

struct ImpactNote {
    float volume;  // 0: too soft to be heard
    float pitch;   // heavier blows ring lower
};

/// A collision of `impulse` N*s on a vehicle of `mass` kg: the speed change decides.
ImpactNote ImpactFor(float impulse, float mass);

/// Tyre squeal for the worst wheel's `slip` (0 grip .. 1 sliding) at `speedKmh`.
inline float SquealVolume(float slip, float speedKmh) {
    float moving = soundmap::Clamp01((speedKmh - 5) / 15);  // no squeal at a crawl
    return soundmap::SmoothStep(0.15f, 0.6f, slip) * moving;
}
inline float SquealPitch(float slip) {
    return 0.9f + 0.25f * soundmap::Clamp01(slip);
}

}  // namespace ah
