/*
 * Feeds a mesh to the physics world as a ShapeDesc, taken from the collider's own arrays or, when
 * it has no vertices, from the source mesh. The setters store their input and report the change;
 * Shape() later copies the data into its caches and raises the version only when it finds
 * different data. The description points into those caches, so it holds only until a later Shape()
 * call refreshes them or the collider dies.
 */
#include "platform/physics/MeshCollider.h"

namespace ah {

void MeshCollider::SetMesh(std::vector<Vec3> verts, std::vector<int> tris) {
    vertices_.Items() = std::move(verts);
    triangles_.Items() = std::move(tris);
    SettingsChanged();
}

void MeshCollider::SetSourceMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    SettingsChanged();
}

ShapeDesc MeshCollider::Shape() const {
    // Asked again after each change of the settings: a changed mesh gets a new version so the
    // world rebuilds its shape.
    if (vertices_.empty() && mesh_) {
        if (cachedMesh_ != mesh_.get()) {
            cachedMesh_ = mesh_.get();
            cachedVerts_ = mesh_->positions;
            cachedTris_.assign(mesh_->indices.begin(), mesh_->indices.end());
            ++version_;
        }
    } else if (cachedMesh_ || seenVerts_ != vertices_.Items().data() ||
               seenVertCount_ != vertices_.Items().size() || seenTris_ != triangles_.Items().data() ||
               seenTriCount_ != triangles_.Items().size()) {
        // Compare the arrays' identity, and the contents only then.
        seenVerts_ = vertices_.Items().data();
        seenVertCount_ = vertices_.Items().size();
        seenTris_ = triangles_.Items().data();
        seenTriCount_ = triangles_.Items().size();
        // Equal contents in a new buffer keep the version and spare a rebuild. Coming back from a
        // source mesh always copies, since the caches still hold that mesh's data.
        if (cachedMesh_ || cachedVerts_ != vertices_.Items() || cachedTris_ != triangles_.Items()) {
            cachedMesh_ = nullptr;
            cachedVerts_ = vertices_.Items();
            cachedTris_ = triangles_.Items();
            ++version_;
        }
    }
    ShapeDesc d;
    // Switching convex changes the kind but not the version, which follows the mesh data alone.
    d.kind = convex_ ? ShapeDesc::Kind::ConvexHull : ShapeDesc::Kind::TriangleMesh;
    d.vertices = &cachedVerts_;
    d.triangles = &cachedTris_;
    d.meshVersion = version_;
    return d;
}

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
    t.Field<&MeshCollider::convex_>("convex")
        .Field<&MeshCollider::mesh_>("mesh")
        .Field<&MeshCollider::vertices_>("vertices")
        .Field<&MeshCollider::triangles_>("triangles");
}

}  // namespace ah
