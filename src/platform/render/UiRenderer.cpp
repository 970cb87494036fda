/*
 * Draws the scene's canvases and the ad overlay as textured or flat quads, using one shader and
 * one unit square that uniforms stretch into place. Draw collects the root canvases, sorts them
 * and walks each object tree, painting images before texts and children over parents. Sprites,
 * font faces, rendered strings and text fits are loaded or computed on first use and kept in maps,
 * so a repeated frame is mostly lookups. DrawAds shares those caches but runs as a pass of its
 * own. Several helpers return references to reused member strings or cache entries, so their
 * results are for immediate use. Everything here needs a current GL context.
 */
#include "platform/render/UiRenderer.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/ads/AdOverlay.h"
#include "platform/engine/AssetPath.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/render/GlShader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/Toggle.h"

namespace ah::render {
namespace {

// Screen y runs up while picture rows run down, so the corner's y is inverted for the texture
// lookup: the top edge of the rectangle gets uUv.xy's v.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;   // 0..1
uniform vec4 uRect;                     // min.xy, max.xy in pixels, origin bottom-left
uniform vec2 uScreen;
uniform vec4 uUv;                       // texture coordinates of the upper-left and lower-right corners
out vec2 vUv;
void main() {
    vec2 p = mix(uRect.xy, uRect.zw, aCorner);
    vUv = mix(uUv.xy, uUv.zw, vec2(aCorner.x, 1.0 - aCorner.y));
    gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
})";

// An untextured quad skips the lookup and shows uColor alone; otherwise the colour, alpha
// included, tints the picture.
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform vec4 uColor;
uniform int uTextured;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec4 c = uColor;
    if (uTextured == 1) c *= texture(uTex, vUv);
    fragColor = c;
})";

// Rendered strings are kept while they are on screen: one not drawn for kTextLinger seconds goes
// (timers, counters and typed texts make new strings all the time, and each level its own), and
// never more than kMaxCachedTexts at once.
constexpr size_t kMaxCachedTexts = 512;
constexpr double kTextLinger = 5;
constexpr int kOpenSize = 16;          // a face opens at this size; each measure or render sets its own
constexpr double kPanelIn = 0.2;       // seconds a panel takes to appear
constexpr double kCountUp = 0.8;       // seconds a counter takes to reach a new value
constexpr double kCursorLinger = 1.5;  // seconds the cursor stays after the typing stopped

// Expects four bytes per pixel in R, G, B, A memory order, which is why callers convert their
// surfaces first. The caller owns the returned texture, which is left bound.
unsigned Upload(SDL_Surface* rgba) {
    unsigned tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    // No mipmaps are uploaded, so the minifying filter must be one that does not use them; the
    // default would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return tex;
}

