#include "platform/render/UiRenderer.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/AssetPath.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/render/GlShader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ah::render {
namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;   // 0..1
uniform vec4 uRect;                     // min.xy, max.xy in pixels, origin bottom-left
uniform vec2 uScreen;
out vec2 vUv;
void main() {
    vec2 p = mix(uRect.xy, uRect.zw, aCorner);
    vUv = vec2(aCorner.x, 1.0 - aCorner.y);
    gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
})";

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

constexpr size_t kMaxCachedTexts = 512;

}  // namespace

UiRenderer::UiRenderer(const std::string& fontPath, const std::string& assetsDir)
    : fontPath_(fontPath), assetsDir_(assetsDir) {
    shader_ = std::make_unique<GlShader>(kVertex, kFragment, "ui");
    uRect_ = shader_->Uniform("uRect");
    uScreen_ = shader_->Uniform("uScreen");
    uColor_ = shader_->Uniform("uColor");
    uTextured_ = shader_->Uniform("uTextured");
    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    if (TTF_WasInit() == 0 && TTF_Init() != 0)
        Log::Error(std::string("Text drawing is off: ") + TTF_GetError());
}

UiRenderer::~UiRenderer() {
    for (auto& [_, t] : texts_) glDeleteTextures(1, &t.texture);
    for (auto& [_, t] : sprites_)
        if (t) glDeleteTextures(1, &t);
    for (auto& [_, f] : fonts_) TTF_CloseFont(f);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void UiRenderer::Draw(Scene& scene, int width, int height) {
    if (!shader_->IsValid()) return;
    width_ = width;
    height_ = height;
    std::vector<Canvas*> roots;
    for (Canvas* c : scene.FindObjectsOfType<Canvas>())
        if (c->IsEnabled() && Canvas::RootOf(c->Object()) == c) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(shader_->Program());
    glUniform2f(uScreen_, static_cast<float>(width), static_cast<float>(height));
    glBindVertexArray(vao_);
    for (Canvas* c : roots) DrawTree(c->Object(), c->ScaleFactor());
    glBindVertexArray(0);
}

void UiRenderer::DrawTree(SceneObject& o, float scale) {
    if (!o.ActiveInHierarchy()) return;
    if (auto* rt = o.GetComponent<RectTransform>()) {
        auto r = rt->ScreenRect();
        if (auto* img = o.GetComponent<Image>(); img && img->IsEnabled() && img->color.a > 0) {
            Vec2 max = r.max;
            if (img->imageType == Image::Type::Filled)
                max.x = r.min.x + (r.max.x - r.min.x) * img->fillAmount;
            unsigned tex = img->sprite ? SpriteTexture(img->sprite->path) : 0;
            DrawRect(r.min, max, img->color, tex);
        }
        if (auto* text = o.GetComponent<Text>(); text && text->IsEnabled() && !text->text.empty())
            DrawText(*text, r.min, r.max, scale);
    }
    for (Transform* c : o.Xform().Children()) DrawTree(c->Object(), scale);
}

void UiRenderer::DrawRect(Vec2 min, Vec2 max, Color c, unsigned texture) {
    glUniform4f(uRect_, min.x, min.y, max.x, max.y);
    glUniform4f(uColor_, c.r, c.g, c.b, c.a);
    glUniform1i(uTextured_, texture ? 1 : 0);
    if (texture) glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

unsigned UiRenderer::SpriteTexture(const std::string& relPath) {
    auto it = sprites_.find(relPath);
    if (it != sprites_.end()) return it->second;
    unsigned tex = 0;
    SDL_Surface* loaded =
        AssetPath::IsSafe(relPath) ? IMG_Load((assetsDir_ + "/" + relPath).c_str()) : nullptr;
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    if (rgba) {
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else if (!relPath.empty()) {
        Log::Warning("Sprite " + relPath + " is drawn as a plain colour: " + IMG_GetError());
    }
    if (rgba) SDL_FreeSurface(rgba);
    if (loaded) SDL_FreeSurface(loaded);
    return sprites_[relPath] = tex;
}

_TTF_Font* UiRenderer::FontFor(int px) {
    auto it = fonts_.find(px);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = fontPath_.empty() ? nullptr : TTF_OpenFont(fontPath_.c_str(), px);
    if (!f && !fontMissingLogged_) {
        Log::Warning("Texts are not drawn: font '" + fontPath_ + "' could not be opened (" + TTF_GetError() +
                     ")");
        fontMissingLogged_ = true;
    }
    return fonts_[px] = f;
}

const UiRenderer::TextTexture* UiRenderer::TextureFor(const std::string& s, int px, Color c) {
    std::string key = std::to_string(px) + "|" + s;
    auto it = texts_.find(key);
    if (it != texts_.end()) return &it->second;
    TTF_Font* font = FontFor(px);
    if (!font) return nullptr;
    // White glyphs; the colour is applied as a tint so one texture serves every colour.
    (void)c;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    TextTexture t;
    t.w = rgba->w;
    t.h = rgba->h;
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.w, t.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    if (texts_.size() >= kMaxCachedTexts) {  // typing and timers make many strings: drop the oldest
        auto old = texts_.find(textOrder_.front());
        if (old != texts_.end()) {
            glDeleteTextures(1, &old->second.texture);
            texts_.erase(old);
        }
        textOrder_.pop_front();
    }
    textOrder_.push_back(key);
    return &(texts_[key] = t);
}

void UiRenderer::DrawText(const Text& text, Vec2 min, Vec2 max, float scale) {
    int px = std::max(6, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale)));
    const TextTexture* t = TextureFor(text.text, px, text.color);
    if (!t) return;
    int a = static_cast<int>(text.alignment);
    int col = a % 3, row = a / 3;  // row 0 upper, 1 middle, 2 lower
    float w = static_cast<float>(t->w), h = static_cast<float>(t->h);
    float x = col == 0 ? min.x : (col == 1 ? (min.x + max.x - w) * 0.5f : max.x - w);
    float y = row == 0 ? max.y - h : (row == 1 ? (min.y + max.y - h) * 0.5f : min.y);
    DrawRect(Vec2(x, y), Vec2(x + w, y + h), text.color, t->texture);
}

}  // namespace ah::render
