/*
 * Reads and writes the main material, the first in the list. Const reads return defaults when the
 * list is empty, while writes go through GetMaterial, which adds a default entry first.
 */
#include "platform/engine/MeshRenderer.h"

namespace ah {

Material& MeshRenderer::GetMaterial() {
    if (materials.empty()) materials.Add(Material{});
    // The reference points into the array's storage, so adding another material can leave it
    // dangling.
    return materials[0];
}

Material MeshRenderer::GetMaterialCopy() const {
    return materials.empty() ? Material{} : materials[0];
}

void MeshRenderer::SetMaterial(Material m) {
    GetMaterial() = std::move(m);
}

Vec2 MeshRenderer::GetTextureOffset(const std::string& textureName) const {
    return materials.empty() ? Vec2(0) : materials[0].GetTextureOffset(textureName);
}

void MeshRenderer::SetTextureOffset(const std::string& textureName, Vec2 offset) {
    GetMaterial().SetTextureOffset(textureName, offset);
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    // "materials" first: "material" and "color" refine the main entry of it.
    t.Field<&MeshRenderer::mesh>("mesh")
        .Field<&MeshRenderer::materials>("materials")
        .Property<&MeshRenderer::GetMaterialCopy, &MeshRenderer::SetMaterial>("material")
        .Property<&MeshRenderer::GetColor, &MeshRenderer::SetColor>("color");
}

}  // namespace ah