// Weighted brightness of the colour channels; alpha plays no part, so a faded white text still
// counts as light.
float Luminance(Color c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// One UTF-8 code point from s at i (advancing i); 0xFFFD for a broken sequence.
// A cache key written into `key` in place: "a|1|2|...", numbers in decimal. The key string is the
// renderer's own and keeps its capacity, so looking a text up allocates nothing.
void AppendKeyPart(std::string& key, int v) {
    // The longest int, -2147483648, takes 11 characters, so the conversion cannot run out of room.
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    key.append(digits, end);
}
void AppendKeyPart(std::string& key, const std::string& v) {
    key += v;
}
// Joins the parts with '|': font "a.ttf", size 32, wrap 0, alignment 1 and text "Play" give
// "a.ttf|32|0|1|Play". Callers put the free text last, so a '|' inside it cannot shift the numbers
// before it.
template <class... Parts>
void KeyOf(std::string& key, const std::string& first, const Parts&... rest) {
    key.assign(first);
    ((key += '|', AppendKeyPart(key, rest)), ...);
}

// The caller must make sure that i is below s.size(). Bytes C3 A9, for example, give n = 1 and cp
// = 3, then (3 << 6) | 0x29 = 0xE9.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
    auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    // n is the number of continuation bytes the lead byte announces; -1 marks a stray continuation
    // byte, which is consumed alone.
    int n = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (n < 0) return 0xFFFD;
    uint32_t cp = b & (0x3F >> n);
    for (int k = 0; k < n; ++k) {
        // The offending byte is not consumed, so the next call starts with it and a valid
        // character after a broken one survives.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

}  // namespace

// Sets up the GL objects and SDL_ttf only. Fonts and sprites are opened when something first asks
// for them, so a bad path shows up at drawing time.
UiRenderer::UiRenderer(const std::string& fontPath, const std::string& assetsDir)
    : fontPath_(fontPath), assetsDir_(assetsDir) {
    shader_ = std::make_unique<GlShader>(kVertex, kFragment, "ui");
    uRect_ = shader_->Uniform("uRect");
    uScreen_ = shader_->Uniform("uScreen");
    uColor_ = shader_->Uniform("uColor");
    uTextured_ = shader_->Uniform("uTextured");
    uUv_ = shader_->Uniform("uUv");
    // Two triangles covering the unit square; every quad of the UI reuses these six vertices.
    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    // SDL_ttf is started only if nobody has done so yet. A failure is logged and the renderer goes
    // on, since images do not depend on it.
    if (TTF_WasInit() == 0 && TTF_Init() != 0)
        Log::Error(std::string("Text drawing is off: ") + TTF_GetError());
}

UiRenderer::~UiRenderer() {
    for (auto& [_, t] : texts_) glDeleteTextures(1, &t.texture);
    for (auto& [_, t] : sprites_)
        if (t.texture) glDeleteTextures(1, &t.texture);
    // Faces are closed through sizes_, which has one entry per opened face. In faces_ a missing
    // font's name can point to the default face as well, so closing from there could free it
    // twice.
    for (auto& [f, _] : sizes_) TTF_CloseFont(f);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

// Bytes are estimated at four per pixel. Sprites that failed to load stay in the map with texture
// 0 and are left out of the count.
UiCacheFigures UiRenderer::CacheFigures() const {
    UiCacheFigures f;
    f.texts = static_cast<int>(texts_.size());
    for (const auto& [_, t] : texts_) f.textBytes += int64_t{4} * t.w * t.h;
    for (const auto& [_, t] : sprites_)
        if (t.texture) {
            ++f.sprites;
            f.spriteBytes += int64_t{4} * t.w * t.h;
        }
    f.fonts = static_cast<int>(sizes_.size());
    f.fits = static_cast<int>(fits_.size());
    return f;
}

// Both UI passes draw flat, blended quads in screen pixels with the one shader.
void UiRenderer::BeginPass(int width, int height) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(shader_->Program());
    glUniform2f(uScreen_, static_cast<float>(width), static_cast<float>(height));
    glBindVertexArray(vao_);
}

void UiRenderer::Draw(Scene& scene, int width, int height) {
    if (!shader_->IsValid()) return;
    width_ = width;
    height_ = height;
    now_ = Time::unscaledTime();
    // These maps are keyed by object addresses or hold fits of passing texts. A new scene may
    // reuse an address, and an old entry would then give its animation state to a different
    // object. Textures and faces carry over.
    if (scene_ != &scene) {  // objects of the scene before are gone
        scene_ = &scene;
        panelShown_.clear();
        fits_.clear();  // timers and counters fit a new text every second; each scene starts afresh
        counters_.clear();
        typing_.clear();
    }
    roots_.clear();  // kept between frames: a frame allocates nothing once the UI has been seen
    for (SceneObject* r : scene.Roots())
        r->ForEachComponentInChildren<Canvas>([&](Canvas& c) {
            // A canvas nested in another is not its own root; it is drawn while walking the outer
            // tree, and adding it here would draw it twice.
            if (c.IsEnabled() && Canvas::RootOf(c.Object()) == &c) roots_.push_back(&c);
        });
    // Stable, so canvases with equal sortingOrder keep the order in which the scene lists them.
    std::stable_sort(roots_.begin(), roots_.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    BeginPass(width, height);
    for (Canvas* c : roots_) DrawTree(c->Object(), c->ScaleFactor(), Look{}, 0);
    glBindVertexArray(0);
    // Runs after drawing, when every text shown this frame already carries the current time.
    SweepTexts();
}

// The texture is deleted before the entry that holds its name. The iterator is invalid afterwards,
// as is any TextTexture pointer to that entry.
void UiRenderer::DropText(std::unordered_map<std::string, TextTexture>::iterator it) {
    glDeleteTextures(1, &it->second.texture);
    texts_.erase(it);
}

void UiRenderer::SweepTexts() {
    // The walk over the whole cache happens at most once a second, so a string may outlive
    // kTextLinger by about that much.
    if (now_ - textsSwept_ < 1) return;
    textsSwept_ = now_;
    for (auto it = texts_.begin(); it != texts_.end();) {
        // Taken before DropText, because erasing the entry invalidates it.
        auto next = std::next(it);
        if (now_ - it->second.used > kTextLinger) DropText(it);
        it = next;
    }
}

// Gives the panel's entrance state from the time it was first drawn or shown again. Halfway, at
// 0.1 s, t is 0.5 and eased is 0.5, so the panel has scale 0.97 and half its opacity; after
// kPanelIn both stay at 1.
UiRenderer::Look UiRenderer::PanelLook(SceneObject& panel, Vec2 min, Vec2 max) {
    auto [it, fresh] = panelShown_.try_emplace(&panel, now_);
    if (!fresh && it->second < 0) it->second = now_;  // shown again
    double t = std::clamp((now_ - it->second) / kPanelIn, 0.0, 1.0);
    auto eased = static_cast<float>(t * t * (3 - 2 * t));
    return Look{(min + max) * 0.5f, 0.94f + 0.06f * eased, eased};
}

// Depth 0 is the canvas object itself and depth 1 its direct children, which are treated as panels
// with an entrance of their own. Deeper objects inherit the panel's look, so a panel grows and
// fades as one piece.
void UiRenderer::DrawTree(SceneObject& o, float scale, Look look, int depth) {
    if (!o.ActiveInHierarchy()) {
        // A negative time marks the panel as hidden, so PanelLook restarts the entrance when it is
        // active again.
        if (depth == 1) panelShown_[&o] = -1;
        return;
    }
    if (auto* rt = o.GetComponent<RectTransform>()) {
        auto r = rt->ScreenRect();
        if (depth == 1) {
            Look own = PanelLook(o, r.min, r.max);
            look = Look{own.center, own.scale, own.alpha * look.alpha};
        }
        // ScreenRect is already in pixels, so only the look is applied, about the panel's centre:
        // with centre 500 and scale 0.97 an edge at 100 moves to 112.
        Vec2 min = look.center + (r.min - look.center) * look.scale;
        Vec2 max = look.center + (r.max - look.center) * look.scale;
        float s = scale * look.scale;
        if (auto* img = o.GetComponent<Image>(); img && img->IsEnabled() && img->color.a > 0)
            DrawImage(*img, o, min, max, s, look);
        if (auto* text = o.GetComponent<Text>(); text && text->IsEnabled() && !text->text.empty())
            DrawText(*text, min, max, s, look);
    }
    // Children get the plain scale, not s: the look they receive carries its own factor, and
    // passing s would apply it twice. Objects without a RectTransform draw nothing themselves but
    // are still walked through.
    for (Transform* c : o.Xform().Children()) DrawTree(c->Object(), scale, look, depth + 1);
}

void UiRenderer::DrawImage(const Image& img, SceneObject& o, Vec2 min, Vec2 max, float scale,
                           const Look& look) {
    Color c = img.color;
    c.a *= look.alpha;
    if (img.imageType == Image::Type::Filled) {
        if (img.fillAmount <= 0) return;
        // A filled image is shortened from the right: amount 0.25 of a 200 pixel bar leaves 50.
        // The picture is fitted to the shorter rectangle, not cropped.
        max.x = min.x + (max.x - min.x) * img.fillAmount;
    }
    const SpriteTex* tex = nullptr;
    Vec4 border{0};
    if (img.sprite) {
        // Points into sprites_ and is still used after the variant lookup below may have added an
        // entry, so that map must keep its elements in place.
        tex = &SpriteTexture(img.sprite->path);
        border = img.sprite->border;
    }
    // The pressed and disabled looks of the widget on this object.
    auto* sel = o.GetComponent<Selectable>();
    auto* button = dynamic_cast<Button*>(sel);
    // Pressed needs an interactable widget and disabled one that is not, so the two states exclude
    // each other.
    bool pressed = button && button->IsPressed() && sel->interactable;
    bool disabled =
        sel && !sel->interactable && (button || dynamic_cast<Toggle*>(sel));  // a bar is no control
    if (pressed || disabled) {
        bool variant = false;
        if (tex && tex->texture) {
            std::string path = img.sprite->path;
            size_t dot = path.rfind('.');
            // "ui/play.png" becomes "ui/play_pressed.png" or "ui/play_disabled.png". The slices
            // keep using the base sprite's border.
            std::string alt = path.substr(0, dot) + (pressed ? "_pressed" : "_disabled") + path.substr(dot);
            // Quiet, because a sprite need not have a variant. The miss is cached too, so the file
            // is looked for only once.
            const SpriteTex& v = SpriteTexture(alt, true);
            if (v.texture) {
                tex = &v;
                variant = true;
            }
        }
        if (!variant && pressed) c = Color{c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a};
        // Greying applies even when a disabled picture was found, unlike the pressed darkening.
        // Pure red has luminance 0.299 and comes out near (0.43, 0.18, 0.18), with its alpha cut
        // by a quarter.
        if (disabled) {
            float l = Luminance(c);
            c = Color{(c.r * 0.3f + l * 0.7f) * 0.85f, (c.g * 0.3f + l * 0.7f) * 0.85f,
                      (c.b * 0.3f + l * 0.7f) * 0.85f, c.a * 0.75f};
        }
    }
    if (tex && tex->texture && (border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0))
        DrawSliced(min, max, *tex, border, scale, c);
    else
        DrawQuad(min, max, Vec2(0), Vec2(1), c, tex ? tex->texture : 0);
}

// Draws up to nine pieces so that a stretched picture keeps its corners undistorted. The border
// holds left, bottom, right and top in x, y, z and w, measured in picture pixels.
void UiRenderer::DrawSliced(Vec2 min, Vec2 max, const SpriteTex& t, Vec4 border, float scale, Color c) {
    // Corners keep their size (in canvas units) unless the rectangle is too small for them.
    float l = border.x * scale, b = border.y * scale, r = border.z * scale, top = border.w * scale;
    float w = max.x - min.x, h = max.y - min.y;
    // One factor shrinks all four borders, so corners keep their proportions: borders of 40 and 40
    // in a width of 60 give 0.75, hence 30 each and no middle column.
    float fit = std::min({1.f, l + r > 0 ? w / (l + r) : 1.f, b + top > 0 ? h / (b + top) : 1.f});
    l *= fit, r *= fit, b *= fit, top *= fit;
    float tw = static_cast<float>(std::max(1, t.w)), th = static_cast<float>(std::max(1, t.h));
    const float xs[4] = {min.x, min.x + l, max.x - r, max.x};
    const float ys[4] = {min.y, min.y + b, max.y - top, max.y};
    // Texture cuts use the unscaled border, since they are positions in the picture: 12 of 48
    // pixels is 0.25 whatever the size on screen.
    const float us[4] = {0, border.x / tw, 1 - border.z / tw, 1};
    const float vs[4] = {1, 1 - border.y / th, border.w / th, 0};  // v runs down the picture
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                DrawQuad(Vec2(xs[i], ys[j]), Vec2(xs[i + 1], ys[j + 1]), Vec2(us[i], vs[j + 1]),
                         Vec2(us[i + 1], vs[j]), c, t.texture);
}

// The base of all drawing here. uv0 belongs to the upper-left corner and uv1 to the lower-right,
// while min and max are lower-left and upper-right. Texture 0 means a flat colour.
void UiRenderer::DrawQuad(Vec2 min, Vec2 max, Vec2 uv0, Vec2 uv1, Color c, unsigned texture) {
    glUniform4f(uRect_, min.x, min.y, max.x, max.y);
    glUniform4f(uUv_, uv0.x, uv0.y, uv1.x, uv1.y);
    glUniform4f(uColor_, c.r, c.g, c.b, c.a);
    glUniform1i(uTextured_, texture ? 1 : 0);
    if (texture) glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

// Loads a picture once and remembers the outcome, failures included, so a missing file costs one
// disk check and at most one warning. The first call for a path decides whether that warning is
// logged. A failed entry has texture 0, which callers draw as a plain colour.
const UiRenderer::SpriteTex& UiRenderer::SpriteTexture(const std::string& relPath, bool quiet) {
    auto it = sprites_.find(relPath);
    if (it != sprites_.end()) return it->second;
    SpriteTex t;
    std::string file = assetsDir_ + "/" + relPath;
    std::error_code ec;
    // The path is checked before it reaches the disk, and the error_code overload keeps a file
    // system error from throwing.
    bool exists = AssetPath::IsSafe(relPath) && std::filesystem::is_regular_file(file, ec);
    SDL_Surface* loaded = exists ? IMG_Load(file.c_str()) : nullptr;
    // On little-endian machines this format lies in memory as R, G, B, A, the order Upload passes
    // to GL.
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    if (rgba) {
        t.texture = Upload(rgba);
        t.w = rgba->w;
        t.h = rgba->h;
        t.border = Sprite::Load(relPath)->border;  // for pictures drawn without an Image (the ads)
    } else if (!relPath.empty() && !quiet) {
        Log::Warning("Sprite " + relPath + " is drawn as a plain colour: " +
                     (exists ? std::string(IMG_GetError()) : std::string("no such file")));
    }
    if (rgba) SDL_FreeSurface(rgba);
    if (loaded) SDL_FreeSurface(loaded);
    return sprites_[relPath] = t;
}

// An empty name means the default font. Others are looked for in the assets' fonts folder first,
// then beside the default font; an empty result tells FaceFor that there is nothing to open.
std::string UiRenderer::FontPath(const std::string& font) {
    if (font.empty()) return fontPath_;
    if (!AssetPath::IsSafe(font)) return "";  // a font name from scene data stays inside the folders
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const fs::path& p :
         {fs::path(assetsDir_) / "fonts" / font, fs::path(fontPath_).parent_path() / font})
        if (fs::is_regular_file(p, ec)) return p.string();
    return "";
}

// Opens a face once per name. A named font that fails is remembered as the default face, and a
// default that fails is remembered as null, so neither is tried again on later frames.
_TTF_Font* UiRenderer::FaceFor(const std::string& font) {
    auto it = faces_.find(font);
    if (it != faces_.end()) return it->second;
    std::string path = FontPath(font);
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), kOpenSize);
    if (f) {
        sizes_[f] = kOpenSize;
    } else if (!font.empty()) {
        if (fontsMissing_.insert(font).second)
            Log::Warning("Text: font '" + font + "' could not be opened; the default font stands in");
        // The recursion ends here, because the empty name takes the other branch when it fails.
        f = FaceFor("");
    } else if (fontsMissing_.insert("").second) {
        Log::Warning("Texts are not drawn: font '" + fontPath_ + "' could not be opened (" + TTF_GetError() +
                     ")");
    }
    return faces_[font] = f;
}

