// Engine scene components read and set like any component: renderers with meshes and
// materials, cameras and lights, from scene files and through their reflected fields.
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Light.h"
#include "platform/engine/MeshRenderer.h"

using namespace ah;
using namespace ah::test;

namespace {

// Loads renderers, cameras and lights from short scene texts and checks the components, their
// reflected fields and the messages for bad input. LoadOne wraps component JSON into a scene with
// one object at /O; a good load gives a scene, a bad one gives none and lists errors. The OBJ
// parser and the generated shapes are also called directly, without a scene.
class MeshRendererTest : public ::testing::Test {
  protected:
    // The component types and the assets folder are set before any load, since scene texts refer
    // to types by name and to mesh files by relative path.
    void SetUp() override {
        Log::SetEcho(false);
        RegisterSceneTestTypes();
        engine.SetAssetsDir(assets.Dir());
    }
    // The text is pasted inside an array, so a caller can pass several components separated by
    // commas.
    SceneLoadResult LoadOne(const std::string& components) {
        return LoadText(assets, R"({"objects": [{"name": "O", "components": [)" + components + "]}]}");
    }
    // Declared before the engine, so it is destroyed after it and the folder outlives the engine
    // that points to it.
    TempAssets assets;
    Engine engine;
};

TEST_F(MeshRendererTest, ProceduralMeshAndMaterialsComeFromTheSceneFile) {
    SceneLoadResult r = LoadOne(R"({"type": "MeshRenderer", "mesh": {"shape": "box", "size": [2, 1, 4]},
        "materials": [{"name": "Paint", "color": [1, 0, 0, 1], "texture": "textures/car.png",
                       "offsets": {"_MainTex": [0.5, 0]}}, {"color": [0, 0, 1]}]})");
    // An ASSERT, because the next line dereferences the scene; the joined errors show why a load
    // failed.
    ASSERT_TRUE(r.scene) << Joined(r.errors);
    MeshRenderer& mr = *r.scene->Find("/O")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(mr.mesh);
    // Size is the full extent and the box is centred on the origin: [2, 1, 4] runs from -1 to 1,
    // -0.5 to 0.5 and -2 to 2. Its six faces of two triangles each make 12.
    EXPECT_EQ(mr.mesh->boundsMin, Vec3(-1, -0.5f, -2));
    EXPECT_EQ(mr.mesh->boundsMax, Vec3(1, 0.5f, 2));
    EXPECT_EQ(mr.mesh->TriangleCount(), 12);
    ASSERT_EQ(mr.materials.Length(), 2);
    EXPECT_EQ(mr.materials[0].name, "Paint");
    EXPECT_EQ(mr.GetColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(mr.materials[0].texture, "textures/car.png");
    EXPECT_EQ(mr.GetTextureOffset("_MainTex"), Vec2(0.5f, 0));
    EXPECT_EQ(mr.GetTextureOffset("_BumpMap"), Vec2(0));  // never set
    // The file gave three channels; alpha is filled in as 1.
    EXPECT_EQ(mr.materials[1].color, (Color{0, 0, 1, 1}));

    // Read back through the reflected fields, as the harness does.
    const TypeInfo& t = *mr.Type();
    EXPECT_EQ(t.FindField("mesh")->get(mr), (Json{{"shape", "box"}, {"size", {2.f, 1.f, 4.f}}}));
    // The setter and the "material" field both work on the first material. 0.25 and 0.75 are exact
    // as floats, so comparing the JSON needs no tolerance.
    mr.SetTextureOffset("_MainTex", Vec2(0.25f, 0.75f));
    EXPECT_EQ(t.FindField("material")->get(mr)["offsets"]["_MainTex"], (Json{0.25f, 0.75f}));
    t.FindField("color")->set(mr, Json{0, 1, 0, 1}, RefContext{});
    EXPECT_EQ(mr.materials[0].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(mr.materials[0].name, "Paint");  // the rest of the material stays
}

TEST_F(MeshRendererTest, SettingTheMainMaterialOrColourOnARendererWithoutMaterialsAddsOne) {
    // Two renderers on one object: the first names only a colour, the second only a main material.
    // Neither has a materials list to write into, so setting the field has to make the first
    // entry.
    SceneLoadResult r = LoadOne(R"({"type": "MeshRenderer", "color": [0.5, 0.5, 0.5, 1]},
                                   {"type": "MeshRenderer", "material": {"name": "Truck2", "texture": "t.png"}})");
    ASSERT_TRUE(r.scene) << Joined(r.errors);
    auto renderers = r.scene->Find("/O")->GetComponents<MeshRenderer>();
    ASSERT_EQ(renderers[0]->materials.Length(), 1);
    EXPECT_EQ(renderers[0]->GetColor(), (Color{0.5f, 0.5f, 0.5f, 1}));
    ASSERT_EQ(renderers[1]->materials.Length(), 1);
    EXPECT_EQ(renderers[1]->materials[0].name, "Truck2");
    // A material that gives no colour is opaque white.
    EXPECT_EQ(renderers[1]->GetColor(), (Color{1, 1, 1, 1}));
}

TEST_F(MeshRendererTest, BadMeshesAndMaterialsAreLoadErrors) {
    // Each pair is a component and the start of its message, which leads from field to list index
    // to key, as in "materials: [0]: tiling". Note the limits: tiling must be above zero, while
    // emissive may be zero.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type": "MeshRenderer", "mesh": {"shape": "cone"}})",
         "MeshRenderer.mesh: unknown shape \"cone\""},
        {R"({"type": "MeshRenderer", "mesh": {"shape": "box", "size": [1, 2]}})",
         "MeshRenderer.mesh: expected an array of 3 numbers"},
        {R"({"type": "MeshRenderer", "mesh": "meshes/none.obj"})", "MeshRenderer.mesh: cannot open mesh"},
        {R"({"type": "MeshRenderer", "mesh": "../outside.obj"})", "MeshRenderer.mesh: bad mesh path"},
        {R"({"type": "MeshRenderer", "materials": [{"colour": [1, 0, 0]}]})",
         "MeshRenderer.materials: [0]: colour: unknown material key"},
        {R"({"type": "MeshRenderer", "materials": [{"offsets": {"_MainTex": [1]}}]})",
         "MeshRenderer.materials: [0]: offsets: expected an array of 2 numbers"},
        {R"({"type": "MeshRenderer", "materials": [{"tiling": [4, 0]}]})",
         "MeshRenderer.materials: [0]: tiling: expected two numbers above zero"},
        {R"({"type": "MeshRenderer", "materials": [{"tiling": 4}]})",
         "MeshRenderer.materials: [0]: tiling: expected an array of 2 numbers"},
        {R"({"type": "MeshRenderer", "materials": [{"wrap": "mirror"}]})",
         "MeshRenderer.materials: [0]: wrap: expected \"repeat\" or \"clamp\""},
        {R"({"type": "MeshRenderer", "material": {"transparent": 1}})",
         "MeshRenderer.material: transparent: expected a bool"},
        {R"({"type": "MeshRenderer", "material": {"emissive": -1}})",
         "MeshRenderer.material: emissive: expected a number, zero or more"},
        {R"({"type": "MeshRenderer", "material": {"emissive": "bright"}})",
         "MeshRenderer.material: emissive: expected a number, zero or more"},
    };
    for (auto& [component, expected] : cases) {
        SceneLoadResult r = LoadOne(component);
        // One bad value fails the whole load; no scene comes back with the field left at its
        // default.
        EXPECT_FALSE(r.scene) << component;
        // Searches for the text after the object's path, so further wording or other errors around
        // it don't matter.
        EXPECT_NE(Joined(r.errors).find(std::string("/O: ") + expected), std::string::npos)
            << component << "\n"
            << Joined(r.errors);
    }
}

