// Draws a mesh with its materials (the app's renderer does the drawing; headless it is data the
// game and the harness read and set). materials[0] is the main material.
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"

namespace ah {

class MeshRenderer : public Component {
  public:
    std::shared_ptr<Mesh> mesh;  // null: draws nothing
    Array<Material> materials;   // one per sub-mesh; [0] is the main one

    /// The main material; added (white) when the renderer has none.
    Material& GetMaterial();
    Material GetMaterialCopy() const;
    /// Replaces the main material (adds one when there is none).
    void SetMaterial(Material m);
    Color GetColor() const { return GetMaterialCopy().color; }
    void SetColor(Color c) { GetMaterial().color = c; }
    /// Offset of a named texture ("_MainTex") on the main material.
    Vec2 GetTextureOffset(const std::string& textureName) const;
    void SetTextureOffset(const std::string& textureName, Vec2 offset);

    static void Reflect(TypeBuilder<MeshRenderer>& t);
};

}  // namespace ah
