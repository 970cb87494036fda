// A surface look held by value on a renderer: colour, optional texture and named texture offsets
// (the ambient scrollers move "_MainTex"), tiling, wrap, blending and glow. Scenes write it as
// {"name": "Red", "color": [1, 0, 0, 1], "texture": "textures/road.png", "offsets": {"_MainTex": [0, 0]},
//  "tiling": [4, 1], "wrap": "repeat", "transparent": false, "emissive": 0}; every key is optional.
#pragma once

#include <map>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Reflection.h"

namespace ah {

struct Material {
    enum class Wrap { Repeat, Clamp };

    std::string name;                            // for the harness and messages
    Color color;                                 // multiplies the texture; white by default
    std::string texture;                         // path under assets/; empty: plain colour
    std::map<std::string, Vec2> textureOffsets;  // by texture name, such as "_MainTex"
    Vec2 tiling{1, 1};                           // texture repeats across the surface's uv range
    Wrap wrap = Wrap::Repeat;                    // what the texture does outside [0, 1]
    bool transparent = false;                    // blended with colour alpha, drawn after the opaque
    float emissive = 0;                          // glow added regardless of light; 0: lit only

    /// Offset of the named texture (zero until set).
    Vec2 GetTextureOffset(const std::string& textureName) const;
    void SetTextureOffset(const std::string& textureName, Vec2 offset);
    bool operator==(const Material&) const = default;
};

namespace reflect {
template <>
struct Codec<Material> {
    static Json Get(const Material& m);
    /// Keys left out keep their value; unknown keys are an error.
    static void Set(Material& m, const Json& j, const RefContext& ctx);
};
}  // namespace reflect

}  // namespace ah