TEST_F(MeshRendererTest, MaterialLookKeysHaveDefaultsAndRoundTrip) {
    SceneLoadResult r = LoadOne(R"({"type": "MeshRenderer", "materials": [{"name": "Plain"},
        {"name": "Road", "texture": "textures/asphalt.png", "tiling": [1, 12], "wrap": "clamp",
         "transparent": true, "emissive": 2.5}]})");
    ASSERT_TRUE(r.scene) << Joined(r.errors);
    MeshRenderer& mr = *r.scene->Find("/O")->GetComponent<MeshRenderer>();
    const Material& plain = mr.materials[0];
    EXPECT_EQ(plain.tiling, Vec2(1, 1));
    EXPECT_EQ(plain.wrap, Material::Wrap::Repeat);
    EXPECT_FALSE(plain.transparent);
    EXPECT_EQ(plain.emissive, 0);
    const Material& road = mr.materials[1];
    EXPECT_EQ(road.tiling, Vec2(1, 12));
    EXPECT_EQ(road.wrap, Material::Wrap::Clamp);
    EXPECT_TRUE(road.transparent);
    EXPECT_FLOAT_EQ(road.emissive, 2.5f);

    // What the harness reads back loads into an equal material.
    Json written = reflect::Codec<Material>::Get(road);
    // Starts from the defaults, so a key that Get left out would show up as a difference from road
    // in the comparison.
    Material again;
    reflect::Codec<Material>::Set(again, written, RefContext{});
    EXPECT_EQ(again, road);
    // The wrap mode is written as the word the scene file uses, not as an enum number.
    EXPECT_EQ(written["wrap"], "clamp");
}

