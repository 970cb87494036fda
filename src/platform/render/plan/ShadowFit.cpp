#include "platform/render/plan/ShadowFit.h"

#include <cmath>

namespace ah::render {

ShadowFit FitShadow(const Mat4& cameraToWorld, float fovYDegrees, float aspect, float nearPlane,
                    Vec3 sunDirection, const ShadowSettings& s) {
    ShadowFit out;
    float n = std::max(nearPlane, 0.01f);
    float f = std::max(s.distance, n + 0.1f);
    float ty = std::tan(glm::radians(fovYDegrees) * 0.5f);
    float tx = ty * std::max(aspect, 0.01f);
    // The slice's bounding sphere in camera space: on the view axis, at the point that balances
    // the near and far corners (closed form for a symmetric frustum).
    float k2 = tx * tx + ty * ty;
    float z = std::min(f, (f + n) * 0.5f * (1 + k2));
    float rFar = std::sqrt((f - z) * (f - z) + f * f * k2);
    float rNear = std::sqrt((z - n) * (z - n) + n * n * k2);
    float radius = std::max(rFar, rNear);
    radius = std::ceil(radius * 4.f) / 4.f;  // quantised: a stable size for a given lens
    Vec3 centre = Vec3(cameraToWorld * Vec4(0, 0, z, 1));

    Vec3 dir = glm::length(sunDirection) > 1e-6f ? glm::normalize(sunDirection) : Vec3(0, -1, 0);
    Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    float back = radius + s.casterReach;
    Mat4 view = glm::lookAt(centre - dir * back, centre, up);
    Mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.f, back + radius);
    Mat4 vp = proj * view;

    // Snap the world origin to a texel so that moving the camera moves the map in whole texels.
    float half = static_cast<float>(s.mapSize) * 0.5f;
    Vec4 o = vp * Vec4(0, 0, 0, 1);
    Vec2 texel(o.x * half, o.y * half);
    Vec2 snapped(std::round(texel.x), std::round(texel.y));
    Vec2 shift = (snapped - texel) / half;
    out.viewProj = glm::translate(Mat4(1), Vec3(shift, 0)) * vp;
    out.texelWorld = 2 * radius / static_cast<float>(s.mapSize);
    out.centre = centre;
    out.radius = radius;
    return out;
}

}  // namespace ah::render
