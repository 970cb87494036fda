// Fits the sun's shadow map to the part of the camera's view that gets shadows. GL-free.
#pragma once

#include "platform/engine/Math.h"

namespace ah::render {

struct ShadowSettings {
    float distance = 60;     // metres from the camera that receive shadows
    int mapSize = 2048;      // texels along each side of the shadow map
    float casterReach = 80;  // metres beyond the slice towards the sun where casters still count
};

struct ShadowFit {
    Mat4 viewProj{1};      // world to the shadow map's clip space
    float texelWorld = 0;  // metres covered by one texel (for the receivers' normal offset)
    Vec3 centre{0};        // centre of the fitted slice
    float radius = 0;      // bounding radius of the slice
};

/// The slice from the near plane to `s.distance` of the view given by `cameraToWorld` (our
/// convention: +Z forward), bounded by a sphere so the map's size never changes while the camera
/// turns, and snapped to whole texels so shadow edges do not crawl while it moves.
/// `sunDirection` is the direction the light travels (pointing down for a sun above).
ShadowFit FitShadow(const Mat4& cameraToWorld, float fovYDegrees, float aspect, float nearPlane,
                    Vec3 sunDirection, const ShadowSettings& s);

}  // namespace ah::render