TEST_F(MeshRendererTest, ObjVertexColoursAreKeptPerVertex) {
    // Two triangles sharing an edge; the mesh without colours keeps an empty colour stream.
    Mesh::Shape none = Mesh::Shape::File;
    // The fourth vertex has no colour while the other three do: one coloured vertex is enough to
    // give the mesh a colour stream.
    auto coloured = Mesh::ParseObj(
        "v 0 0 0 1 0 0\nv 1 0 0 0 1 0\nv 1 1 0 0 0 1\nv 0 1 0\n"
        "f 1 2 3\nf 1 3 4\n",
        "c.obj");
    EXPECT_EQ(coloured->shape, none);
    // Colours run parallel to positions, so both must have the same length before the loop uses
    // one index for the two.
    ASSERT_EQ(coloured->colors.size(), coloured->positions.size());
    for (size_t i = 0; i < coloured->positions.size(); ++i) {
        // The expected colour is chosen by position, so the check doesn't depend on the order in
        // which the parser emits vertices.
        Vec3 p = coloured->positions[i];
        Color want = p == Vec3(0, 0, 0)   ? Color{1, 0, 0, 1}
                     : p == Vec3(1, 0, 0) ? Color{0, 1, 0, 1}
                     : p == Vec3(1, 1, 0) ? Color{0, 0, 1, 1}
                                          : Color{1, 1, 1, 1};  // a vertex without a colour is white
        EXPECT_EQ(coloured->colors[i], want) << i;
    }
    EXPECT_TRUE(Mesh::ParseObj("v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\n", "p.obj")->colors.empty());

    // Numbers after the position are read as a colour: two are too few, a seventh number in all is
    // too many, and 255 is outside the range from 0 to 1.
    const std::pair<const char*, const char*> bad[] = {
        {"v 0 0 0 1 0\n", "bad.obj:1: a vertex colour needs three numbers (r g b)"},
        {"v 0 0 0 255 0 0\n", "bad.obj:1: vertex colour channels run from 0 to 1"},
        {"v 0 0 0 1 0 0 1\n", "bad.obj:1: unexpected \"1\" after the vertex"},
        {"v 0 0 0 red\n", "bad.obj:1: unexpected \"red\" after the vertex"},
    };
    for (auto& [text, message] : bad) {
        try {
            Mesh::ParseObj(text, "bad.obj");
            // Reached only if the parser accepted the text.
            ADD_FAILURE() << text;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
}

TEST_F(MeshRendererTest, ObjFilesLoadAsIndexedTriangles) {
    // Corners are position/uv/normal, counted from 1; negative numbers count back from the latest
    // entry. With four positions, -4, -3 and -1 mean 1, 2 and 4. The double slash leaves out the
    // uv.
    assets.Write("meshes/ramp.obj", R"(# a ramp: one quad and one triangle
o Ramp
v 0 0 0
v 1 0 0
v 1 1 2
v 0 1 2
vt 0 0
vt 1 1
vn 0 1 0
f 1/1/1 2/1/1 3/2/1 4/2/1
f -4//1 -3//1 -1//1
)");
    SceneLoadResult r = LoadOne(R"({"type": "MeshRenderer", "mesh": "meshes/ramp.obj"})");
    ASSERT_TRUE(r.scene) << Joined(r.errors);
    const Mesh& m = *r.scene->Find("/O")->GetComponent<MeshRenderer>()->mesh;
    EXPECT_EQ(m.TriangleCount(), 3);    // the quad splits in two
    // The quad gives four distinct corners. The triangle reuses three of those positions but has
    // no uv, which adds three more vertices: 4 + 3 = 7.
    EXPECT_EQ(m.positions.size(), 7u);  // a corner with another uv or normal is another vertex
    EXPECT_EQ(m.boundsMax, Vec3(1, 1, 2));
    EXPECT_EQ(m.path, "meshes/ramp.obj");
    // A mesh from a file is written back as its path, where a generated one is written as shape
    // and size.
    EXPECT_EQ(Json(m.ToJson()), Json("meshes/ramp.obj"));

    EXPECT_THROW(Mesh::ParseObj("v 0 0 0\nf 1 2 3\n", "bad.obj"), std::invalid_argument);
    try {
        // Only two positions exist, so 7 points past the end; the message gives the line of the
        // face, the third.
        Mesh::ParseObj("v 0 0 0\nv 1 0 0\nf 1 2 7\n", "bad.obj");
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "bad.obj:3: index 7 out of range");
    }
}

TEST(ProceduralMesh, EveryShapeFillsItsSizeWithUnitNormalsAndValidIndices) {
    // Sizes are full extents for every shape. The plane has no height, so both of its y bounds
    // must be 0.
    const std::pair<Mesh::Shape, Vec3> shapes[] = {{Mesh::Shape::Box, {2, 1, 4}},
                                                   {Mesh::Shape::Sphere, {1, 1, 1}},
                                                   {Mesh::Shape::Cylinder, {1, 2, 1}},
                                                   {Mesh::Shape::Capsule, {1, 2, 1}},
                                                   {Mesh::Shape::Plane, {10, 0, 10}}};
    for (auto& [shape, size] : shapes) {
        auto m = Mesh::Make(shape, size);
        SCOPED_TRACE(m->ToJson().dump());
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(m->boundsMin[a], -size[a] / 2, 1e-4);
            EXPECT_NEAR(m->boundsMax[a], size[a] / 2, 1e-4);
        }
        // Normals and uvs are parallel to positions, and every index must stay below their common
        // length, or drawing would read past the end.
        ASSERT_EQ(m->normals.size(), m->positions.size());
        ASSERT_EQ(m->uvs.size(), m->positions.size());
        ASSERT_GT(m->TriangleCount(), 0);
        for (Vec3 n : m->normals) EXPECT_NEAR(glm::length(n), 1, 1e-4);
        for (uint32_t i : m->indices) ASSERT_LT(i, m->positions.size());
    }
}

