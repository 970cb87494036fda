// The developer overlay's figures (F3): frame time, draw calls and triangles, drawn in the top
// left corner with a small built-in pixel font, so it needs neither a font file nor the UI.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ah::render {

class GlShader;
struct RenderStats;

class StatsOverlay {
  public:
    StatsOverlay();
    ~StatsOverlay();
    StatsOverlay(const StatsOverlay&) = delete;
    StatsOverlay& operator=(const StatsOverlay&) = delete;

    /// Draw "frameMs" and the renderer's last frame on a `width` x `height` framebuffer.
    void Draw(double frameMs, const RenderStats& stats, int width, int height);

  private:
    void Text(const char* s, float x, float y, float px);
    std::unique_ptr<GlShader> shader_;
    int uScreen_ = -1, uColor_ = -1;
    unsigned vao_ = 0, vbo_ = 0;
    std::vector<float> quads_;  // reused frame to frame
};

}  // namespace ah::render
