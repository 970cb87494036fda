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
    bool convex = false;
    std::shared_ptr<Mesh> mesh;  // the shape, when `vertices` is empty (an OBJ file or a procedural mesh)
    Array<Vec3> vertices;        // local space; overrides `mesh`
    Array<int> triangles;        // three vertex indices per triangle; bad indices are dropped

    /// Replace the mesh (the world rebuilds the shape before the next step). A new `mesh`, or new
    /// arrays (SetMesh, the scene loader), are noticed; editing array elements in place is not.
    void SetMesh(std::vector<Vec3> verts, std::vector<int> tris);

    ShapeDesc Shape() const override;
    static void Reflect(TypeBuilder<MeshCollider>& t);

  private:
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