// All sizes of a font share one face, so the size set here holds only until the next call for that
// face with another px. Measure or render right after calling it.
_TTF_Font* UiRenderer::FontFor(const std::string& font, int px) {
    TTF_Font* f = FaceFor(font);
    if (!f) return nullptr;
    int& size = sizes_[f];
    // Setting a size discards the face's cached glyphs, so it is skipped when nothing changes. If
    // it fails, the recorded size stays as it was and the next call tries again.
    if (size != px && TTF_SetFontSize(f, px) == 0) size = px;
    return f;
}

// Returns s itself when the face can draw all of it, else glyphed_ with one '?' for each character
// it lacks. The result is therefore valid only while s lives and until the next call.
const std::string& UiRenderer::WithKnownGlyphs(_TTF_Font* f, const std::string& s) {
    bool allKnown = true;
    for (size_t i = 0; i < s.size() && allKnown;) {
        uint32_t cp = NextCodePoint(s, i);
        // A line break has no glyph but must pass, since the wrapped renderer acts on it.
        allKnown = cp == '\n' || (cp != 0xFFFD && TTF_GlyphIsProvided32(f, cp));
    }
    if (allKnown) return s;
    std::string& out = glyphed_;
    out.clear();
    for (size_t i = 0; i < s.size();) {
        size_t start = i;
        uint32_t cp = NextCodePoint(s, i);
        if (cp == '\n' || (cp != 0xFFFD && TTF_GlyphIsProvided32(f, cp))) {
            out.append(s, start, i - start);
            continue;
        }
        // Each code point is reported once over all fonts, which keeps a text redrawn every frame
        // from flooding the log.
        if (glyphsMissing_.insert(cp).second) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "U+%04X", cp);
            Log::Warning(std::string("Text: the font has no glyph for ") + hex + " (in \"" + s +
                         "\"); drawn as ?");
        }
        out += '?';
    }
    return out;
}

