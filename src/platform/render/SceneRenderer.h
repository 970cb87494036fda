// Draws the running scene's meshes through every enabled camera (lowest depth first), lit by the
// scene's first directional light or a default sun. OpenGL ES 3; the app owns the GL context.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/engine/Math.h"

namespace ah {
class Scene;
class Mesh;
class Camera;
}  // namespace ah

namespace ah::render {

class GlShader;

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool IsValid() const;
    /// Draw `scene` into the current framebuffer of `width` x `height` pixels.
    void Draw(Scene& scene, int width, int height);

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    const GpuMesh& Upload(const Mesh& mesh);
    void DrawFrom(Scene& scene, Camera& camera, float aspect);

    std::unique_ptr<GlShader> shader_;
    int uMvp_ = -1, uModel_ = -1, uColor_ = -1, uLightDir_ = -1, uOffset_ = -1;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    Vec3 lightDir_{0.3f, -1.f, 0.4f};
    Color lightColor_{1, 1, 1, 1};
};

}  // namespace ah::render
