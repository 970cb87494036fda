// The renderer's draw lists, decided without GL. Built when the scene's structure changes (a
// component added or destroyed, a renderer's mesh or look changed, a piece of static scenery
// shown or hidden), not per frame. Per frame only transforms are read and lists are culled and
// sorted into storage kept from frame to frame: a steady-state frame allocates nothing.
//
// Grouping rules:
//  - static scenery (opaque) is merged at build into one world-space mesh per look and per
//    ground cell, so it costs a draw call per look and cell and can still be culled; a rebuild
//    keeps the merged mesh of every batch whose pieces are as they were (so a level that shows
//    and hides a few objects does not re-merge and re-upload the whole city each time);
//  - every other renderer joins the group of its mesh and look and is drawn instanced; boxes,
//    spheres, cylinders and planes share one unit mesh each, scaled per instance;
//  - opaque draws go front to back, transparent ones one by one, back to front.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/plan/Culling.h"
#include "platform/render/plan/SurfaceLook.h"

namespace ah {
class Scene;
class Mesh;
class MeshRenderer;
class Camera;
class Light;
}  // namespace ah

namespace ah::render {

/// Per-instance values as the vertex shader reads them.
struct InstanceData {
    Mat4 model{1};        // mesh to world; merged scenery: identity
    Color color;          // material colour, multiplied with the vertex colours
    Vec4 uv{1, 1, 0, 0};  // xy: tiling, zw: "_MainTex" offset
};

struct DrawGroup {
    std::shared_ptr<Mesh> mesh;  // source mesh, shared unit shape, or merged scenery
    SurfaceKey look;
    bool merged = false;                       // static scenery baked into world space
    Aabb bounds;                               // merged: world bounds; else the mesh's own
    std::vector<int> items;                    // not merged: indices into the draw items
    std::vector<const MeshRenderer*> members;  // merged: the renderers baked in
    std::vector<Color> colours;                // merged: per vertex, material colours baked in
};

struct DrawItem {
    MeshRenderer* renderer = nullptr;
    const Mesh* meshSeen = nullptr;  // the renderer's mesh when the plan was built
    Mat4 meshToObject{1};            // unit shapes: the shape's size; else identity
    int group = -1;
    Mat4 world{1};       // this frame: mesh to world
    Aabb bounds;         // this frame: world bounds
    bool shown = false;  // this frame: enabled and active
};

/// One draw call: `instanceCount` instances of a group from `firstInstance` on.
struct DrawCall {
    int group = 0;
    int firstInstance = 0;
    int instanceCount = 0;
    float depth = 0;  // distance from the eye, for sorting
};

struct DrawList {
    std::vector<InstanceData> instances;
    std::vector<DrawCall> opaque;       // front to back
    std::vector<DrawCall> transparent;  // back to front
    int64_t triangles = 0;

    void Clear();
    int DrawCalls() const { return static_cast<int>(opaque.size() + transparent.size()); }
};

class DrawPlan {
  public:
    // Metres: static scenery merges per look and cell. Large, since a look costs a draw call in
    // every cell: at 48 m the busiest view of the dressed city took 797 draw calls in all (726 of
    // them merged scenery) for 16 % fewer triangles than at 384 m, where it takes 117.
    static constexpr float kCellSize = 384;

    /// Rebuild when the scene changed since the last build; true when it did (uploads are stale).
    bool Sync(Scene& scene);
    /// Read this frame's transforms and visibility (once per frame, before Collect).
    void Update();
    /// What `frustum` sees, sorted. `castersOnly`: the shadow pass (no transparent draws).
    void Collect(const Frustum& frustum, Vec3 eye, DrawList& out, bool castersOnly) const;
    /// Capacity for the lists so Collect never grows them.
    void Reserve(DrawList& list) const;

    const std::vector<DrawGroup>& Groups() const { return groups_; }
    const std::vector<DrawItem>& Items() const { return items_; }
    /// Every camera and light of the scene, active or not, in hierarchy order.
    const std::vector<Camera*>& Cameras() const { return cameras_; }
    const std::vector<Light*>& Lights() const { return lights_; }
    /// Counts the builds (the GPU side re-uploads when it moves).
    uint64_t Generation() const { return generation_; }
    /// Forget the scene (its objects are about to go).
    void Reset();

  private:
    void Build(Scene& scene);
    bool Changed() const;
    std::shared_ptr<Mesh> UnitShape(const Mesh& source, Mat4& meshToObject);

    const Scene* scene_ = nullptr;
    uint64_t version_ = 0;
    uint64_t generation_ = 0;
    std::vector<DrawGroup> groups_;
    std::vector<DrawItem> items_;
    struct StaticSeen {
        const MeshRenderer* renderer;
        const Mesh* mesh;
        bool shown;
    };
    std::vector<StaticSeen> staticSeen_;  // static renderers as they were at build
    // What each merged batch was baked from, so an unchanged batch keeps its mesh on a rebuild.
    struct PieceSeen {
        const MeshRenderer* renderer;
        const Mesh* mesh;
        Mat4 world;
        Color color;
        Vec2 tiling;
        bool operator==(const PieceSeen&) const = default;
    };
    struct MergedSeen {
        std::vector<PieceSeen> pieces;
        size_t group = 0;  // its index in groups_
    };
    using BucketKey = std::tuple<std::string, bool, float, int, int>;  // texture, clamp, emissive, cell
    std::map<BucketKey, MergedSeen> merged_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<std::shared_ptr<Mesh>> unitShapes_;
};

}  // namespace ah::render