// Gives the string to display now, which differs from text.text while a counter runs or a cursor
// blinks. In those modes it is the shared buffer shown_, overwritten by the next such text.
const std::string& UiRenderer::Shown(const Text& text) {
    if (!text.countUp && !text.cursor) return text.text;
    std::string& s = shown_;
    s = text.text;
    if (text.countUp) {
        // Only the first run of digits moves: in "Coins 120 / 500" the 120 counts and the 500
        // stands still.
        size_t a = s.find_first_of("0123456789");
        if (a != std::string::npos) {
            size_t b = s.find_first_not_of("0123456789", a);
            if (b == std::string::npos) b = s.size();
            // Whole numbers of up to 15 digits are exact in a double; longer runs are shown as
            // they are.
            if (b - a <= 15) {
                double value = std::stod(s.substr(a, b - a));
                // A text seen for the first time starts at its value, so nothing counts up from
                // zero when a screen opens.
                auto [it, fresh] = counters_.try_emplace(&text, Counter{value, value, value, now_});
                Counter& k = it->second;
                // A change in mid-count continues from the number on screen, so it does not jump.
                if (!fresh && value != k.target) k = Counter{k.shown, k.shown, value, now_};
                double t = std::clamp((now_ - k.since) / kCountUp, 0.0, 1.0);
                // Fast at first, then slowing: from 100 to 200, after 0.4 s, t is 0.5 and the
                // number shown is 175.
                k.shown = k.from + (k.target - k.from) * (1 - (1 - t) * (1 - t));
                s = s.substr(0, a) + std::to_string(std::llround(k.shown)) + s.substr(b);
            }
        }
    }
    if (text.cursor) {
        auto [it, fresh] = typing_.try_emplace(&text, Typing{text.text, now_});
        if (it->second.text != text.text) it->second = Typing{text.text, now_};
        // The bar is visible for 0.45 s of every 0.8 s. The text is compared without the bar, so
        // blinking does not count as typing.
        if (now_ - it->second.changed < kCursorLinger && std::fmod(now_, 0.8) < 0.45) s += "|";
    }
    return s;
}

