#include "platform/render/plan/Culling.h"

namespace ah::render {

Aabb Aabb::Transformed(const Mat4& m) const {
    Aabb out;
    if (IsEmpty()) return out;
    // Arvo's method: the centre moves, the half extent grows by the absolute rotation-scale.
    Vec3 c = Centre(), h = (max - min) * 0.5f;
    Vec3 wc = Vec3(m * Vec4(c, 1));
    Vec3 wh{0};
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) wh[row] += std::abs(m[col][row]) * h[col];
    out.min = wc - wh;
    out.max = wc + wh;
    return out;
}

Frustum Frustum::FromViewProj(const Mat4& m) {
    // Gribb and Hartmann: each plane is the fourth row plus or minus one of the others.
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Frustum f;
    f.planes[0] = row(3) + row(0);
    f.planes[1] = row(3) - row(0);
    f.planes[2] = row(3) + row(1);
    f.planes[3] = row(3) - row(1);
    f.planes[4] = row(3) + row(2);
    f.planes[5] = row(3) - row(2);
    for (Vec4& p : f.planes) {
        float len = glm::length(Vec3(p));
        if (len > 0) p /= len;
    }
    return f;
}

bool Frustum::Intersects(const Aabb& box) const {
    if (box.IsEmpty()) return false;
    for (const Vec4& p : planes) {
        // The corner furthest along the plane's normal.
        Vec3 v(p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y,
               p.z >= 0 ? box.max.z : box.min.z);
        if (glm::dot(Vec3(p), v) + p.w < 0) return false;
    }
    return true;
}

}  // namespace ah::render
