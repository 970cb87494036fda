/*
 * Loads pictures on first request and hands out GL texture names, which stay owned by the cache.
 * Get looks in the loaded entries, then in the known failures, and only then calls Load; failures
 * yield the shared white texture. ReleaseUnused works as a sweep: Get marks entries as used, and
 * the sweep frees unmarked ones and clears the marks of the rest. All of it needs a current GL
 * context.
 */
#include "platform/render/GlTextureCache.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "platform/engine/AssetPath.h"
#include "platform/engine/Log.h"

namespace ah::render {

GlTextureCache::GlTextureCache(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter needs mipmaps; without this the single-level texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlTextureCache::~GlTextureCache() {
    for (auto& [_, e] : textures_) glDeleteTextures(1, &e.id);
    glDeleteTextures(1, &white_);
}

unsigned GlTextureCache::Get(const std::string& relPath, bool clamp) {
    if (relPath.empty()) return white_;
    // Wrapping is part of the texture object's state, so one picture asked for both ways is loaded
    // as two textures.
    std::string key = relPath + (clamp ? "#clamp" : "#repeat");
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.used = true;
        return it->second.id;
    }
    // Keeps a bad file from being read and logged again on each request.
    if (failed_.count(key)) return white_;
    Entry e;
    e.id = Load(relPath, clamp, e.bytes);
    if (!e.id) {
        failed_.insert(key);
        return white_;
    }
    bytes_ += e.bytes;
    textures_.emplace(key, e);
    return e.id;
}

unsigned GlTextureCache::Load(const std::string& relPath, bool clamp, int64_t& bytes) {
    if (!AssetPath::IsSafe(relPath)) {  // scene files name pictures under assets/, never outside
        Log::Warning("Texture " + relPath + " is outside the assets folder; drawn as plain colour");
        return 0;
    }
    SDL_Surface* loaded = IMG_Load((assetsDir_ + "/" + relPath).c_str());
    if (!loaded) {
        Log::Warning("Texture " + relPath + " is drawn as plain colour: " + IMG_GetError());
        return 0;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Warning("Texture " + relPath + " could not be converted: " + SDL_GetError());
        return 0;
    }
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows are tightly packed for 4-byte pixels unless the surface pads them.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba->pixels);
    // Unpack state is global to the context, and a leftover row length would skew later uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // A full mip chain adds about a third: 256 x 256 takes 262144 bytes, counted as 349525. The
    // cast comes first so the product is computed in 64 bits.
    bytes = static_cast<int64_t>(rgba->w) * rgba->h * 4 * 4 / 3;  // with the mip chain
    SDL_FreeSurface(rgba);
    return id;
}

void GlTextureCache::ReleaseUnused() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (!it->second.used) {
            glDeleteTextures(1, &it->second.id);
            bytes_ -= it->second.bytes;
            it = textures_.erase(it);
        } else {
            // The survivor must be asked for again before the next call, or that call frees it.
            it->second.used = false;
            ++it;
        }
    }
    // Lets a picture that failed before be tried once more.
    failed_.clear();
}

}  // namespace ah::render