// Returns the cached picture of a string, rendering it on a miss. A wrap of 0 means one line;
// align matters only between wrapped lines. The pointer stays good until its entry is dropped,
// which a later miss can cause. Failures give null and are not cached.
const UiRenderer::TextTexture* UiRenderer::TextureFor(const std::string& font, const std::string& s, int px,
                                                      int wrap, int align) {
    KeyOf(textKey_, font, px, wrap, align, s);
    auto it = texts_.find(textKey_);
    if (it != texts_.end()) {
        it->second.used = now_;
        return &it->second;
    }
    TTF_Font* f = FontFor(font, px);
    if (!f) return nullptr;
    // White glyphs; the colour is applied as a tint so one texture serves every colour.
    SDL_Surface* rendered = nullptr;
    if (wrap > 0) {
        TTF_SetFontWrappedAlign(f, align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                : TTF_WRAPPED_ALIGN_RIGHT);
        rendered = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), SDL_Color{255, 255, 255, 255},
                                                  static_cast<Uint32>(wrap));
    } else {
        rendered = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
    }
    if (!rendered) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    TextTexture t;
    t.w = rgba->w;
    t.h = rgba->h;
    t.texture = Upload(rgba);
    SDL_FreeSurface(rgba);
    t.used = now_;
    // Makes room before inserting, so the new text cannot be the one chosen and the limit is not
    // exceeded. The search is linear, but runs only on a miss with a full cache.
    if (texts_.size() >= kMaxCachedTexts) {  // full: the one drawn longest ago goes
        auto oldest = texts_.begin();
        for (auto o = texts_.begin(); o != texts_.end(); ++o)
            if (o->second.used < oldest->second.used) oldest = o;
        DropText(oldest);
    }
    return &(texts_[textKey_] = t);
}

