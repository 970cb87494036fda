// What the renderer decides to draw, checked without a display: which renderers share a draw
// call, what the camera's frustum keeps, the order of opaque and transparent draws, and when the
// draw lists are rebuilt.
#include <gtest/gtest.h>

#include "AllTypes.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Core.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/render/plan/CameraView.h"
#include "platform/render/plan/DrawPlan.h"

using namespace ah;
using namespace ah::render;

namespace {

// A small street: a camera at the origin looking down +Z, trees along the road ahead and
// behind it, two boxes of different sizes, and two glass panes.
class DrawPlanTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        RegisterAllTypes();
        // Two faces, so each tree adds 2 to a list's triangle count. Trees share this one pointer,
        // which lets them fall into one group.
        tree = Mesh::ParseObj("v 0 0 0\nv 1 0 0\nv 0 3 0\nv 0 0 1\nf 1 2 3\nf 1 3 4\n", "tree.obj");
        auto& cam = scene.CreateObject("Camera");
        cam.Xform().SetPosition(Vec3(0, 2, 0));
        camera = &cam.AddComponent<Camera>();
        // The boxes and trees with fixed places stand at z 80 or nearer, so the far plane does not
        // cut them off.
        camera->farClipPlane = 500;
    }

    // `mesh` may be null. The returned reference is what tests use to change the renderer between
    // looks.
    MeshRenderer& Add(const std::string& name, std::shared_ptr<Mesh> mesh, Vec3 at, Color c = {}) {
        auto& o = scene.CreateObject(name);
        o.Xform().SetPosition(at);
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = std::move(mesh);
        r.SetColor(c);
        return r;
    }

    // One frame as the renderer would plan it: `Sync` takes in the scene's renderers, `Update`
    // brings their per-frame data up to date, and `Collect` culls and sorts them as seen from the
    // eye. The list is new on each call, but `plan` is kept, so a test can compare its generation
    // or meshes between two looks.
    DrawList Look() {
        plan.Sync(scene);
        plan.Update();
        CameraView v = ViewOf(*camera, 16.f / 9.f);
        DrawList list;
        plan.Collect(Frustum::FromViewProj(v.viewProj), v.eye, list, false);
        return list;
    }

    Scene scene{"Street"};
    Camera* camera = nullptr;
    std::shared_ptr<Mesh> tree;
    // Declared after `scene` so that it is destroyed before it: its groups hold plain pointers to
    // renderers the scene owns.
    DrawPlan plan;
};

TEST_F(DrawPlanTest, RepeatedMeshesAreOneInstancedDrawAndTheFrustumDropsTheTreesBehind) {
    for (int i = 0; i < 6; ++i) Add("Tree" + std::to_string(i), tree, Vec3(4, 0, 10.f + 10.f * i));
    // Same mesh and colour as the trees ahead, at z -20, -30 and -40, so the frustum is all that
    // can keep them out of the draw.
    for (int i = 0; i < 3; ++i) Add("Behind" + std::to_string(i), tree, Vec3(4, 0, -20.f - 10.f * i));
    DrawList list = Look();
    ASSERT_EQ(list.opaque.size(), 1u);
    EXPECT_EQ(list.opaque[0].instanceCount, 6);
    // Six trees of two triangles make 12; with the three behind it would be 18. In the check
    // below, `firstInstance` indexes the list's shared instance array, and `model[3][2]` is the z
    // of the translation: the tree at z 10.
    EXPECT_EQ(list.triangles, 6 * 2);
    // Each instance carries its own transform and colour.
    EXPECT_FLOAT_EQ(list.instances[static_cast<size_t>(list.opaque[0].firstInstance)].model[3][2], 10.f);
}

TEST_F(DrawPlanTest, ProceduralShapesOfDifferentSizesShareOneUnitMesh) {
    Add("Small", Mesh::Make(Mesh::Shape::Box, Vec3(1, 1, 1)), Vec3(0, 0, 10));
    Add("Long", Mesh::Make(Mesh::Shape::Box, Vec3(2, 1, 8)), Vec3(3, 0, 20));
    Add("Ball", Mesh::Make(Mesh::Shape::Sphere, Vec3(1)), Vec3(-3, 0, 20));
    DrawList list = Look();
    EXPECT_EQ(list.DrawCalls(), 2);  // the two boxes together, the sphere alone
    // The unit box scaled per instance covers the long box's real extent (culling uses it).
    const DrawItem& longBox = plan.Items()[1];
    // Index 1 is the second object added. The small box would measure 1 here, so an unscaled unit
    // box fails both checks.
    EXPECT_NEAR(longBox.bounds.max.z - longBox.bounds.min.z, 8.f, 1e-4f);
    EXPECT_NEAR(longBox.bounds.max.x - longBox.bounds.min.x, 2.f, 1e-4f);
}

