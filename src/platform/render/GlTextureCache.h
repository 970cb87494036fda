// Pictures for materials: PNG files under the assets folder read through SDL2_image, uploaded
// once as sRGB (so lighting runs on linear values), mipmapped, repeating or clamped.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace ah::render {

class GlTextureCache {
  public:
    explicit GlTextureCache(std::string assetsDir);
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    /// The texture for `relPath` (loaded on first use); a 1x1 white one when the path is empty,
    /// outside the assets folder or unreadable (logged once per path).
    unsigned Get(const std::string& relPath, bool clamp);
    /// Free every texture not asked for since the last call (the scene that used it is gone).
    void ReleaseUnused();
    int64_t Bytes() const { return bytes_; }
    int Count() const { return static_cast<int>(textures_.size()); }

  private:
    struct Entry {
        unsigned id = 0;
        int64_t bytes = 0;
        bool used = true;
    };
    unsigned Load(const std::string& relPath, bool clamp, int64_t& bytes);

    std::string assetsDir_;
    unsigned white_ = 0;
    std::unordered_map<std::string, Entry> textures_;  // by path and wrap
    std::unordered_set<std::string> failed_;
    int64_t bytes_ = 0;
};

}  // namespace ah::render
