#include "platform/render/plan/SurfaceLook.h"

#include "platform/engine/Mesh.h"
#include "platform/engine/SceneObject.h"

namespace ah::render {
namespace {

// The optional material, mesh and object keys are read through these, so the renderer builds
// against scene formats with and without them.
template <class M>
bool TransparentOf(const M& m) {
    if constexpr (requires { m.transparent; })
        return m.transparent;
    else
        return m.color.a < 0.999f;
}
template <class M>
bool ClampOf(const M& m) {
    if constexpr (requires { M::Wrap::Clamp; })
        return m.wrap == M::Wrap::Clamp;
    else
        return false;
}
template <class M>
float EmissiveOf(const M& m) {
    if constexpr (requires { m.emissive; })
        return m.emissive;
    else
        return 0.f;
}
template <class M>
Vec2 TilingOfT(const M& m) {
    if constexpr (requires { m.tiling; })
        return m.tiling;
    else
        return Vec2(1);
}
template <class T>
const std::vector<Color>* ColoursOf(const T& mesh) {
    if constexpr (requires { mesh.colors; })
        return &mesh.colors;
    else
        return nullptr;
}
template <class T>
bool StaticOf(const T& o) {
    if constexpr (requires { o.IsStaticInHierarchy(); })
        return o.IsStaticInHierarchy();
    else
        return false;
}

}  // namespace

SurfaceKey KeyOf(const Material& m) {
    SurfaceKey k;
    k.texture = m.texture;
    k.transparent = TransparentOf(m);
    k.clamp = ClampOf(m);
    k.emissive = EmissiveOf(m);
    return k;
}

bool SameLook(const SurfaceKey& k, const Material& m) {
    return k.transparent == TransparentOf(m) && k.clamp == ClampOf(m) && k.emissive == EmissiveOf(m) &&
           k.texture == m.texture;
}

Vec2 TilingOf(const Material& m) {
    return TilingOfT(m);
}

Vec2 MainOffsetOf(const Material& m) {
    for (const auto& [name, offset] : m.textureOffsets)
        if (name == "_MainTex") return offset;
    return Vec2(0);
}

bool HasVertexColours(const Mesh& mesh) {
    const std::vector<Color>* c = ColoursOf(mesh);
    return c && c->size() == mesh.positions.size() && !c->empty();
}

Color VertexColour(const Mesh& mesh, size_t i) {
    const std::vector<Color>* c = ColoursOf(mesh);
    return c && i < c->size() ? (*c)[i] : Color{};
}

bool IsStaticScenery(const SceneObject& o) {
    return StaticOf(o);
}

}  // namespace ah::render
