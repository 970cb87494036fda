#include "platform/physics/MeshCollider.h"

namespace ah {

void MeshCollider::SetMesh(std::vector<Vec3> verts, std::vector<int> tris) {
    vertices.Items() = std::move(verts);
    triangles.Items() = std::move(tris);
}

ShapeDesc MeshCollider::Shape() const {
    // The fields may be replaced at any time (scene loader, game code): a changed mesh gets a
    // new version so the world rebuilds its shape.
    if (vertices.empty() && mesh) {
        if (cachedMesh_ != mesh.get()) {
            cachedMesh_ = mesh.get();
            cachedVerts_ = mesh->positions;
            cachedTris_.assign(mesh->indices.begin(), mesh->indices.end());
            ++version_;
        }
    } else if (cachedMesh_ || seenVerts_ != vertices.Items().data() ||
               seenVertCount_ != vertices.Items().size() || seenTris_ != triangles.Items().data() ||
               seenTriCount_ != triangles.Items().size()) {
        // Checked every physics step: compare the arrays' identity, and the contents only then.
        seenVerts_ = vertices.Items().data();
        seenVertCount_ = vertices.Items().size();
        seenTris_ = triangles.Items().data();
        seenTriCount_ = triangles.Items().size();
        if (cachedMesh_ || cachedVerts_ != vertices.Items() || cachedTris_ != triangles.Items()) {
            cachedMesh_ = nullptr;
            cachedVerts_ = vertices.Items();
            cachedTris_ = triangles.Items();
            ++version_;
        }
    }
    ShapeDesc d;
    d.kind = convex ? ShapeDesc::Kind::ConvexHull : ShapeDesc::Kind::TriangleMesh;
    d.vertices = &cachedVerts_;
    d.triangles = &cachedTris_;
    d.meshVersion = version_;
    return d;
}

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
    t.Field<&MeshCollider::convex>("convex")
        .Field<&MeshCollider::mesh>("mesh")
        .Field<&MeshCollider::vertices>("vertices")
        .Field<&MeshCollider::triangles>("triangles");
}

}  // namespace ah