namespace {
// The drawn width of the widest word of `s` on one line.
float WidestWord(TTF_Font* f, const std::string& s) {
    int widest = 0;
    size_t start = 0;
    while (start < s.size()) {
        size_t end = s.find_first_of(" \n", start);
        if (end == std::string::npos) end = s.size();
        if (end > start) {
            int w = 0, h = 0;
            if (TTF_SizeUTF8(f, s.substr(start, end - start).c_str(), &w, &h) == 0)
                widest = std::max(widest, w);
        }
        start = end + 1;
    }
    return static_cast<float>(widest);
}
}  // namespace

// Picks the displayed string, finds the size that fits the box, and places the rendered picture by
// alignment. The scale includes a panel's entrance, so a text of size 40 starts near 38 and may be
// rendered at several sizes on the way.
void UiRenderer::DrawText(const Text& text, Vec2 min, Vec2 max, float scale, const Look& look) {
    const std::string& raw = Shown(text);
    int px0 = std::max(6, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale)));
    TTF_Font* base = FaceFor(text.font);  // which glyphs it has does not depend on the size
    if (!base) return;
    // s may refer to shown_ or glyphed_, so neither Shown nor WithKnownGlyphs may be called again
    // before the last use of s.
    const std::string& s = WithKnownGlyphs(base, raw);
    int a = static_cast<int>(text.alignment);
    // Alignment 5, for example, gives column 2 and row 1: right and middle.
    int col = a % 3, row = a / 3;  // row 0 upper, 1 middle, 2 lower
    // A little room at the sides, so captions do not touch their button's edge.
    Vec2 box(std::max(1.f, (max.x - min.x) * 0.94f), std::max(1.f, max.y - min.y));
    bool multiLine = s.find('\n') != std::string::npos;
    // For a text with a cursor the key leaves the bar out, so blinking neither repeats the fitting
    // nor changes the size.
    KeyOf(fitKey_, text.font, px0, static_cast<int>(std::lround(box.x)), static_cast<int>(std::lround(box.y)),
          text.cursor ? text.text : s);
    auto fitIt = fits_.find(fitKey_);
    if (fitIt == fits_.end()) {
        // FitText calls back with candidate sizes. A single line is only measured, while wrapped
        // or multi-line text is really rendered, because its height depends on where the lines
        // break; those pictures stay in the text cache.
        TextFit fit = FitText(px0, box, [&](int px, int wrap, float& line) -> Vec2 {
            TTF_Font* f = FontFor(text.font, px);
            if (!f) return Vec2(0);
            line = static_cast<float>(TTF_FontLineSkip(f));
            if (wrap == 0 && !multiLine) {
                int w = 0, h = 0;
                TTF_SizeUTF8(f, s.c_str(), &w, &h);
                return Vec2(static_cast<float>(w), static_cast<float>(h));
            }
            const TextTexture* t =
                TextureFor(text.font, s, px, wrap > 0 ? wrap : static_cast<int>(box.x), col);
            if (!t) return Vec2(0);
            // The font's wrapping breaks a word wider than the box inside it ("Featu" / "red");
            // counting the widest word keeps such a size from fitting, so the caption shrinks.
            return Vec2(std::max(static_cast<float>(t->w), WidestWord(f, s)), static_cast<float>(t->h));
        });
        // A plain bound on memory: everything goes at once and the fits in use are worked out
        // again.
        if (fits_.size() > 4096) fits_.clear();
        // A text with line breaks takes the wrapped path even if it fits unwrapped, since the
        // one-line renderer does not break at '\n'.
        fitIt = fits_.emplace(fitKey_, std::make_pair(fit.pixelSize, fit.wrap || multiLine)).first;
    }
    auto [px, wrap] = fitIt->second;
    const TextTexture* t = TextureFor(text.font, s, px, wrap ? static_cast<int>(box.x) : 0, col);
    if (!t) return;
    float w = static_cast<float>(t->w), h = static_cast<float>(t->h);
    float x = col == 0 ? min.x : (col == 1 ? (min.x + max.x - w) * 0.5f : max.x - w);
    // y grows upwards, so the upper row hangs from max.y and the lower one stands on min.y.
    float y = row == 0 ? max.y - h : (row == 1 ? (min.y + max.y - h) * 0.5f : min.y);
    // Whole pixel positions line the texture up with the screen; a fraction would blur the glyphs
    // through the linear filter.
    x = std::round(x), y = std::round(y);
    Color c = text.color;
    c.a *= look.alpha;
    if (Luminance(c) > 0.5f) {  // light text: a soft drop shadow keeps it readable on any ground
        float off = std::max(1.f, std::round(2.f * scale));
        // The same white glyphs tinted black, moved right and down, and drawn first so the text
        // covers them.
        DrawQuad(Vec2(x + off, y - off), Vec2(x + off + w, y - off + h), Vec2(0), Vec2(1),
                 Color{0, 0, 0, 0.45f * c.a}, t->texture);
    }
    DrawQuad(Vec2(x, y), Vec2(x + w, y + h), Vec2(0), Vec2(1), c, t->texture);
}

