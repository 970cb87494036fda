#include "platform/vehicle/VehicleBounds.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <typeinfo>

#include "platform/engine/MeshRenderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace ah {

void VehicleBox::Add(Vec3 p) {
    if (empty) {
        min = max = p;
        empty = false;
        return;
    }
    min = glm::min(min, p);
    max = glm::max(max, p);
}

namespace {

// The eight corners of the local box [lo, hi] through `m`.
void AddBox(VehicleBox& box, const Mat4& m, Vec3 lo, Vec3 hi) {
    for (int i = 0; i < 8; ++i) {
        Vec3 c(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
        box.Add(Vec3(m * Vec4(c, 1)));
    }
}

void AddCollider(VehicleBox& box, const Mat4& m, const Collider& c) {
    const ShapeDesc s = c.Shape();
    Vec3 half(0);
    switch (s.kind) {
        case ShapeDesc::Kind::Box:
            half = s.size * 0.5f;
            break;
        case ShapeDesc::Kind::Sphere:
            half = Vec3(s.radius);
            break;
        case ShapeDesc::Kind::Capsule: {
            half = Vec3(s.radius);
            half[std::clamp(s.direction, 0, 2)] = std::max(s.height * 0.5f, s.radius);
            break;
        }
        case ShapeDesc::Kind::ConvexHull:
        case ShapeDesc::Kind::TriangleMesh:
            if (s.vertices)
                for (Vec3 v : *s.vertices) box.Add(Vec3(m * Vec4(v, 1)));
            return;
    }
    AddBox(box, m, c.Center() - half, c.Center() + half);
}

// What a component is to the measure. A class's bases never change, so the answer is kept per
// class: a vehicle's many other components (sounds, wheels, scripts) then cost no cast at all.
enum class Part : uint8_t { Other, Mesh, Collider, Body };

Part PartOf(const Component& c) {
    struct Seen {
        const std::type_info* type;
        Part part;
    };
    // Told apart by address: a class seen under a second type_info only takes a second entry.
    thread_local std::array<Seen, 32> seen{};
    thread_local size_t count = 0;
    const std::type_info* type = &typeid(c);
    for (size_t i = 0; i < count; ++i)
        if (seen[i].type == type) return seen[i].part;
    const Part part = dynamic_cast<const MeshRenderer*>(&c) ? Part::Mesh
                      : dynamic_cast<const Collider*>(&c)   ? Part::Collider
                      : dynamic_cast<const RigidBody*>(&c)  ? Part::Body
                                                            : Part::Other;
    if (count < seen.size()) seen[count++] = {type, part};
    return part;
}

void Measure(VehicleBox& box, std::vector<const RigidBody*>* bodies, const Transform& t, const Mat4& m) {
    for (const auto& comp : t.Object().Components()) {
        if (!comp->IsEnabled()) continue;
        switch (PartOf(*comp)) {
            case Part::Mesh:
                if (auto* r = static_cast<const MeshRenderer*>(comp.get()); r->mesh)
                    AddBox(box, m, r->mesh->boundsMin, r->mesh->boundsMax);
                break;
            case Part::Collider:
                if (auto* c = static_cast<const Collider*>(comp.get()); !c->IsTrigger())
                    AddCollider(box, m, *c);
                break;
            case Part::Body:
                if (bodies) bodies->push_back(static_cast<const RigidBody*>(comp.get()));
                break;
            case Part::Other:
                break;
        }
    }
    for (const Transform* child : t.Children()) {
        if (!child->Object().ActiveSelf()) continue;
        // translate * rotate * scale written out: the identity's zeros and ones that composing
        // the three would multiply in change no value.
        Mat4 local = glm::mat4_cast(child->LocalRotation());
        const Vec3 scale = child->LocalScale();
        local[0] *= scale.x;
        local[1] *= scale.y;
        local[2] *= scale.z;
        local[3] = Vec4(child->LocalPosition(), 1);
        Measure(box, bodies, *child, m * local);
    }
}

}  // namespace

VehicleBox MeasureVehicle(const Transform& vehicle, std::vector<const RigidBody*>* bodies) {
    VehicleBox box;
    if (bodies) bodies->clear();
    Measure(box, bodies, vehicle, Mat4(1));
    return box;
}

}  // namespace ah