TEST_F(DrawPlanTest, OpaqueDrawsGoFrontToBackAndTransparentOnesBackToFront) {
    auto glassMesh = Mesh::Make(Mesh::Shape::Plane, Vec3(2, 0, 2));
    // Added in the wrong order on purpose: the far box before the near tree, and below the near
    // glass before the far one. Both lists must really be sorted to pass.
    Add("FarBox", Mesh::Make(Mesh::Shape::Box, Vec3(1)), Vec3(0, 0, 80));
    Add("NearTree", tree, Vec3(0, 0, 8));
    Material glass;
    glass.color = Color{0.6f, 0.8f, 1, 0.4f};
    glass.transparent = true;
    Add("NearGlass", glassMesh, Vec3(0, 1, 12)).SetMaterial(glass);
    Add("FarGlass", glassMesh, Vec3(0, 1, 40)).SetMaterial(glass);
    DrawList list = Look();
    ASSERT_EQ(list.opaque.size(), 2u);
    EXPECT_LT(list.opaque[0].depth, list.opaque[1].depth);
    // `group` is an index into the plan's groups, so it must be read before a later look can
    // rebuild them. The tree at z 8 comes before the box at z 80.
    EXPECT_EQ(plan.Groups()[static_cast<size_t>(list.opaque[0].group)].mesh, tree);
    ASSERT_EQ(list.transparent.size(), 2u);  // one call each, so they can be sorted
    EXPECT_GT(list.transparent[0].depth, list.transparent[1].depth);
    EXPECT_FLOAT_EQ(list.instances[static_cast<size_t>(list.transparent[0].firstInstance)].model[3][2], 40.f);
}

TEST_F(DrawPlanTest, StaticSceneryIsMergedPerLookAndCellWithItsColoursBakedIn) {
    auto block = Mesh::Make(Mesh::Shape::Box, Vec3(4, 10, 4));
    Material brick;
    brick.texture = "textures/brick.png";
    brick.tiling = Vec2(2, 5);
    struct Piece {
        const char* name;
        Vec3 at;
        Color color;
        bool textured;
    };
    // Two plain blocks and a brick one in the first cell, a plain one in the next cell ahead.
    const Piece pieces[] = {{"A", {6, 0, 20}, {1, 0, 0, 1}, false},
                            {"B", {18, 0, 20}, {0, 0, 1, 1}, false},
                            {"C", {2, 0, 30}, {1, 1, 1, 1}, true},
                            {"D", {2, 0, 20 + DrawPlan::kCellSize}, {1, 1, 1, 1}, false}};
    // `kCellSize` puts D exactly one cell ahead of A, whatever the cell size is. A and B share
    // look and cell; C differs by its texture.
    for (const Piece& p : pieces) {
        MeshRenderer& r = Add(p.name, block, p.at, p.color);
        if (p.textured) r.SetMaterial(brick);
        // The static flag is what lets a piece be merged; it is set before the first look, so the
        // first build already merges.
        r.Object().SetStatic(true);
    }
    DrawList list = Look();
    // One batch for A and B, one for C, one for D.
    EXPECT_EQ(list.DrawCalls(), 3);
    int merged = 0;
    for (const DrawGroup& g : plan.Groups()) {
        if (!g.merged) continue;
        ++merged;
        // One colour per vertex, so pieces of different colours can share a draw.
        EXPECT_EQ(g.colours.size(), g.mesh->positions.size());
        // A and B are the one pair. Their vertices follow the order of adding: the first is A's
        // red, the last B's blue. A covers x 4 to 8 and B x 16 to 20, which gives the width of 16.
        if (g.members.size() == 2) {
            // Red and blue blocks in one mesh: the colours travel with the vertices.
            EXPECT_EQ(g.colours.front(), (Color{1, 0, 0, 1}));
            EXPECT_EQ(g.colours.back(), (Color{0, 0, 1, 1}));
            EXPECT_NEAR(g.bounds.max.x - g.bounds.min.x, 16.f, 1e-4f);  // from x 4 to x 20
        }
        if (!g.look.texture.empty()) {
            float maxU = 0;
            // The box's own u runs up to 1, and a tiling of 2 in x takes it to 2. The merged mesh
            // needs this in its vertices because its pieces share one draw.
            for (Vec2 uv : g.mesh->uvs) maxU = std::max(maxU, uv.x);
            EXPECT_FLOAT_EQ(maxU, 2.f);  // tiling baked into the uvs
        }
    }
    // Without this count the loop would also pass if nothing had been merged.
    EXPECT_EQ(merged, 3);
    // Hiding a merged piece rebuilds the batch without it.
    uint64_t built = plan.Generation();
    // A dynamic renderer can be hidden by leaving out its instance, but B's triangles are part of
    // a shared mesh, so the mesh has to be made again.
    scene.Find("/B")->SetActive(false);
    list = Look();
    EXPECT_NE(plan.Generation(), built);
    // A, C and D are left, each alone in its batch.
    for (const DrawGroup& g : plan.Groups()) EXPECT_LE(g.members.size(), 1u);
}

