#include "level/DummyTruckLanding.h"

#include "core/Require.h"
#include "core/TriggerTags.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"

namespace ah {

void DummyTruckLanding::OnTriggerEnter(Collider& other) {
    SceneObject& marker = other.Object();
    if (!marker.CompareTag(Tags::DummyTruckLand)) return;
    // Kinematic first: a non-convex mesh is only allowed on a body that no longer moves.
    Require(GetComponent<RigidBody>(), "RigidBody").isKinematic = true;
    Require(GetComponentInChildren<MeshCollider>(true), "MeshCollider").SetConvex(false);
    marker.SetActive(false);
}

void DummyTruckLanding::Reflect(TypeBuilder<DummyTruckLanding>&) {}

}  // namespace ah
