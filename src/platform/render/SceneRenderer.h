// Draws the running scene's meshes through every enabled camera (lowest depth first), lit by the
// scene's first directional light or a default sun. OpenGL ES 3; the app owns the GL context.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"

namespace ah {
class Scene;
class Mesh;
class Camera;
}  // namespace ah

namespace ah::render {

class GlShader;

/// A developer overlay shape in world space, drawn unlit on top of the scene.
struct OverlayShape {
    enum class Kind { Line, Sphere, Cube };
    Kind kind = Kind::Line;
    Vec3 from{0};    // line start, or the centre of a sphere or cube
    Vec3 to{0};      // line end
    float size = 1;  // sphere radius or cube edge
    Color color{1, 1, 1, 1};
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool IsValid() const;
    /// Draw `scene` into the current framebuffer of `width` x `height` pixels.
    void Draw(Scene& scene, int width, int height);
    /// Draw overlay shapes through the view of the last Draw's top camera (no depth test).
    void DrawOverlay(const std::vector<OverlayShape>& shapes);

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    const GpuMesh& Upload(const Mesh& mesh);
    void DrawFrom(Scene& scene, Camera& camera, float aspect);

    std::unique_ptr<GlShader> shader_;
    std::unique_ptr<GlShader> overlayShader_;
    int uOverlayMvp_ = -1, uOverlayColor_ = -1;
    unsigned lineVao_ = 0, lineVbo_ = 0;
    Mat4 lastViewProj_{1};
    bool haveView_ = false;
    int uMvp_ = -1, uModel_ = -1, uColor_ = -1, uLightDir_ = -1, uOffset_ = -1;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    Vec3 lightDir_{0.3f, -1.f, 0.4f};
    Color lightColor_{1, 1, 1, 1};
};

}  // namespace ah::render
