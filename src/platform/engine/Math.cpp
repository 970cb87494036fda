/*
 * Builds rotations from angles, axes or directions, turns them back into Euler degrees, and blends
 * or steps values towards a target. Angles come in and go out as degrees and are converted to
 * radians only at the trigonometric calls. Euler and ToEuler rely on the same axis order, so a
 * change to one needs the matching change in the other.
 */
#include "platform/engine/Math.h"

#include <cmath>

#include "platform/engine/Log.h"

namespace ah::math {

Quat Euler(Vec3 d) {
    // Spinners and headings turn about one axis every frame. A turn by +0 degrees is exactly the
    // identity (cos 0 = 1, sin +0 = +0), and products with identity turns only add exact zeros:
    // a turn about one axis is that axis's own quaternion, bit for bit, and needs no product.
    auto none = [](float v) { return v == 0 && !std::signbit(v); };
    // NaN and infinity skip the shortcuts: the literal zeros would hide what the full product
    // spreads to the other components.
    if (none(d.x) && none(d.z) && std::isfinite(d.y)) {
        Quat q = glm::angleAxis(d.y * kDeg2Rad, Vec3(0, 1, 0));
        return Quat(q.w, 0.f, q.y, 0.f);
    }
    if (none(d.y) && none(d.z) && std::isfinite(d.x)) {
        Quat q = glm::angleAxis(d.x * kDeg2Rad, Vec3(1, 0, 0));
        return Quat(q.w, q.x, 0.f, 0.f);
    }
    if (none(d.x) && none(d.y) && std::isfinite(d.z)) {
        Quat q = glm::angleAxis(d.z * kDeg2Rad, Vec3(0, 0, 1));
        return Quat(q.w, 0.f, 0.f, q.z);
    }
    auto about = [](float degrees, Vec3 axis) {
        return degrees == 0 && !std::signbit(degrees) ? Quat(1, 0, 0, 0)
                                                      : glm::angleAxis(degrees * kDeg2Rad, axis);
    };
    Quat qx = about(d.x, Vec3(1, 0, 0));
    Quat qy = about(d.y, Vec3(0, 1, 0));
    Quat qz = about(d.z, Vec3(0, 0, 1));
    // Products apply right to left, so Z turns first, then X, then Y.
    return qy * qx * qz;
}

static float Wrap360(float a) {
    a = std::fmod(a, 360.f);
    if (a < 0) a += 360.f;
    // A tiny negative angle plus 360 rounds to 360 itself, outside the promised range; this folds
    // it to 0.
    if (a >= 360.f - 1e-4f) a = 0;
    return a;
}

Vec3 ToEuler(Quat q) {
    // Inverse of R = Ry * Rx * Rz.
    Mat4 m = glm::mat4_cast(glm::normalize(q));
    // m[col][row]
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin returns NaN.
    sx = Clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    // Near x = ±90 degrees (from about 89.2) the Y and Z turns share one axis, so only their
    // combination is known: y takes it all and z is 0.
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return Vec3(Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg));
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    if (glm::length(forward) < 1e-6f) {
        Log::Info("Look rotation viewing vector is zero");
        return Quat(1, 0, 0, 0);
    }
    Vec3 z = glm::normalize(forward);
    Vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) {
        // forward parallel to up: pick any perpendicular right vector
        x = glm::cross(std::fabs(z.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 0, 1), z);
    }
    x = glm::normalize(x);
    Vec3 y = glm::cross(z, x);
    glm::mat3 m(x, y, z);
    return glm::normalize(glm::quat_cast(m));
}

Quat AngleAxis(float degrees, Vec3 axis) {
    return glm::angleAxis(degrees * kDeg2Rad, Normalized(axis));
}

Quat Slerp(Quat a, Quat b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}

Quat Lerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    // b and -b are the same rotation; the flip blends along the shorter way.
    if (glm::dot(a, b) < 0) b = -b;
    return glm::normalize(
        Quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
}

float MoveTowards(float c, float t, float d) {
    if (std::fabs(t - c) <= d) return t;
    return c + (t > c ? d : -d);
}

Vec3 MoveTowards(Vec3 c, Vec3 t, float d) {
    Vec3 delta = t - c;
    float len = glm::length(delta);
    // The zero test matters when d is negative, since the division below would then be by zero.
    if (len <= d || len == 0.f) return t;
    return c + delta / len * d;
}

float DeltaAngle(float c, float t) {
    // From 350 to 10: fmod gives -340, and adding 360 gives 20.
    float d = std::fmod(t - c, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d <= -180.f) d += 360.f;
    return d;
}

float Distance(Vec3 a, Vec3 b) {
    return glm::length(a - b);
}
float Magnitude(Vec3 v) {
    return glm::length(v);
}
Vec3 Normalized(Vec3 v) {
    float l = glm::length(v);
    return l > 1e-9f ? v / l : Vec3(0);
}

}  // namespace ah::math
