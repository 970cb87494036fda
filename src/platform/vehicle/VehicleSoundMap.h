// How a vehicle's state sounds: the curves from revs, load, slip and collision strength to the
// pitch, volume and brightness of its voices. Pure functions, so the curves can be checked
// without playing anything.
#pragma once

namespace ah {

struct EngineNote {
    float pitch;       // playback rate of the engine clip
    float volume;      // 0..1
    float brightness;  // 0..1: muffled off load, open under load
};

/// `clipRPM`: the engine speed the clip was recorded at (it plays at pitch 1 there; 0: 40 % up
/// the rev range, where the game's engine clips sit). `load`: 0 (coasting, shifting) .. 1 (full
/// throttle in gear).
EngineNote EngineNoteFor(float rpm, float clipRPM, float minRPM, float maxRPM, float load);

struct ImpactNote {
    float volume;  // 0: too soft to be heard
    float pitch;   // heavier blows ring lower
};

/// A collision of `impulse` N*s on a vehicle of `mass` kg: the speed change decides.
ImpactNote ImpactFor(float impulse, float mass);

/// Tyre squeal for the worst wheel's `slip` (0 grip .. 1 sliding) at `speedKmh`.
float SquealVolume(float slip, float speedKmh);
float SquealPitch(float slip);

}  // namespace ah
