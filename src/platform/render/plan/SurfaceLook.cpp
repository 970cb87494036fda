/*
 * Reduces materials, meshes and objects to the plain values that draws are grouped and coloured
 * by.
 */
#include "platform/render/plan/SurfaceLook.h"

#include "platform/engine/Mesh.h"
#include "platform/engine/SceneObject.h"

namespace ah::render {

SurfaceKey KeyOf(const Material& m) {
    SurfaceKey k;
    k.texture = m.texture;
    k.transparent = m.transparent;
    k.clamp = m.wrap == Material::Wrap::Clamp;
    k.emissive = m.emissive;
    return k;
}

// Must test every field KeyOf fills, or a changed material would still match; the string comes
// last, so cheaper mismatches skip it.
bool SameLook(const SurfaceKey& k, const Material& m) {
    return k.transparent == m.transparent && k.clamp == (m.wrap == Material::Wrap::Clamp) &&
           k.emissive == m.emissive && k.texture == m.texture;
}

Vec2 TilingOf(const Material& m) {
    return m.tiling;
}

Vec2 MainOffsetOf(const Material& m) {
    // The first matching entry wins; with none the offset is zero.
    for (const auto& [name, offset] : m.textureOffsets)
        if (name == "_MainTex") return offset;
    return Vec2(0);
}

// A partial colour array counts as none: 3 colours for 4 positions gives false.
bool HasVertexColours(const Mesh& mesh) {
    return !mesh.colors.empty() && mesh.colors.size() == mesh.positions.size();
}

Color VertexColour(const Mesh& mesh, size_t i) {
    return i < mesh.colors.size() ? mesh.colors[i] : Color{};
}

bool IsStaticScenery(const SceneObject& o) {
    return o.IsStaticInHierarchy();
}

}  // namespace ah::render
