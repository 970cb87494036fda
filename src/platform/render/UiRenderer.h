// Draws the UI on top of the scene: every root canvas in sorting order, in hierarchy order so later
// siblings are on top (the same order the pointer hit-testing uses).
// - Images: their sprite (nine-sliced when the sprite has a border, so rounded corners keep their
//   size), filled images by their fill amount; a button held down or a widget that is not
//   interactable uses the sprite's "_pressed" / "_disabled" picture when there is one, else a tint.
//   A sprite that cannot be read is drawn as its plain colour (logged once).
// - Texts through SDL_ttf: aligned in their rectangle, shrunk (and wrapped in boxes tall enough)
//   to fit, in their own font file (titles in the bold face), light texts with a soft shadow so
//   they read over the 3D world; counters count up to a new value; typed texts show a cursor.
//   A character the font lacks is logged once and drawn as "?".
// - Panels (the canvases' direct children) fade and grow in over a moment of unscaled time when
//   they appear, so they animate while the game is stopped.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"

struct _TTF_Font;

namespace ah {
struct AdOverlayView;
class Canvas;
class Image;
class Scene;
class SceneObject;
class Text;
}  // namespace ah

namespace ah::render {

class GlShader;

/// What the UI keeps between frames (the memory benchmark reads it).
struct UiCacheFigures {
    int texts = 0;            // rendered strings kept as textures
    int64_t textBytes = 0;    // their pixels
    int sprites = 0;          // pictures
    int64_t spriteBytes = 0;  // their pixels
    int fonts = 0;            // open faces, one per font file
    int fits = 0;             // remembered text fits
};

class UiRenderer {
  public:
    /// `fontPath`: a TrueType font; without one, texts are not drawn (logged once). Other fonts a
    /// text names are looked for in assetsDir/fonts and then next to `fontPath`. Sprites are read
    /// from `assetsDir`.
    UiRenderer(const std::string& fontPath, const std::string& assetsDir);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Draw(Scene& scene, int width, int height);
    /// The ad stand-in over everything (AdOverlay lays it out): the banner strip, a full-screen
    /// ad with its picture, its close button or count, a rewarded video's progress.
    void DrawAds(const AdOverlayView& view, int width, int height);
    UiCacheFigures CacheFigures() const;

  private:
    struct TextTexture {
        unsigned texture = 0;
        int w = 0, h = 0;
        double used = 0;  // unscaled time it was last drawn or measured
    };
    struct SpriteTex {
        unsigned texture = 0;  // 0: unreadable, drawn as the plain colour
        int w = 0, h = 0;
        Vec4 border{0};  // nine-slice border from the picture's sidecar
    };
    // A panel's appearance: its scale about its centre and its opacity.
    struct Look {
        Vec2 center{0};
        float scale = 1;
        float alpha = 1;
    };
    struct Counter {
        double shown = 0, from = 0, target = 0, since = 0;
    };
    struct Typing {
        std::string text;
        double changed = 0;
    };

    void DrawTree(SceneObject& o, float scale, Look look, int depth);
    void DrawImage(const Image& img, SceneObject& o, Vec2 min, Vec2 max, float scale, const Look& look);
    void DrawQuad(Vec2 min, Vec2 max, Vec2 uv0, Vec2 uv1, Color c, unsigned texture);
    void DrawSliced(Vec2 min, Vec2 max, const SpriteTex& t, Vec4 border, float scale, Color c);
    void DrawText(const Text& text, Vec2 min, Vec2 max, float scale, const Look& look);
    // A caption wider than maxWidth (when given) is drawn at the smaller size that fits it.
    void DrawCaption(std::string_view s, Vec2 center, int px, Color c, bool bold, float maxWidth = 0);
    void DrawSprite(std::string_view path, Vec2 min, Vec2 max, Color c, float scale);
    void BeginPass(int width, int height);
    const std::string& Shown(const Text& text);
    const TextTexture* TextureFor(const std::string& font, const std::string& s, int px, int wrap, int align);
    /// The font file's one open face, at whatever size it was last set to (the default font's
    /// when `font` cannot be opened; null without any).
    _TTF_Font* FaceFor(const std::string& font);
    /// The same face set to `pixelSize`: every size of a file shares the face, so the UI holds one
    /// per file however many sizes its texts shrink to. Only measuring and rendering set the size;
    /// a frame whose texts are all cached sets none.
    _TTF_Font* FontFor(const std::string& font, int pixelSize);
    std::string FontPath(const std::string& font);
    const std::string& WithKnownGlyphs(_TTF_Font* f, const std::string& s);
    const SpriteTex& SpriteTexture(const std::string& relPath, bool quiet = false);
    Look PanelLook(SceneObject& panel, Vec2 min, Vec2 max);
    void DropText(std::unordered_map<std::string, TextTexture>::iterator it);
    void SweepTexts();

    std::unique_ptr<GlShader> shader_;
    int uRect_ = -1, uScreen_ = -1, uColor_ = -1, uTextured_ = -1, uUv_ = -1;
    unsigned vao_ = 0, vbo_ = 0;
    int width_ = 0, height_ = 0;
    double now_ = 0;  // unscaled seconds
    std::string fontPath_;
    std::string assetsDir_;
    std::unordered_map<std::string, SpriteTex> sprites_;  // by path
    std::set<std::string> fontsMissing_;                  // logged once each
    std::set<uint32_t> glyphsMissing_;                    // logged once each
    std::unordered_map<std::string, _TTF_Font*> faces_;   // by font name (the default's stands in)
    std::unordered_map<_TTF_Font*, int> sizes_;           // each open face and the size it is set to
    std::unordered_map<std::string, TextTexture> texts_;
    double textsSwept_ = 0;  // when unused texts were last dropped
    // Scratch kept between frames so that a steady frame allocates nothing: the canvases, the
    // lookup keys, and a text changed for showing (counted up, a cursor, unknown glyphs).
    std::vector<Canvas*> roots_;
    std::string textKey_, fitKey_, shown_, glyphed_, caption_, spritePath_;
    // Per-scene state, cleared when another scene runs.
    std::unordered_map<std::string, std::pair<int, bool>> fits_;  // fitted size and wrap, by text and box
    const Scene* scene_ = nullptr;
    std::unordered_map<const SceneObject*, double> panelShown_;  // when each panel appeared (< 0: hidden)
    std::unordered_map<const Text*, Counter> counters_;
    std::unordered_map<const Text*, Typing> typing_;
};

}  // namespace ah::render
