// Registers the component types of this folder with the reflection registry.
#include "AllTypes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace ah {

void RegisterPhysicsTypes() {
    auto& r = Registry::Get();
    r.Add<RigidBody>("RigidBody");
    r.Add<Collider>("Collider");
    r.Add<BoxCollider>("BoxCollider", 0, "Collider");
    r.Add<SphereCollider>("SphereCollider", 0, "Collider");
    r.Add<CapsuleCollider>("CapsuleCollider", 0, "Collider");
    r.Add<MeshCollider>("MeshCollider", 0, "Collider");
}

}  // namespace ah
