// What the renderer needs of a material, a mesh and an object, read in one place: the draw-list
// key (texture, blending, wrap, glow) and the per-draw values (colour, tiling, offset).
#pragma once

#include <string>

#include "platform/engine/Material.h"
#include "platform/engine/Math.h"

namespace ah {
class Mesh;
class SceneObject;
}  // namespace ah

namespace ah::render {

/// Draws with the same look and mesh can share one draw call.
struct SurfaceKey {
    std::string texture;       // path under assets/; empty: plain colour
    bool transparent = false;  // blended, drawn back to front after the opaque
    bool clamp = false;        // texture wrap: clamp to edge instead of repeat
    float emissive = 0;        // glow regardless of light

    bool operator==(const SurfaceKey&) const = default;
};

SurfaceKey KeyOf(const Material& m);
/// `m` still has the look `k` (compares without copying: called per draw item per frame).
bool SameLook(const SurfaceKey& k, const Material& m);
Vec2 TilingOf(const Material& m);
/// The "_MainTex" offset without building a string per call.
Vec2 MainOffsetOf(const Material& m);
/// Vertex colour `i` of `mesh` (white when the mesh has none).
Color VertexColour(const Mesh& mesh, size_t i);
bool HasVertexColours(const Mesh& mesh);
/// Scenery that never moves and may be merged at load.
bool IsStaticScenery(const SceneObject& o);

}  // namespace ah::render
