// The sun's shadow map covers what the driving camera sees nearby, holds its casters, keeps its
// size while the camera turns and moves in whole texels; the frustum test keeps what is on screen.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/plan/Culling.h"
#include "platform/render/plan/ShadowFit.h"

using namespace ah;
using namespace ah::render;

namespace {

Mat4 CameraAt(Vec3 pos, float yawDeg, float pitchDeg) {
    return glm::translate(Mat4(1), pos) * glm::mat4_cast(math::Euler(pitchDeg, yawDeg, 0));
}

// The slice's corners in world space (camera space +Z forward).
std::vector<Vec3> SliceCorners(const Mat4& camToWorld, float fovY, float aspect, float n, float f) {
    std::vector<Vec3> out;
    float ty = std::tan(glm::radians(fovY) / 2), tx = ty * aspect;
    for (float d : {n, f})
        for (float sx : {-1.f, 1.f})
            for (float sy : {-1.f, 1.f})
                out.push_back(Vec3(camToWorld * Vec4(sx * tx * d, sy * ty * d, d, 1)));
    return out;
}

TEST(ShadowFit, TheSliceAndTheCastersTowardsTheSunFitInTheMap) {
    struct Case {
        Vec3 cameraPos;
        float yaw, pitch, fov;
        Vec3 sun;
    };
    const Case cases[] = {
        {{0, 3, -6}, 0, 15, 60, {0.3f, -1, 0.4f}},          // chase camera, afternoon sun
        {{120, 8, 40}, 135, 30, 50, {-0.5f, -0.4f, 0.2f}},  // low sun, steep view
        {{-30, 1.5f, 10}, 270, 0, 75, {0, -1, 0}},          // sun straight overhead
    };
    ShadowSettings s;
    for (const Case& c : cases) {
        Mat4 cam = CameraAt(c.cameraPos, c.yaw, c.pitch);
        ShadowFit fit = FitShadow(cam, c.fov, 16.f / 9.f, 0.3f, c.sun, s);
        Vec3 towardsSun = -glm::normalize(c.sun);
        for (Vec3 corner : SliceCorners(cam, c.fov, 16.f / 9.f, 0.3f, s.distance)) {
            for (Vec3 p : {corner, corner + towardsSun * (s.casterReach * 0.9f)}) {
                Vec4 clip = fit.viewProj * Vec4(p, 1);
                EXPECT_LE(std::abs(clip.x), 1.001f) << c.yaw;
                EXPECT_LE(std::abs(clip.y), 1.001f) << c.yaw;
                EXPECT_GE(clip.z, -1.001f) << c.yaw;
                EXPECT_LE(clip.z, 1.001f) << c.yaw;
            }
        }
        // Texels small enough for soft, unblocky edges at driving distances.
        EXPECT_LT(fit.texelWorld, 0.1f);
    }
}

TEST(ShadowFit, TurningKeepsTheTexelSizeAndMovingShiftsTheMapInWholeTexels) {
    ShadowSettings s;
    Vec3 sun(0.3f, -1, 0.4f);
    ShadowFit a = FitShadow(CameraAt(Vec3(0, 3, 0), 0, 10), 60, 1.6f, 0.3f, sun, s);
    ShadowFit b = FitShadow(CameraAt(Vec3(0, 3, 0), 77, 25), 60, 1.6f, 0.3f, sun, s);
    EXPECT_FLOAT_EQ(a.texelWorld, b.texelWorld);
    float half = static_cast<float>(s.mapSize) / 2;
    for (float x : {0.f, 0.013f, 0.37f, 5.21f}) {
        ShadowFit f = FitShadow(CameraAt(Vec3(x, 3, x * 0.5f), 20, 10), 60, 1.6f, 0.3f, sun, s);
        Vec4 o = f.viewProj * Vec4(0, 0, 0, 1);
        EXPECT_NEAR(o.x * half, std::round(o.x * half), 1e-2f) << x;
        EXPECT_NEAR(o.y * half, std::round(o.y * half), 1e-2f) << x;
    }
}

TEST(Culling, BoxesOnScreenOrCrossingItsEdgeAreKeptBoxesOutsideAreDropped) {
    // Looking down -Z from the origin in GL eye space.
    Mat4 vp = glm::perspective(glm::radians(60.f), 1.f, 0.5f, 100.f);
    Frustum f = Frustum::FromViewProj(vp);
    struct Case {
        Vec3 min, max;
        bool kept;
    };
    const Case cases[] = {
        {{-1, -1, -11}, {1, 1, -9}, true},      // ahead
        {{-1, -1, 9}, {1, 1, 11}, false},       // behind
        {{-1, -1, -0.6f}, {1, 1, 3}, true},     // crossing the near plane
        {{50, -1, -11}, {52, 1, -9}, false},    // far off to the right
        {{4, -1, -11}, {60, 1, -9}, true},      // crossing the right edge
        {{-1, -1, -150}, {1, 1, -120}, false},  // past the far plane
    };
    for (const Case& c : cases) {
        Aabb b;
        b.Add(c.min);
        b.Add(c.max);
        EXPECT_EQ(f.Intersects(b), c.kept) << c.min.x << "," << c.min.z;
    }
    EXPECT_FALSE(f.Intersects(Aabb{}));  // empty
}

TEST(Culling, ATransformedBoxHoldsTheRotatedAndScaledCorners) {
    Aabb unit;
    unit.Add(Vec3(-0.5f));
    unit.Add(Vec3(0.5f));
    Mat4 m = glm::translate(Mat4(1), Vec3(10, 0, 0)) * glm::mat4_cast(math::Euler(0, 45, 0)) *
             glm::scale(Mat4(1), Vec3(2, 1, 1));
    Aabb w = unit.Transformed(m);
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f}) {
                Vec3 p = Vec3(m * Vec4(x, y, z, 1));
                EXPECT_TRUE(glm::all(glm::lessThanEqual(w.min, p + 1e-4f)) &&
                            glm::all(glm::lessThanEqual(p, w.max + 1e-4f)));
            }
    EXPECT_NEAR(w.max.x - w.min.x, 3 * std::sqrt(0.5f), 1e-4f);  // not looser than it must be
}

}  // namespace
