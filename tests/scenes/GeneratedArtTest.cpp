// The generated models and textures are usable as the game loads them: every mesh parses, with
// unit normals, a colour per vertex and triangles facing out of their own normals.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/Engine.h"
#include "platform/engine/Mesh.h"

namespace ah::test {
namespace {

TEST(GeneratedArt, EveryModelLoadsWithNormalsColoursAndConsistentWinding) {
    Engine engine;
    engine.SetAssetsDir(AH_SOURCE_DIR "/assets");
    int models = 0;
    for (const auto& entry : std::filesystem::directory_iterator(AH_SOURCE_DIR "/assets/meshes")) {
        const std::string rel = "meshes/" + entry.path().filename().string();
        SCOPED_TRACE(rel);
        std::shared_ptr<Mesh> m;
        ASSERT_NO_THROW(m = Mesh::Load(rel));
        ++models;
        ASSERT_EQ(m->colors.size(), m->positions.size());
        ASSERT_EQ(m->normals.size(), m->positions.size());
        for (Vec3 n : m->normals) ASSERT_NEAR(glm::length(n), 1, 1e-3);
        // A triangle wound against its normal would be culled from the side it should show.
        int against = 0;
        for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
            Vec3 a = m->positions[m->indices[i]], b = m->positions[m->indices[i + 1]],
                 c = m->positions[m->indices[i + 2]];
            Vec3 face = glm::cross(b - a, c - a);
            if (glm::length(face) < 1e-6f) continue;
            if (glm::dot(face, m->normals[m->indices[i]]) < 0) ++against;
        }
        EXPECT_EQ(against, 0);
    }
    EXPECT_GT(models, 0);
}

}  // namespace
}  // namespace ah::test