TEST_F(DrawPlanTest, ARebuildKeepsTheMergedMeshOfEveryBatchWhosePiecesAreAsTheyWere) {
    auto block = Mesh::Make(Mesh::Shape::Box, Vec3(4, 10, 4));
    // Two batches in two cells, and something dynamic whose coming and going forces rebuilds.
    MeshRenderer& near = Add("Near", block, Vec3(6, 0, 20));
    MeshRenderer& far = Add("Far", block, Vec3(6, 0, 20 + DrawPlan::kCellSize));
    near.Object().SetStatic(true);
    far.Object().SetStatic(true);
    // Gives the address of the mesh that now draws `r`, or null if no group has it. Tests compare
    // addresses: the same one means the batch was kept, not merged again with equal contents.
    auto meshOf = [&](const MeshRenderer& r) -> const Mesh* {
        for (const DrawGroup& g : plan.Groups())
            for (const MeshRenderer* m : g.members)
                if (m == &r) return g.mesh.get();
        return nullptr;
    };
    Look();
    const Mesh* nearMesh = meshOf(near);
    const Mesh* farMesh = meshOf(far);
    ASSERT_TRUE(nearMesh && farMesh);

    struct Step {
        const char* what;
        std::function<void()> change;
        bool nearMerged, farMerged;  // merged again (a new mesh)
    };
    // The steps build on each other: each one starts from the scene and the meshes the step before
    // left behind.
    std::vector<Step> steps = {
        {"a dynamic object added", [&] { Add("Car", tree, Vec3(0, 0, 10)); }, false, false},
        {"the near piece recoloured",
         [&] {
             // The colour is baked into the vertices of a static piece, so unlike a dynamic
             // renderer's colour it costs a new merge, but for this batch alone.
             near.SetColor(Color{0, 1, 0, 1});
         },
         true, false},
        {"the far piece moved", [&] { far.Xform().SetPosition(Vec3(7, 0, 20 + DrawPlan::kCellSize)); }, false,
         true},
    };
    for (const Step& s : steps) {
        s.change();
        // A new renderer, even without a mesh, makes the plan rebuild its groups, so a mesh that
        // stays the same was carried over and not just left untouched.
        scene.CreateObject(std::string("After ") + s.what).AddComponent<MeshRenderer>();  // a rebuild
        Look();
        EXPECT_EQ(meshOf(near) != nearMesh, s.nearMerged) << s.what;
        EXPECT_EQ(meshOf(far) != farMesh, s.farMerged) << s.what;
        // Later steps compare with these, so each step answers for its own change.
        nearMesh = meshOf(near);
        farMesh = meshOf(far);
    }
    // What was kept still draws the pieces where they are, in their colours.
    const DrawGroup* nearGroup = nullptr;
    for (const DrawGroup& g : plan.Groups())
        if (g.mesh.get() == nearMesh) nearGroup = &g;
    ASSERT_NE(nearGroup, nullptr);
    EXPECT_EQ(nearGroup->colours.size(), nearGroup->mesh->positions.size());
    // Still the green of the second step, after the third step merged the other batch again.
    EXPECT_EQ(nearGroup->colours.front(), (Color{0, 1, 0, 1}));
    // Another scene never inherits a batch.
    std::shared_ptr<Mesh> keep = nearGroup->mesh;  // its address stays taken
    // `nearGroup` must not be used from here on, since the next `Sync` may replace the groups;
    // `keep` holds the mesh itself, so a new one cannot land on the same address and look like the
    // old. The plan is turned back to `scene` before `other` is destroyed.
    Scene other{"Other"};
    plan.Sync(other);
    plan.Sync(scene);
    EXPECT_NE(meshOf(near), nearMesh);
}

TEST_F(DrawPlanTest, ShadowCastersLeaveOutTransparentDraws) {
    Material glass;
    glass.color = Color{1, 1, 1, 0.3f};
    glass.transparent = true;
    Add("Glass", Mesh::Make(Mesh::Shape::Plane, Vec3(2, 0, 2)), Vec3(0, 1, 12)).SetMaterial(glass);
    Add("Tree", tree, Vec3(0, 0, 12));
    plan.Sync(scene);
    plan.Update();
    CameraView v = ViewOf(*camera, 1.f);
    DrawList list;
    // The last argument asks for shadow casters. `Look` passes false, so this test goes through
    // the calls itself.
    plan.Collect(Frustum::FromViewProj(v.viewProj), v.eye, list, true);
    EXPECT_EQ(list.opaque.size(), 1u);
    EXPECT_TRUE(list.transparent.empty());
}

