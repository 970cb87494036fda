// Bounding boxes and view frustums for deciding what the renderer draws. GL-free: the headless
// tests check these decisions without a display.
#pragma once

#include "platform/engine/Math.h"

namespace ah::render {

/// Axis-aligned box in world space. An empty box (min > max) intersects nothing.
struct Aabb {
    Vec3 min{1e30f};
    Vec3 max{-1e30f};

    bool IsEmpty() const { return min.x > max.x; }
    void Add(Vec3 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Add(const Aabb& b) {
        if (b.IsEmpty()) return;
        Add(b.min);
        Add(b.max);
    }
    Vec3 Centre() const { return (min + max) * 0.5f; }
    /// The box that holds this one after `m` (all eight corners transformed).
    Aabb Transformed(const Mat4& m) const;
};

/// The six planes of a view-projection (GL clip conventions), normals pointing inwards.
struct Frustum {
    Vec4 planes[6]{};

    static Frustum FromViewProj(const Mat4& viewProj);
    /// False only when the box lies wholly outside one plane (conservative near the corners).
    bool Intersects(const Aabb& box) const;
};

}  // namespace ah::render