// Centres one unwrapped line on a point. A maxWidth of 0 or less means no limit.
void UiRenderer::DrawCaption(std::string_view s, Vec2 center, int px, Color c, bool bold, float maxWidth) {
    static const std::string kBold = "DejaVuSans-Bold.ttf", kPlain;
    const std::string& font = bold ? kBold : kPlain;
    TTF_Font* f = FaceFor(font);
    if (!f) return;
    caption_.assign(s);  // kept between frames: the ads' captions allocate nothing
    const TextTexture* t = TextureFor(font, WithKnownGlyphs(f, caption_), px, 0, 1);
    if (t && maxWidth > 0 && static_cast<float>(t->w) > maxWidth) {
        const int fit =
            std::max(8, static_cast<int>(static_cast<float>(px) * maxWidth / static_cast<float>(t->w)));
        t = TextureFor(font, WithKnownGlyphs(f, caption_), fit, 0, 1);
    }
    if (!t) return;
    Vec2 half(static_cast<float>(t->w) / 2, static_cast<float>(t->h) / 2);
    Vec2 at(std::round(center.x - half.x), std::round(center.y - half.y));
    if (Luminance(c) > 0.5f)  // as for texts: a shadow under light captions only, dark ones stay crisp
        DrawQuad(at + Vec2(2, -2), at + half * 2.f + Vec2(2, -2), Vec2(0), Vec2(1),
                 Color{0, 0, 0, 0.45f * c.a}, t->texture);
    DrawQuad(at, at + half * 2.f, Vec2(0), Vec2(1), c, t->texture);
}

