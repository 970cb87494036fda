// Math types and helpers shared by the engine and the game. Conventions: Y up, Z forward,
// Euler angles in degrees applied Z, then X, then Y; interpolation fractions clamp to [0, 1].
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ah {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;  // w, x, y, z internally; serialised as [x, y, z, w]
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;  // linear 0..1
    bool operator==(const Color&) const = default;
};

namespace math {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg2Rad = kPi / 180.f;
constexpr float kRad2Deg = 180.f / kPi;

/// Rotation from Euler degrees, applied Z, then X, then Y.
Quat Euler(Vec3 degrees);
inline Quat Euler(float x, float y, float z) {
    return Euler(Vec3(x, y, z));
}
/// Euler degrees (each in [0, 360)) of a rotation; inverse of Euler() up to equivalence.
Vec3 ToEuler(Quat q);
/// Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
/// A zero forward gives the identity and logs "Look rotation viewing vector is zero".
Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));
Quat AngleAxis(float degrees, Vec3 axis);

inline float Clamp01(float t) {
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}
inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * Clamp01(t);
}
Quat Slerp(Quat a, Quat b, float t);
Quat Lerp(Quat a, Quat b, float t);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
/// Shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float Distance(Vec3 a, Vec3 b);
float Magnitude(Vec3 v);
Vec3 Normalized(Vec3 v);  // zero stays zero

}  // namespace math
}  // namespace ah
