/*
 * Builds triangle meshes from three sources: a shape and size, a JSON description of a shape, or
 * OBJ text. Box and plane are made of separate quads, while sphere, cylinder and capsule are lists
 * of rings, ordered bottom to top, that Revolve sweeps around Y. FromJson shares built shapes
 * through a cache under a lock, while Make and Load build a new mesh on each call. Make and
 * ParseObj finish by computing the bounds, which must come after the last vertex is added.
 */
#include "platform/engine/Mesh.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <tuple>

#include "platform/engine/AssetPath.h"

namespace ah {

namespace {

// FromJson and ToJson both use this table, so a shape is read and written under the same name.
// File has no row, which means it cannot be requested as a shape.
const std::pair<const char*, Mesh::Shape> kShapes[] = {{"box", Mesh::Shape::Box},
                                                       {"sphere", Mesh::Shape::Sphere},
                                                       {"cylinder", Mesh::Shape::Cylinder},
                                                       {"capsule", Mesh::Shape::Capsule},
                                                       {"plane", Mesh::Shape::Plane}};

// Corners must run counter-clockwise seen from the side n points to; the quad is split into a, b,
// c and a, c, d. Each quad gets its own four vertices, so neighbouring box faces keep flat normals
// and separate uvs.
void AddQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    auto base = static_cast<uint32_t>(m.positions.size());
    for (Vec3 p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
    }
    for (Vec2 uv : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}) m.uvs.push_back(uv);
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

void Box(Mesh& m, Vec3 h) {
    // Each face: its normal and two tangents, corners counter-clockwise from outside.
    const Vec3 faces[6][3] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                              {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                              {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
    for (const auto& f : faces) {
        Vec3 n = f[0], u = f[1], v = f[2];
        // For size (2, 1, 4), h is (1, 0.5, 2): the +X face has its centre at (1, 0, 0), du = (0,
        // 0, -2) and dv = (0, 0.5, 0), so its first corner is (1, -0.5, 2).
        Vec3 c = n * h;
        Vec3 du = u * h, dv = v * h;
        AddQuad(m, c - du - dv, c + du - dv, c + du + dv, c - du + dv, n);
    }
}

// A ring of a surface of revolution around Y: radius, height and the profile normal (r, y).
struct Ring {
    float r, y, nr, ny;
};

// Ring heights are final, but ring radii are in units of radiusScale: a ring with r equal to
// radiusScale reaches exactly halfSize.x and halfSize.z, which lets a round profile become an
// ellipse.
void Revolve(Mesh& m, const std::vector<Ring>& rings, Vec3 halfSize, float radiusScale) {
    constexpr int kSlices = 24;
    auto base = static_cast<uint32_t>(m.positions.size());
    for (size_t i = 0; i < rings.size(); ++i) {
        // The last slice repeats the position of the first but with u = 1 instead of 0. Sharing
        // one vertex would squeeze the whole texture backwards into the final strip.
        for (int s = 0; s <= kSlices; ++s) {
            float a = 2 * math::kPi * static_cast<float>(s) / kSlices;
            float cx = std::cos(a), cz = std::sin(a);
            Vec3 p(rings[i].r * cx * halfSize.x / radiusScale, rings[i].y,
                   rings[i].r * cz * halfSize.z / radiusScale);
            Vec3 n = math::Normalized(
                Vec3(rings[i].nr * cx / halfSize.x, rings[i].ny, rings[i].nr * cz / halfSize.z));
            m.positions.push_back(p);
            m.normals.push_back(n);
            m.uvs.emplace_back(static_cast<float>(s) / kSlices,
                               static_cast<float>(i) / static_cast<float>(rings.size() - 1));
        }
    }
    const uint32_t w = kSlices + 1;
    for (uint32_t i = 0; i + 1 < rings.size(); ++i)
        for (uint32_t s = 0; s < kSlices; ++s) {
            // a and b are neighbours on one ring, c and d sit above them on the next. With base 0,
            // i = 1 and s = 0 they are 25, 26, 50 and 51. The order a, c, b faces outward only
            // because rings go from bottom to top.
            uint32_t a = base + i * w + s, b = a + 1, c = a + w, d = c + 1;
            for (uint32_t k : {a, c, b, b, c, d}) m.indices.push_back(k);
        }
}

// Rings of a half circle of radius r centred at height y0, from angle a0 to a1 (0 = bottom pole).
void Arc(std::vector<Ring>& rings, float r, float y0, float a0, float a1, int steps) {
    // Both ends are included, so 16 steps add 17 rings. Angle 0 gives the ring at y0 - r with
    // radius 0, and half of pi gives the equator.
    for (int i = 0; i <= steps; ++i) {
        float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
        float nr = std::sin(a), ny = -std::cos(a);
        rings.push_back(Ring{r * nr, y0 + r * ny, nr, ny});
    }
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Make(Shape shape, Vec3 size) {
    auto m = std::make_shared<Mesh>();
    m->shape = shape;
    m->size = size;
    Vec3 h = size * 0.5f;
    switch (shape) {
        case Shape::File:
            break;
        case Shape::Box:
            Box(*m, h);
            break;
        case Shape::Plane:
            AddQuad(*m, Vec3(-h.x, 0, h.z), Vec3(h.x, 0, h.z), Vec3(h.x, 0, -h.z), Vec3(-h.x, 0, -h.z),
                    Vec3(0, 1, 0));
            break;
        case Shape::Sphere: {
            std::vector<Ring> rings;
            // The profile is a circle of radius h.y, and Revolve divides that radius out again.
            // For size (2, 4, 2) the equator ring has r = 2 and lands at x = 2 * 1 / 2 = 1.
            Arc(rings, h.y, 0, 0, math::kPi, 16);
            Revolve(*m, rings, h, h.y);
            break;
        }
        case Shape::Cylinder: {
            // Each rim appears twice at the same place, once with the cap's normal and once with
            // the side's, which keeps the edge sharp in lighting.
            std::vector<Ring> rings = {{0, -h.y, 0, -1}, {1, -h.y, 0, -1}, {1, -h.y, 1, 0},
                                       {1, h.y, 1, 0},   {1, h.y, 0, 1},   {0, h.y, 0, 1}};
            Revolve(*m, rings, h, 1);
            break;
        }
        case Shape::Capsule: {
            // Height along y includes both caps; the radius is half the x extent.
            float r = h.x;
            // For size (1, 2, 1), r = 0.5 and half = 0.5: the caps are centred at ±0.5 and the
            // poles reach ±1. When the height is less than the width, half stays 0 and the result
            // is a ball of radius r, taller than asked. The band between the two equator rings
            // forms the straight side.
            float half = std::max(h.y - r, 0.f);
            std::vector<Ring> rings;
            Arc(rings, r, -half, 0, math::kPi / 2, 8);
            Arc(rings, r, half, math::kPi / 2, math::kPi, 8);
            Revolve(*m, rings, h, r);
            break;
        }
    }
    m->ComputeBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::FromJson(const Json& j) {
    if (!j.is_object())
        throw std::invalid_argument("expected a mesh path or {\"shape\": ..., \"size\": [x, y, z]}");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "shape" && it.key() != "size")
            throw std::invalid_argument("unknown mesh key \"" + it.key() + "\"");
    auto s = j.find("shape");
    if (s == j.end() || !s->is_string())
        throw std::invalid_argument("a procedural mesh needs a \"shape\" name");
    Vec3 size(1);
    if (auto z = j.find("size"); z != j.end()) reflect::ReadFloats(*z, &size.x, 3);
    for (auto& [name, shape] : kShapes) {
        if (*s != name) continue;
        // Shapes are shared like file meshes: a street of boxes holds one box mesh.
        static std::map<std::tuple<Shape, float, float, float>, std::shared_ptr<Mesh>> shared;
        std::lock_guard<std::mutex> lock(Assets::CacheMutex());  // background loads make shapes too
        // A new key gets a null slot, filled at once while the lock is held, so two threads asking
        // for the same shape receive the same mesh. Editing a returned mesh therefore changes it
        // for every holder.
        auto& slot = shared[std::make_tuple(shape, size.x, size.y, size.z)];
        if (!slot) slot = Make(shape, size);
        return slot;
    }
    throw std::invalid_argument("unknown shape \"" + s->get<std::string>() +
                                "\" (box, sphere, cylinder, capsule or plane)");
}

Json Mesh::ToJson() const {
    if (shape == Shape::File) return path;
    for (auto& [name, s] : kShapes)
        if (s == shape) return Json{{"shape", name}, {"size", {size.x, size.y, size.z}}};
    return Json();
}

void Mesh::ComputeBounds() {
    if (positions.empty()) return;
    // Starting from a real vertex matters: starting from zero would stretch the box to the origin
    // for a mesh that lies away from it.
    boundsMin = boundsMax = positions[0];
    for (Vec3 p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

std::shared_ptr<Mesh> Mesh::Load(const std::string& relPath) {
    // The path comes from scene data: keep it inside the assets folder.
    if (!AssetPath::IsSafe(relPath)) throw std::invalid_argument("bad mesh path \"" + relPath + "\"");
    std::string full = Assets::Root() + "/" + relPath;  // the loading scene's folder, else the engine's
    // With an error code, a failed check reads as false instead of throwing filesystem_error, so
    // the caller still gets invalid_argument.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(full, ec))  // a FIFO would block the read for good
        throw std::invalid_argument("cannot open mesh " + full + ": not a regular file");
    std::ifstream in(full);
    if (!in) throw std::invalid_argument("cannot open mesh " + full);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ParseObj(ss.str(), relPath);
}

std::shared_ptr<Mesh> Mesh::ParseObj(const std::string& text, const std::string& file) {
    auto m = std::make_shared<Mesh>();
    std::vector<Vec3> v, vn;
    std::vector<Vec2> vt;
    std::vector<Color> vc;  // per "v" line; white where a line has none
    bool anyColour = false;
    std::map<std::tuple<int, int, int>, uint32_t> seen;  // one vertex per distinct v/vt/vn
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        throw std::invalid_argument(file + ":" + std::to_string(lineNo) + ": " + why);
    };
    // OBJ indices are 1-based; negative ones count back from the end.
    auto resolve = [&](int i, size_t n) {
        // n counts the entries read so far, so a face can use only lines above it. With 8 entries,
        // 1 becomes 0, -1 becomes 7, and 9 or -9 fails.
        int r = i > 0 ? i - 1 : static_cast<int>(n) + i;
        if (i == 0 || r < 0 || r >= static_cast<int>(n)) fail("index " + std::to_string(i) + " out of range");
        return r;
    };
    while (std::getline(lines, line)) {
        ++lineNo;
        std::istringstream ls(line);
        std::string tag;
        if (!(ls >> tag) || tag[0] == '#') continue;
        if (tag == "v") {
            Vec3 p;
            if (!(ls >> p.x >> p.y >> p.z)) fail("expected three numbers");
            Color c{1, 1, 1, 1};
            // When nothing follows z, this read fails without touching c.r, so the colour stays
            // white.
            if (ls >> c.r) {
                if (!(ls >> c.g >> c.b)) fail("a vertex colour needs three numbers (r g b)");
                for (float ch : {c.r, c.g, c.b})
                    if (!(ch >= 0 && ch <= 1)) fail("vertex colour channels run from 0 to 1");
                anyColour = true;
            }
            std::string extra;
            // The colour read may have left the stream failed; without clear() the next read would
            // fail too and extra text would go unnoticed.
            if (ls.clear(), ls >> extra) fail("unexpected \"" + extra + "\" after the vertex");
            v.push_back(p);
            vc.push_back(c);
        } else if (tag == "vn") {
            Vec3 p;
            if (!(ls >> p.x >> p.y >> p.z)) fail("expected three numbers");
            vn.push_back(p);
        } else if (tag == "vt") {
            Vec2 t;
            if (!(ls >> t.x >> t.y)) fail("expected two numbers");
            vt.push_back(t);
        } else if (tag == "f") {
            std::vector<uint32_t> face;
            std::string corner;
            while (ls >> corner) {
                int iv = 0, it = 0, in = 0;
                char* end = nullptr;
                const char* c = corner.c_str();
                iv = static_cast<int>(std::strtol(c, &end, 10));
                if (end == c) fail("bad face corner \"" + corner + "\"");
                if (*end == '/') {
                    c = end + 1;
                    // Handles 7//3: the uv is empty, so end moves to the second slash and the
                    // normal is read after it. An index left at 0 counts as absent and becomes -1
                    // in the key.
                    if (*c != '/')
                        it = static_cast<int>(std::strtol(c, &end, 10));
                    else
                        end = const_cast<char*>(c);
                    if (*end == '/') in = static_cast<int>(std::strtol(end + 1, &end, 10));
                }
                auto key = std::make_tuple(resolve(iv, v.size()), it ? resolve(it, vt.size()) : -1,
                                           in ? resolve(in, vn.size()) : -1);
                // The new index is the size before the pushes below, and the four arrays grow
                // together to stay parallel. A cube corner used with three different normals
                // becomes three vertices.
                auto [pos, fresh] = seen.try_emplace(key, static_cast<uint32_t>(m->positions.size()));
                if (fresh) {
                    m->positions.push_back(v[static_cast<size_t>(std::get<0>(key))]);
                    m->colors.push_back(vc[static_cast<size_t>(std::get<0>(key))]);
                    m->uvs.push_back(std::get<1>(key) >= 0 ? vt[static_cast<size_t>(std::get<1>(key))]
                                                           : Vec2(0));
                    m->normals.push_back(std::get<2>(key) >= 0 ? vn[static_cast<size_t>(std::get<2>(key))]
                                                               : Vec3(0));
                }
                face.push_back(pos->second);
            }
            if (face.size() < 3) fail("a face needs three corners");
            // Cuts the face into a fan around its first corner: five corners give (0, 1, 2), (0,
            // 2, 3) and (0, 3, 4). This fits convex faces.
            for (size_t k = 1; k + 1 < face.size(); ++k)
                for (uint32_t idx : {face[0], face[k], face[k + 1]}) m->indices.push_back(idx);
        }
        // Other statements (o, g, s, usemtl, mtllib) do not change the geometry.
    }
    if (m->indices.empty()) throw std::invalid_argument(file + ": no faces");
    if (!anyColour) m->colors.clear();  // plain meshes carry no colour stream
    m->ComputeBounds();
    return m;
}

}  // namespace ah
