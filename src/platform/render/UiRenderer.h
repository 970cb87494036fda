// Draws the UI on top of the scene: every root canvas in sorting order, its images as coloured
// rectangles (filled images by their fill amount) and its texts through SDL_ttf, in hierarchy
// order so later siblings are on top (the same order the pointer hit-testing uses).
#pragma once

#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/engine/Math.h"

struct _TTF_Font;

namespace ah {
class Scene;
class SceneObject;
class Text;
}  // namespace ah

namespace ah::render {

class GlShader;

class UiRenderer {
  public:
    /// `fontPath`: a TrueType font; without one, texts are not drawn (logged once). Sprites are
    /// read from `assetsDir`; one that cannot be read is drawn as its plain colour.
    UiRenderer(const std::string& fontPath, const std::string& assetsDir);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Draw(Scene& scene, int width, int height);

  private:
    struct TextTexture {
        unsigned texture = 0;
        int w = 0, h = 0;
    };
    void DrawTree(SceneObject& o, float scale);
    void DrawRect(Vec2 min, Vec2 max, Color c, unsigned texture = 0);
    void DrawText(const Text& text, Vec2 min, Vec2 max, float scale);
    const TextTexture* TextureFor(const std::string& s, int pixelSize, Color c);
    _TTF_Font* FontFor(int pixelSize);
    unsigned SpriteTexture(const std::string& relPath);

    std::unique_ptr<GlShader> shader_;
    int uRect_ = -1, uScreen_ = -1, uColor_ = -1, uTextured_ = -1;
    unsigned vao_ = 0, vbo_ = 0;
    int width_ = 0, height_ = 0;
    std::string fontPath_;
    std::string assetsDir_;
    std::unordered_map<std::string, unsigned> sprites_;  // by path; 0: unreadable, drawn as colour
    bool fontMissingLogged_ = false;
    std::unordered_map<int, _TTF_Font*> fonts_;
    std::unordered_map<std::string, TextTexture> texts_;
    std::list<std::string> textOrder_;  // oldest first, to bound the cache
};

}  // namespace ah::render
