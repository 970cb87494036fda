// Triangle mesh asset: a Wavefront OBJ file under assets/ ("meshes/truck.obj") or a procedural
// shape ({"shape": "box", "size": [2, 1, 4]}: box, sphere, cylinder, capsule or plane). Holds
// GL-free vertex data; the renderer uploads it. OBJ vertices may carry a colour (`v x y z r g b`,
// channels 0 to 1), which the material's colour multiplies.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Reflection.h"

namespace ah {

class Mesh : public Asset {
  public:
    enum class Shape { File, Box, Sphere, Cylinder, Capsule, Plane };

    Shape shape = Shape::File;
    Vec3 size{1};                   // procedural shapes: extent along x, y, z (a plane uses x and z)
    std::vector<Vec3> positions;    // one entry per vertex
    std::vector<Vec3> normals;      // same count as positions
    std::vector<Vec2> uvs;          // same count as positions
    std::vector<Color> colors;      // empty, or same count as positions (OBJ vertex colours)
    std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside
    Vec3 boundsMin{0};
    Vec3 boundsMax{0};

    /// Read an OBJ file under the assets folder; throws std::invalid_argument with the reason.
    static std::shared_ptr<Mesh> Load(const std::string& relPath);
    /// The shared procedural shape for {"shape": NAME, "size": [x, y, z]}; throws std::invalid_argument.
    static std::shared_ptr<Mesh> FromJson(const Json& j);
    static std::shared_ptr<Mesh> Make(Shape shape, Vec3 size);
    /// Parse OBJ text (`file` names it in messages); throws std::invalid_argument.
    static std::shared_ptr<Mesh> ParseObj(const std::string& text, const std::string& file);

    Json ToJson() const override;
    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }

  private:
    void ComputeBounds();
};

}  // namespace ah
