// A collider from a triangle mesh. convex: the convex hull of the vertices (any body). Not
// convex: the triangles themselves, for static scenery and kinematic bodies only; on a dynamic
// body it falls back to the hull (with a warning), as a triangle soup cannot be simulated there.
#pragma once

#include <vector>

#include "platform/engine/Mesh.h"
#include "platform/physics/Collider.h"

namespace ah {

class MeshCollider : public Collider {
  public:
    /// The convex hull of the vertices instead of the triangles.
    bool Convex() const { return convex_; }
    void SetConvex(bool convex) { Set(convex_, convex); }
    /// The shape when there are no vertices of its own (an OBJ file or a procedural mesh).
    const std::shared_ptr<Mesh>& SourceMesh() const { return mesh_; }
    void SetSourceMesh(std::shared_ptr<Mesh> mesh);
    /// Its own vertices (local space; they override the source mesh) and three vertex indices
    /// per triangle (bad indices are dropped).
    const std::vector<Vec3>& Vertices() const { return vertices_.Items(); }
    const std::vector<int>& Triangles() const { return triangles_.Items(); }
    /// Replace the mesh (the world rebuilds the shape before the next step).
    void SetMesh(std::vector<Vec3> verts, std::vector<int> tris);

    ShapeDesc Shape() const override;
    static void Reflect(TypeBuilder<MeshCollider>& t);

  private:
    bool convex_ = false;
    std::shared_ptr<Mesh> mesh_;
    Array<Vec3> vertices_;
    Array<int> triangles_;
    mutable std::vector<Vec3> cachedVerts_;
    mutable std::vector<int> cachedTris_;
    mutable uint32_t version_ = 0;
    mutable const Mesh* cachedMesh_ = nullptr;
    // Identity of the arrays last read: a replaced array has a new buffer.
    mutable const Vec3* seenVerts_ = nullptr;
    mutable size_t seenVertCount_ = 0;
    mutable const int* seenTris_ = nullptr;
    mutable size_t seenTriCount_ = 0;
};

}  // namespace ah
