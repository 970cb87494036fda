/*
 * Turns a ShapeDesc and a scale into the Bullet shape a ColliderState owns. BuildShape drops the
 * old shape, then builds a primitive directly or hands over to BuildHull or BuildMesh. A false
 * return leaves the state without a shape.
 */
#include "platform/physics/PhysicsShapes.h"

#include <algorithm>
#include <cmath>

namespace ah {

namespace {

float MaxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

bool BuildHull(ColliderState& cs, const ShapeDesc& d, Vec3 s) {
    if (!d.vertices || d.vertices->empty()) return false;
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update, which is then done once for all points below.
    for (const Vec3& v : *d.vertices) hull->addPoint(ToBt(v * s), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    cs.shape = std::move(hull);
    return true;
}

bool BuildMesh(ColliderState& cs, const ShapeDesc& d, Vec3 s) {
    if (!d.vertices || !d.triangles) return false;
    const int nv = static_cast<int>(d.vertices->size());
    cs.meshVerts.clear();
    cs.meshTris.clear();
    for (const Vec3& v : *d.vertices) cs.meshVerts.push_back(ToBt(v * s));
    const auto& t = *d.triangles;
    // Leftover indices that make no full triangle are ignored: 7 indices give 2 triangles.
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        // A triangle naming a vertex that does not exist is dropped, not followed.
        if (t[i] < 0 || t[i + 1] < 0 || t[i + 2] < 0 || t[i] >= nv || t[i + 1] >= nv || t[i + 2] >= nv)
            continue;
        cs.meshTris.insert(cs.meshTris.end(), {t[i], t[i + 1], t[i + 2]});
    }
    // Past this check at least one index was valid, so meshVerts[0] below exists.
    if (cs.meshTris.empty()) return false;
    // Bullet keeps pointers to these arrays rather than copies, so meshVerts and meshTris must
    // stay unchanged while the shape lives.
    cs.meshArray = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(cs.meshTris.size() / 3), cs.meshTris.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(cs.meshVerts.size()), cs.meshVerts[0].m_floats, static_cast<int>(sizeof(btVector3)));
    cs.shape = std::make_unique<btBvhTriangleMeshShape>(cs.meshArray.get(), true);
    return true;
}

}  // namespace

bool BuildShape(ColliderState& cs, const ShapeDesc& d, Vec3 scale) {
    // The shape goes before the mesh array, since a triangle mesh shape refers to it.
    cs.shape.reset();
    cs.meshArray.reset();
    Vec3 s = glm::abs(scale);
    switch (d.kind) {
        case ShapeDesc::Kind::Box: {
            // The lower limit keeps a flat or zero-sized box from having no thickness.
            Vec3 half = glm::max(glm::abs(d.size) * s * 0.5f, Vec3(0.001f));
            cs.shape = std::make_unique<btBoxShape>(ToBt(half));
            return true;
        }
        case ShapeDesc::Kind::Sphere: {
            float r = std::max(std::fabs(d.radius) * std::max({s.x, s.y, s.z}), 0.001f);
            cs.shape = std::make_unique<btSphereShape>(r);
            return true;
        }
        case ShapeDesc::Kind::Capsule: {
            int axis = std::clamp(d.direction, 0, 2);
            float along = s[axis];
            float across = axis == 0 ? MaxAbs(s.y, s.z) : axis == 1 ? MaxAbs(s.x, s.z) : MaxAbs(s.x, s.y);
            float r = std::max(std::fabs(d.radius) * across, 0.001f);
            // The height includes both caps and is never less than two radii, so cyl cannot go
            // negative. Radius 0.5, height 2, axis 1 and scale (2, 3, 1) give r = 1, h = 6 and cyl
            // = 4; too small a height gives cyl = 0, a sphere.
            float h = std::max(std::fabs(d.height) * along, 2 * r);
            float cyl = h - 2 * r;
            if (axis == 0)
                cs.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
            else if (axis == 2)
                cs.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            else
                cs.shape = std::make_unique<btCapsuleShape>(r, cyl);
            return true;
        }
        case ShapeDesc::Kind::ConvexHull:
            return BuildHull(cs, d, s);
        case ShapeDesc::Kind::TriangleMesh:
            return BuildMesh(cs, d, s);
    }
    return false;
}

}  // namespace ah
