/*
 * Turns a scene's mesh renderers into groups, then culls and sorts those groups into draw calls.
 * Sync compares the scene with what the last Build recorded and rebuilds only on a difference;
 * Build sends each renderer either to a merged world-space batch or to an instanced group. Update
 * then refreshes the matrices and bounds of the instanced items, and Collect reads them, so the
 * order within a frame is Sync, Update, Collect. Items and groups refer to each other by index,
 * which holds only until the next Build.
 */
#include "platform/render/plan/DrawPlan.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/engine/Camera.h"
#include "platform/engine/Light.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Scene.h"

namespace ah::render {
namespace {

// Only the first material counts. The default is static so that the returned reference outlives
// the call.
const Material& MainMaterial(const MeshRenderer& r) {
    static const Material kDefault;
    return r.materials.empty() ? kDefault : r.materials[0];
}

bool Shown(const MeshRenderer& r) {
    return r.IsEnabled() && r.Object().ActiveInHierarchy();
}

bool Drawable(const MeshRenderer& r) {
    return r.mesh && !r.mesh->indices.empty() && !r.mesh->positions.empty();
}

// Distance to the nearest point of the box, 0 when the point is inside. For a box spanning x 0 to
// 2 and a point at x 5 on the same axis, the clamp gives 2 and the distance is 3.
float DistanceTo(const Aabb& b, Vec3 p) {
    Vec3 q = glm::clamp(p, b.min, b.max);
    return glm::length(q - p);
}

Aabb MeshBounds(const Mesh& m) {
    Aabb b;
    b.Add(m.boundsMin);
    b.Add(m.boundsMax);
    return b;
}

// Static scenery with one look in one ground cell, baked into world space.
struct MergeBucket {
    SurfaceKey look;
    std::vector<const MeshRenderer*> members;
};

// Bakes world transform, tiling and material colour into the vertices, so pieces that differ in
// these still share one draw. Fills `colours` in step with the positions, one entry per vertex.
std::shared_ptr<Mesh> MergeInWorld(const std::vector<const MeshRenderer*>& members,
                                   std::vector<Color>& colours) {
    auto out = std::make_shared<Mesh>();
    size_t vertices = 0, indices = 0;
    for (const MeshRenderer* r : members) {
        vertices += r->mesh->positions.size();
        indices += r->mesh->indices.size();
    }
    out->positions.reserve(vertices);
    out->normals.reserve(vertices);
    out->uvs.reserve(vertices);
    colours.reserve(vertices);
    out->indices.reserve(indices);
    for (const MeshRenderer* r : members) {
        const Mesh& m = *r->mesh;
        const Material& mat = MainMaterial(*r);
        Mat4 world = r->Xform().LocalToWorld();
        // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1,
        // 1) the normal (1, 1, 0) turns into (0.5, 1, 0) before it is normalised.
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
        Vec2 tiling = TilingOf(mat);
        // Taken before this member's vertices are appended. If the members before it gave 24
        // vertices, its index 3 becomes 27.
        auto base = static_cast<uint32_t>(out->positions.size());
        for (size_t i = 0; i < m.positions.size(); ++i) {
            out->positions.push_back(Vec3(world * Vec4(m.positions[i], 1)));
            // Missing normals and uvs are filled in, since the arrays must stay as long as the
            // positions for one index to address them all.
            Vec3 n = i < m.normals.size() ? normalMatrix * m.normals[i] : Vec3(0, 1, 0);
            float len = glm::length(n);
            out->normals.push_back(len > 1e-8f ? n / len : Vec3(0, 1, 0));
            out->uvs.push_back((i < m.uvs.size() ? m.uvs[i] : Vec2(0)) * tiling);
            Color v = VertexColour(m, i);
            colours.push_back(
                Color{v.r * mat.color.r, v.g * mat.color.g, v.b * mat.color.b, v.a * mat.color.a});
        }
        for (uint32_t idx : m.indices)
            if (idx < m.positions.size()) out->indices.push_back(base + idx);
    }
    out->boundsMin = Vec3(1e30f);
    out->boundsMax = Vec3(-1e30f);
    for (Vec3 p : out->positions) {
        out->boundsMin = glm::min(out->boundsMin, p);
        out->boundsMax = glm::max(out->boundsMax, p);
    }
    return out;
}

}  // namespace

void DrawList::Clear() {
    instances.clear();
    opaque.clear();
    transparent.clear();
    triangles = 0;
}

// The generation moves on instead of returning to 0, so whoever compares it sees that the groups
// are gone. The unit shapes stay, as they depend on no scene.
void DrawPlan::Reset() {
    scene_ = nullptr;
    version_ = 0;
    groups_.clear();
    items_.clear();
    staticSeen_.clear();
    merged_.clear();
    cameras_.clear();
    lights_.clear();
    ++generation_;
}

// Catches what the structure version is not relied on for, by comparing each recorded pointer and
// look with the present one. Items without a group have no look to compare, so only their mesh is
// watched.
bool DrawPlan::Changed() const {
    for (const DrawItem& it : items_)
        if (it.renderer->mesh.get() != it.meshSeen ||
            (it.group >= 0 &&
             !SameLook(groups_[static_cast<size_t>(it.group)].look, MainMaterial(*it.renderer))))
            return true;
    for (const StaticSeen& s : staticSeen_)
        if (Shown(*s.renderer) != s.shown || s.renderer->mesh.get() != s.mesh) return true;
    return false;
}

bool DrawPlan::Sync(Scene& scene) {
    // The order matters: Changed follows the raw renderer pointers of the last build, so it runs
    // only once scene and version are known to match.
    if (scene_ == &scene && version_ == scene.StructureVersion() && !Changed()) return false;
    Build(scene);
    return true;
}

// Returns the shared size-1 mesh and puts the source's size into `meshToObject`, or returns null
// with an identity matrix when the caller must draw the source mesh itself.
std::shared_ptr<Mesh> DrawPlan::UnitShape(const Mesh& source, Mat4& meshToObject) {
    meshToObject = Mat4(1);
    Mesh::Shape shape = source.shape;
    // A capsule's caps do not scale; a flat or zero size would make the normals degenerate.
    if (shape == Mesh::Shape::File || shape == Mesh::Shape::Capsule) return nullptr;
    Vec3 size = source.size;
    // A plane's thickness is ignored, so a zero there must not fail the size check below.
    if (shape == Mesh::Shape::Plane) size.y = 1;
    if (size.x <= 1e-4f || size.y <= 1e-4f || size.z <= 1e-4f) return nullptr;
    auto index = static_cast<size_t>(shape);
    if (unitShapes_.size() <= index) unitShapes_.resize(index + 1);
    if (!unitShapes_[index]) unitShapes_[index] = Mesh::Make(shape, Vec3(1));
    meshToObject = glm::scale(Mat4(1), size);
    return unitShapes_[index];
}

void DrawPlan::Build(Scene& scene) {
    // The batches of the build before, for the ones that come out the same (same scene only: a
    // renderer of another scene may sit at a dead one's address).
    std::vector<DrawGroup> previous;
    std::map<BucketKey, MergedSeen> previousMerged;
    if (scene_ == &scene) {
        previous = std::move(groups_);
        previousMerged = std::move(merged_);
    }
    // A moved-from container has unspecified contents, so these clears are needed even after the
    // moves above.
    groups_.clear();
    merged_.clear();
    items_.clear();
    staticSeen_.clear();
    scene_ = &scene;
    version_ = scene.StructureVersion();
    ++generation_;
    cameras_ = scene.FindObjectsOfType<Camera>(true);
    lights_ = scene.FindObjectsOfType<Light>(true);

    std::map<std::tuple<const Mesh*, std::string, bool, bool, float>, int> groupOf;
    std::map<BucketKey, MergeBucket> buckets;
    for (MeshRenderer* r : scene.FindObjectsOfType<MeshRenderer>(true)) {
        const Material& mat = MainMaterial(*r);
        SurfaceKey look = KeyOf(mat);
        // Transparent scenery is left to the instanced path, because a merged batch is a single
        // draw and could not be sorted piece by piece.
        if (IsStaticScenery(r->Object()) && !look.transparent) {
            bool shown = Shown(*r) && Drawable(*r);
            staticSeen_.push_back({r, r->mesh.get(), shown});
            if (!shown) continue;
            Aabb world = MeshBounds(*r->mesh).Transformed(r->Xform().LocalToWorld());
            Vec3 c = world.Centre();
            // Floor, not truncation, keeps cells equal in size around the origin: x = -10 falls in
            // cell -1 and x = 10 in cell 0, where a plain cast would put both in 0.
            auto cx = static_cast<int>(std::floor(c.x / kCellSize)),
                 cz = static_cast<int>(std::floor(c.z / kCellSize));
            MergeBucket& b = buckets[{look.texture, look.clamp, look.emissive, cx, cz}];
            b.look = look;
            b.members.push_back(r);
            continue;
        }
        DrawItem item;
        item.renderer = r;
        item.meshSeen = r->mesh.get();
        if (!Drawable(*r)) {
            items_.push_back(item);  // watched: it may get a mesh later
            continue;
        }
        std::shared_ptr<Mesh> mesh = UnitShape(*r->mesh, item.meshToObject);
        if (!mesh) mesh = r->mesh;
        // The mesh's address is part of the key, so two boxes of different size meet in one group
        // once UnitShape has given both the same mesh.
        auto key = std::make_tuple(mesh.get(), look.texture, look.transparent, look.clamp, look.emissive);
        // The current group count is the index a new group is about to get; for a key already
        // present it is ignored and the stored index is used.
        auto [slot, fresh] = groupOf.try_emplace(key, static_cast<int>(groups_.size()));
        if (fresh) {
            DrawGroup g;
            g.mesh = mesh;
            g.look = look;
            g.bounds = MeshBounds(*mesh);
            groups_.push_back(std::move(g));
        }
        item.group = slot->second;
        // Records the item's index before the item is pushed, so the two lines must keep this
        // order.
        groups_[static_cast<size_t>(item.group)].items.push_back(static_cast<int>(items_.size()));
        items_.push_back(item);
    }
    for (auto& [key, b] : buckets) {
        MergedSeen seen;
        seen.pieces.reserve(b.members.size());
        for (const MeshRenderer* r : b.members) {
            const Material& mat = MainMaterial(*r);
            // These are the values MergeInWorld bakes in per piece. A new input to the bake
            // belongs here too, or a stale mesh would be reused.
            seen.pieces.push_back({r, r->mesh.get(), r->Xform().LocalToWorld(), mat.color, TilingOf(mat)});
        }
        DrawGroup g;
        auto before = previousMerged.find(key);
        // Pieces compare in order and by exact value. The mesh test skips an old group whose mesh
        // has already been moved out.
        if (before != previousMerged.end() && before->second.pieces == seen.pieces &&
            before->second.group < previous.size() && previous[before->second.group].mesh) {
            DrawGroup& old = previous[before->second.group];
            g.mesh = std::move(old.mesh);
            g.colours = std::move(old.colours);
        } else {
            g.mesh = MergeInWorld(b.members, g.colours);
        }
        seen.group = groups_.size();
        merged_.emplace(key, std::move(seen));
        g.look = b.look;
        g.merged = true;
        g.bounds = MeshBounds(*g.mesh);
        // Moved only now, since the merge above still reads the members.
        g.members = std::move(b.members);
        groups_.push_back(std::move(g));
    }
}

// Merged groups have no items, so their world bounds stay as built. A hidden item keeps its old
// matrix and bounds, which is why Collect tests `shown` first.
void DrawPlan::Update() {
    for (DrawItem& it : items_) {
        it.shown = it.group >= 0 && Shown(*it.renderer);
        if (!it.shown) continue;
        // The shape's size applies first, then the object's transform: for a box of depth 4, a
        // unit vertex at z 0.5 reaches 2 in object space.
        it.world = it.renderer->Xform().LocalToWorld() * it.meshToObject;
        it.bounds = groups_[static_cast<size_t>(it.group)].bounds.Transformed(it.world);
    }
}

void DrawPlan::Reserve(DrawList& list) const {
    // An upper bound for each list: an item adds at most one instance or transparent call, and a
    // group at most one opaque call or merged instance.
    size_t n = items_.size() + groups_.size();
    list.instances.reserve(n);
    list.opaque.reserve(n);
    list.transparent.reserve(n);
}

void DrawPlan::Collect(const Frustum& frustum, Vec3 eye, DrawList& out, bool castersOnly) const {
    out.Clear();
    for (size_t gi = 0; gi < groups_.size(); ++gi) {
        const DrawGroup& g = groups_[gi];
        const int64_t tris = static_cast<int64_t>(g.mesh->indices.size() / 3);
        if (g.merged) {
            if (!frustum.Intersects(g.bounds)) continue;
            InstanceData d;
            // Tiling and colour are already in the vertices, so tiling stays 1 here. The offset is
            // read anew on each call, from the first member for the whole batch; a bucket exists
            // only once it has a member.
            Vec2 offset = MainOffsetOf(MainMaterial(*g.members.front()));
            d.uv = Vec4(1, 1, offset.x, offset.y);
            out.opaque.push_back(
                {static_cast<int>(gi), static_cast<int>(out.instances.size()), 1, DistanceTo(g.bounds, eye)});
            out.instances.push_back(d);
            out.triangles += tris;
            continue;
        }
        if (g.look.transparent && castersOnly) continue;
        // Opaque instances of a group are appended back to back, so one call covers them from this
        // start. The depth starts huge so that the nearest visible item sets it.
        DrawCall call{static_cast<int>(gi), static_cast<int>(out.instances.size()), 0, 1e30f};
        for (int idx : g.items) {
            const DrawItem& it = items_[static_cast<size_t>(idx)];
            if (!it.shown || !frustum.Intersects(it.bounds)) continue;
            const Material& mat = MainMaterial(*it.renderer);
            Vec2 tiling = TilingOf(mat), offset = MainOffsetOf(mat);
            float depth = DistanceTo(it.bounds, eye);
            if (g.look.transparent) {
                // One call per item, whose first instance is the slot filled by the push below.
                // The shared `call` keeps a count of 0 and is dropped after the loop.
                out.transparent.push_back({static_cast<int>(gi), static_cast<int>(out.instances.size()), 1,
                                           glm::length(it.bounds.Centre() - eye)});
            } else {
                ++call.instanceCount;
                call.depth = std::min(call.depth, depth);
            }
            out.instances.push_back({it.world, mat.color, Vec4(tiling, offset)});
            out.triangles += tris;
        }
        if (call.instanceCount > 0) out.opaque.push_back(call);
    }
    // Sorting moves only the calls; each still finds its instances through `firstInstance`, so the
    // instance array must not be reordered.
    std::sort(out.opaque.begin(), out.opaque.end(),
              [](const DrawCall& a, const DrawCall& b) { return a.depth < b.depth; });
    std::sort(out.transparent.begin(), out.transparent.end(),
              [](const DrawCall& a, const DrawCall& b) { return a.depth > b.depth; });
}

}  // namespace ah::render