TEST_F(DrawPlanTest, ListsAreRebuiltOnlyWhenTheSceneChanges) {
    MeshRenderer& a = Add("A", tree, Vec3(0, 0, 10));
    Look();
    uint64_t built = plan.Generation();

    struct Step {
        const char* what;
        std::function<void()> change;
        // Whether the change alters which group a renderer belongs to or which renderers there
        // are. Position, colour and texture offset can change without new groups, and so can
        // visibility; texture, mesh and a new renderer cannot.
        bool rebuilds;
    };
    std::vector<Step> steps = {
        {"nothing", [] {}, false},
        {"moved", [&] { a.Xform().SetPosition(Vec3(1, 0, 12)); }, false},
        {"colour",
         [&] {
             // The renderer is not static, so its colour goes with the instance and the groups
             // stay as they are.
             a.SetColor(Color{1, 0, 0, 1});
         },
         false},
        {"scrolled", [&] { a.SetTextureOffset("_MainTex", Vec2(0.5f, 0)); }, false},
        {"hidden", [&] { a.Object().SetActive(false); }, false},
        {"shown", [&] { a.Object().SetActive(true); }, false},
        {"textured", [&] { a.GetMaterial().texture = "textures/bark.png"; }, true},
        {"new mesh", [&] { a.mesh = Mesh::Make(Mesh::Shape::Box, Vec3(1)); }, true},
        {"added", [&] { Add("B", tree, Vec3(0, 0, 20)); }, true},
    };
    for (const Step& s : steps) {
        s.change();
        Look();
        // Each step is compared with the generation the previous one left, so one rebuild does not
        // count for the steps after it.
        EXPECT_EQ(plan.Generation() != built, s.rebuilds) << s.what;
        built = plan.Generation();
    }
}

TEST_F(DrawPlanTest, HiddenAndDisabledRenderersAreNotDrawnAndComeBackWithoutARebuild) {
    MeshRenderer& a = Add("A", tree, Vec3(0, 0, 10));
    Add("B", tree, Vec3(0, 0, 20));
    // The two ways to hide a renderer are tried one at a time: the object is active again before
    // the component is disabled.
    a.Object().SetActive(false);
    EXPECT_EQ(Look().instances.size(), 1u);
    a.Object().SetActive(true);
    a.SetEnabled(false);
    EXPECT_EQ(Look().instances.size(), 1u);
    a.SetEnabled(true);
    // Taken after the component is enabled but before the next look, so a rebuild caused by its
    // return would show.
    uint64_t built = plan.Generation();
    EXPECT_EQ(Look().instances.size(), 2u);
    EXPECT_EQ(plan.Generation(), built);
}

TEST_F(DrawPlanTest, RenderersWithoutAMeshOrTrianglesDrawNothingButGetOneLater) {
    // Two kinds of nothing to draw: no mesh at all, and a mesh that has no triangles.
    MeshRenderer& empty = Add("Empty", nullptr, Vec3(0, 0, 10));
    Add("NoTriangles", std::make_shared<Mesh>(), Vec3(0, 0, 10));
    EXPECT_EQ(Look().DrawCalls(), 0);
    // A plain field write that tells the plan nothing; the next look has to notice the mesh by
    // itself.
    empty.mesh = tree;
    EXPECT_EQ(Look().DrawCalls(), 1);
}

TEST_F(DrawPlanTest, SteadyFramesReuseTheirStorage) {
    // x runs from 0 to 4 and z from 10 to 29, all within the camera's view, so all 20 instances
    // are expected.
    for (int i = 0; i < 20; ++i) Add("Tree" + std::to_string(i), tree, Vec3(i % 5, 0, 10.f + i));
    plan.Sync(scene);
    DrawList list;
    // Comes after `Sync`, which tells the plan how many renderers the list must have room for.
    plan.Reserve(list);
    // A vector that outgrows its capacity moves its elements, so an unchanged address shows that
    // no frame had to allocate for them.
    const InstanceData* storage = list.instances.data();
    for (int frame = 0; frame < 3; ++frame) {
        plan.Sync(scene);
        plan.Update();
        CameraView v = ViewOf(*camera, 1.f);
        plan.Collect(Frustum::FromViewProj(v.viewProj), v.eye, list, false);
    }
    // One list serves all three frames, so `Collect` must empty it first; piling up would give 60.
    EXPECT_EQ(list.instances.size(), 20u);
    EXPECT_EQ(list.instances.data(), storage);  // never regrown
}

}  // namespace
