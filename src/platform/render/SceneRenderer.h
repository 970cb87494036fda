// Draws the running scene through every enabled camera (lowest depth first): a sun with a soft
// shadow map fitted to the view, sky and ground ambient light, fog that meets the sky, a sky dome
// with the sun, textures and vertex colours, all lit in linear space. The draw lists come from
// the GL-free DrawPlan, rebuilt only when the scene changes; GPU meshes and textures are made
// once per scene and freed when it goes. Multisampling, when asked for, renders into an offscreen
// multisampled target resolved into the window's framebuffer at the end of Draw (so the window
// itself needs no multisampled visual, which is slow to create on some drivers). OpenGL ES 3; the
// app owns the GL context.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/plan/DrawPlan.h"
#include "platform/render/plan/ShadowFit.h"

namespace ah {
class Scene;
class Mesh;
class Camera;
}  // namespace ah

namespace ah::render {

class GlShader;
class GlTextureCache;

/// A developer overlay shape in world space, drawn unlit on top of the scene.
struct OverlayShape {
    enum class Kind { Line, Sphere, Cube };
    Kind kind = Kind::Line;
    Vec3 from{0};    // line start, or the centre of a sphere or cube
    Vec3 to{0};      // line end
    float size = 1;  // sphere radius or cube edge
    Color color{1, 1, 1, 1};
};

/// What the last frame cost (shown by the F3 overlay and read by the benchmarks).
struct RenderStats {
    int drawCalls = 0;          // every draw call of the frame: shadow, world and sky
    int shadowDrawCalls = 0;    // of those, the shadow map's
    int64_t triangles = 0;      // triangles submitted, shadow pass included
    double cpuMs = 0;           // time spent in Draw on the CPU, GL calls included
    int64_t textureBytes = 0;   // pictures with their mip chains, the shadow map, the multisampled target
    int64_t bufferBytes = 0;    // vertex, index and instance buffers
    int meshes = 0;             // GPU meshes alive (each a vertex array and two buffers)
    int textures = 0;           // pictures alive, the shadow map not counted
    int64_t rebuilds = 0;       // draw-list builds since the start
    int64_t uploadedBytes = 0;  // mesh bytes sent to the GPU since the start
};

class SceneRenderer {
  public:
    /// Pictures named by materials are read from `assetsDir`. The shaders and GL objects are made
    /// at the first Draw, so a first frame drawn without the scene does not wait for them.
    explicit SceneRenderer(const std::string& assetsDir = "");
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool IsValid() const;
    /// Draw `scene` into the window's framebuffer of `width` x `height` pixels.
    void Draw(Scene& scene, int width, int height);
    /// Only clear the window's framebuffer to the scene's first camera's background (a first frame
    /// shown before the scene's shaders and meshes are ready).
    void DrawBackground(Scene& scene, int width, int height);
    /// Draw with `samples` per pixel from now on (clamped to what the driver offers; 1: off).
    /// Returns the count in use.
    int SetSamples(int samples);
    /// Draw overlay shapes through the view of the last Draw's top camera (no depth test).
    void DrawOverlay(const std::vector<OverlayShape>& shapes);
    const RenderStats& Stats() const { return stats_; }

  private:
    struct GpuMesh {
        std::shared_ptr<Mesh> mesh;  // kept alive so its address is never reused while cached
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        int64_t bytes = 0;
        bool used = true;
    };
    struct GpuGroup {
        const GpuMesh* mesh = nullptr;
        unsigned texture = 0;
    };
    void Init();
    void Rebuild();
    GpuMesh& Upload(const std::shared_ptr<Mesh>& mesh, const std::vector<Color>* colours, bool instanced);
    void FreeMesh(GpuMesh& m);
    void EnsureShadowMap();
    void DrawCamera(const Camera& camera, float aspect, bool first, int width, int height);
    void DrawList(const render::DrawList& list, unsigned instanceVbo, bool shadowPass);
    void UploadInstances(const render::DrawList& list, unsigned vbo, int64_t& capacity);
    void BindTarget(int width, int height);
    void ResolveTarget();
    void FreeTarget();

    std::string assetsDir_;
    bool initialised_ = false;
    std::unique_ptr<GlTextureCache> textures_;
    std::unique_ptr<GlShader> world_, shadow_, sky_, overlay_;
    DrawPlan plan_;
    uint64_t uploadedGeneration_ = ~0ull;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::vector<GpuGroup> groups_;
    render::DrawList worldList_, shadowList_;
    std::vector<Camera*> cameras_;  // this frame's, sorted by depth
    unsigned worldInstances_ = 0, shadowInstances_ = 0;
    int64_t worldCapacity_ = 0, shadowCapacity_ = 0;  // bytes
    unsigned shadowFbo_ = 0, shadowTex_ = 0;
    int samples_ = 1;
    unsigned msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;  // the multisampled target
    int msaaWidth_ = 0, msaaHeight_ = 0;
    bool checkResolve_ = false;  // the next resolve is the target's first
    unsigned target_ = 0;        // the framebuffer this frame draws into
    ShadowSettings shadowSettings_;
    unsigned skyVao_ = 0;
    unsigned lineVao_ = 0, lineVbo_ = 0;
    std::shared_ptr<Mesh> overlaySphere_, overlayCube_;
    Mat4 lastViewProj_{1};
    bool haveView_ = false;
    Vec3 sunDir_{0.3f, 1, 0.4f};  // towards the sun
    Vec3 sunColor_{1};
    RenderStats stats_;

    // Uniform locations.
    int wViewProj_ = -1, wShadowViewProj_ = -1, wNormalOffset_ = -1, wTex_ = -1, wShadowMap_ = -1,
        wShadowTexel_ = -1, wShadowFade_ = -1, wEye_ = -1, wAmbientSky_ = -1, wAmbientGround_ = -1,
        wFog_ = -1, wEmissive_ = -1;
    int wSun_[5]{}, sSun_[5]{};  // sun direction and colour, sky zenith, horizon, ground
    int sInvViewProj_ = -1, sEye_ = -1;
    int shViewProj_ = -1;
    int oMvp_ = -1, oColor_ = -1;
};

}  // namespace ah::render
