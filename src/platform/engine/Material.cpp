/*
 * Keeps named texture offsets on a material and turns a material into JSON and back under one set
 * of keys. Reading works on a copy that replaces the target only after each key present has been
 * accepted, so a failure part way leaves the material as it was. A rejected value is reported with
 * its key in front.
 */
#include "platform/engine/Material.h"

#include <cmath>

namespace ah {

Vec2 Material::GetTextureOffset(const std::string& textureName) const {
    auto it = textureOffsets.find(textureName);
    // Uses find because operator[] would insert the missing name, and that entry would then appear
    // in the saved offsets and break equality between materials.
    return it == textureOffsets.end() ? Vec2(0) : it->second;
}

void Material::SetTextureOffset(const std::string& textureName, Vec2 offset) {
    textureOffsets[textureName] = offset;
}

namespace reflect {

Json Codec<Material>::Get(const Material& m) {
    Json offsets = Json::object();
    for (const auto& [name, o] : m.textureOffsets) offsets[name] = Codec<Vec2>::Get(o);
    Json j = {{"name", m.name}, {"color", Codec<Color>::Get(m.color)}, {"offsets", offsets}};
    // No texture is written as null, which Set reads back as an empty path.
    j["texture"] = m.texture.empty() ? Json() : Json(m.texture);
    j["tiling"] = Codec<Vec2>::Get(m.tiling);
    j["wrap"] = m.wrap == Material::Wrap::Clamp ? "clamp" : "repeat";
    j["transparent"] = m.transparent;
    j["emissive"] = m.emissive;
    return j;
}

void Codec<Material>::Set(Material& m, const Json& j, const RefContext& ctx) {
    if (!j.is_object()) throw std::invalid_argument("expected a material {\"color\": ..., \"texture\": ...}");
    Material out = m;  // all or nothing
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        try {
            if (key == "name") {
                Codec<std::string>::Set(out.name, *it, ctx);
            } else if (key == "color") {
                Codec<Color>::Set(out.color, *it, ctx);
            } else if (key == "texture") {
                if (it->is_null())
                    out.texture.clear();
                else
                    Codec<std::string>::Set(out.texture, *it, ctx);
            } else if (key == "offsets") {
                if (!it->is_object()) throw std::invalid_argument("expected an object {TEXTURE: [x, y]}");
                // The given object replaces the whole map: a name missing from it loses its
                // offset, unlike a missing top-level key, which keeps its value.
                out.textureOffsets.clear();
                for (auto o = it->begin(); o != it->end(); ++o) {
                    Vec2 v;
                    Codec<Vec2>::Set(v, *o, ctx);
                    out.textureOffsets[o.key()] = v;
                }
            } else if (key == "tiling") {
                Vec2 t;
                Codec<Vec2>::Set(t, *it, ctx);
                // NaN compares false with zero and infinity is above it, so the sign tests alone
                // would let both through.
                if (!std::isfinite(t.x) || !std::isfinite(t.y) || t.x <= 0 || t.y <= 0)
                    throw std::invalid_argument("expected two numbers above zero");
                out.tiling = t;
            } else if (key == "wrap") {
                if (*it == "repeat")
                    out.wrap = Material::Wrap::Repeat;
                else if (*it == "clamp")
                    out.wrap = Material::Wrap::Clamp;
                else
                    throw std::invalid_argument("expected \"repeat\" or \"clamp\"");
            } else if (key == "transparent") {
                if (!it->is_boolean()) throw std::invalid_argument("expected a bool");
                out.transparent = it->get<bool>();
            } else if (key == "emissive") {
                // The type test comes first so that get<double> runs only on a number.
                if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0)
                    throw std::invalid_argument("expected a number, zero or more");
                out.emissive = it->get<float>();
            } else {
                throw std::invalid_argument("unknown material key");
            }
        } catch (const std::invalid_argument& e) {
            // A bad wrap value ends up as: wrap: expected "repeat" or "clamp".
            throw std::invalid_argument(key + ": " + e.what());
        }
    }
    m = std::move(out);
}

}  // namespace reflect
}  // namespace ah