// Draws a picture by path, without an Image component, so the border comes from the cached sprite.
// If the picture is missing, the rectangle is filled with c.
void UiRenderer::DrawSprite(std::string_view path, Vec2 min, Vec2 max, Color c, float scale) {
    spritePath_.assign(path);
    const SpriteTex& t = SpriteTexture(spritePath_);
    if (t.texture && t.border != Vec4(0))
        DrawSliced(min, max, t, t.border, scale, c);
    else
        DrawQuad(min, max, Vec2(0), Vec2(1), c, t.texture);
}

void UiRenderer::DrawAds(const AdOverlayView& v, int width, int height) {
    // Leaves before touching any GL state when there is nothing to show.
    if (!shader_->IsValid() || (!v.banner && v.fullScreen.empty())) return;
    // Set here as well, because this pass can run without Draw and cached texts are stamped with
    // it.
    now_ = Time::unscaledTime();
    const float s = v.scale;
    const Color white{1, 1, 1, 1};
    BeginPass(width, height);
    // Turns layout units into a font size in pixels, no smaller than 8.
    auto px = [&](float units) { return std::max(8, static_cast<int>(std::lround(units * s))); };
    if (v.banner) {
        const Rect& r = v.bannerRect;
        DrawSprite("sprites/ui/panel.png", r.min, r.max, Color{0.96f, 0.96f, 0.98f, 0.97f}, s * 0.6f);
        Vec2 tag = Vec2(r.min.x + 60 * s, r.Center().y);
        DrawSprite("sprites/ui/pill.png", tag - Vec2(40, 24) * s, tag + Vec2(40, 24) * s,
                   Color{0.98f, 0.78f, 0.18f, 1}, s);
        DrawCaption("Ad", tag, px(28), Color{0.1f, 0.1f, 0.12f, 1}, true);
        // The text fills the banner right of the tag, smaller where the banner is narrow (4:3).
        const float left = tag.x + 52 * s, right = r.max.x - 14 * s;
        DrawCaption("Test banner: the ad network's banner shows here", Vec2((left + right) / 2, r.Center().y),
                    px(26), Color{0.15f, 0.17f, 0.22f, 1}, false, right - left);
    }
    if (!v.fullScreen.empty()) {
        // Covers the whole screen, banner included, with a nearly opaque flat colour; everything
        // after this is painted on top.
        DrawQuad(Vec2(0), Vec2(static_cast<float>(width), static_cast<float>(height)), Vec2(0), Vec2(1),
                 Color{0.02f, 0.02f, 0.04f, 0.92f}, 0);
        const char* picture = v.fullScreen == "rewarded"   ? "sprites/promo/promo3.png"
                              : v.fullScreen == "app_open" ? "sprites/promo/promo1.png"
                                                           : "sprites/promo/promo2.png";
        DrawSprite(picture, v.picture.min, v.picture.max, white, s);
        const char* title = v.fullScreen == "rewarded"   ? "Rewarded video (test ad)"
                            : v.fullScreen == "app_open" ? "Welcome back (test ad)"
                                                         : "Advertisement (test ad)";
        DrawCaption(title, Vec2(static_cast<float>(width) / 2, v.picture.max.y + 50 * s), px(44), white,
                    true);
        if (v.fullScreen == "rewarded") {
            const Rect& b = v.progressBar;
            DrawSprite("sprites/ui/bar_track.png", b.min, b.max, Color{0.25f, 0.27f, 0.32f, 1}, s);
            // At zero the fill would have no width, so it is skipped. At progress 0.25 it covers
            // the left quarter of the track.
            if (v.progress > 0)
                DrawSprite("sprites/ui/bar_fill.png", b.min,
                           Vec2(b.min.x + (b.max.x - b.min.x) * v.progress, b.max.y),
                           Color{0.98f, 0.78f, 0.18f, 1}, s);
            DrawCaption(v.progress >= 1 ? "Reward earned" : "Watch to the end for the reward",
                        Vec2(b.Center().x, b.min.y - 40 * s), px(32), white, false);
        }
        const Rect& x = v.close;
        if (v.closeShown) {
            DrawSprite("sprites/ui/round_button.png", x.min, x.max, Color{0.36f, 0.39f, 0.45f, 1}, s);
            // 22 percent off each side leaves the cross 56 percent of the button's width.
            Vec2 inset = (x.max - x.min) * 0.22f;
            DrawSprite("sprites/icons/close.png", x.min + inset, x.max - inset, white, s);
        } else {
            DrawSprite("sprites/ui/round_button.png", x.min, x.max, Color{0.2f, 0.22f, 0.26f, 0.9f}, s);
            char digits[16];
            DrawCaption(
                std::string_view(digits, std::to_chars(digits, digits + sizeof digits, v.closeIn).ptr),
                x.Center(), px(48), white, true);
        }
    }
    glBindVertexArray(0);
}

}  // namespace ah::render
