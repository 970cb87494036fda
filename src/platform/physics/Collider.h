// Base of the collider family. A collider belongs to the nearest RigidBody on its object or an
// ancestor (the body's compound shape); without one it is static scenery. A trigger collider
// collides with nothing and raises OnTriggerEnter/Stay/Exit instead (PhysicsWorld.h has the rules).
// Settings sit behind setters: a change tells the world, which then looks at this collider alone
// in its next step instead of comparing every collider's settings every step.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflection.h"

namespace ah {

class RigidBody;
struct ColliderState;  // the world's side of a collider (PhysicsWorld.cpp)

/// What the world needs to build a collision shape; filled by each collider type.
struct ShapeDesc {
    enum class Kind { Box, Sphere, Capsule, ConvexHull, TriangleMesh };
    Kind kind = Kind::Box;
    Vec3 size{1};                                 // box: full extents
    float radius = 0.5f;                          // sphere, capsule
    float height = 2;                             // capsule: full height including the caps
    int direction = 1;                            // capsule axis: 0 X, 1 Y, 2 Z
    const std::vector<Vec3>* vertices = nullptr;  // hull and mesh, local space
    const std::vector<int>* triangles = nullptr;  // mesh: three indices per triangle
    uint32_t meshVersion = 0;                     // bumps when the mesh data changes
    bool operator==(const ShapeDesc&) const = default;
};

class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    /// The body this collider is part of, or nullptr for static scenery (or when not simulated).
    RigidBody* AttachedRigidbody() const;
    /// Registered with the world right now (object active, component enabled).
    bool IsSimulated() const { return state_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Raises trigger events and collides with nothing.
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    /// Shape centre in the object's local space.
    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);

    virtual ShapeDesc Shape() const = 0;
    /// The shape's settings changed: the world rebuilds it before the next step. The setters call
    /// it; so does every write through reflection (scene loading, the harness).
    void SettingsChanged();
    void OnFieldWritten() { SettingsChanged(); }

    static void Reflect(TypeBuilder<Collider>& t);

    // World side.
    ColliderState* State() const { return state_; }
    void SetState(ColliderState* s) { state_ = s; }

  protected:
    // Derived setters: assign and report in one go, reporting only a real change.
    template <class V>
    void Set(V& field, const V& value) {
        if (field == value) return;
        field = value;
        SettingsChanged();
    }

  private:
    ColliderState* state_ = nullptr;  // owned by the world
    bool isTrigger_ = false;
    Vec3 center_{0};
};

}  // namespace ah