TEST_F(MeshRendererTest, CamerasAndLightsStartFromTheirDefaultsAndTakeSceneValues) {
    // The first camera sets nothing and so shows the defaults; the second changes only its far
    // plane and depth.
    SceneLoadResult r = LoadOne(R"({"type": "Camera"}, {"type": "Camera", "farClipPlane": 1400, "depth": 1},
                                   {"type": "Light", "lightType": 1, "intensity": 2})");
    ASSERT_TRUE(r.scene) << Joined(r.errors);
    SceneObject& o = *r.scene->Find("/O");
    auto cams = o.GetComponents<Camera>();
    EXPECT_FLOAT_EQ(cams[0]->fieldOfView, 60);
    EXPECT_FLOAT_EQ(cams[0]->nearClipPlane, 0.3f);
    EXPECT_FLOAT_EQ(cams[0]->farClipPlane, 1000);
    EXPECT_FLOAT_EQ(cams[1]->farClipPlane, 1400);
    EXPECT_FLOAT_EQ(cams[1]->depth, 1);
    Light& light = *o.GetComponent<Light>();
    // In the scene text "type" already names the component, so the kind of light is read from
    // "lightType", where 1 is Point.
    EXPECT_EQ(light.type, Light::Type::Point);
    EXPECT_FLOAT_EQ(light.intensity, 2);
}

}  // namespace
