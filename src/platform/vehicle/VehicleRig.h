// Private to the vehicle .cpp files: the Bullet raycast vehicle of one controller.
#pragma once

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <memory>

#include "platform/physics/BulletWorld.h"

namespace ah {

/// Wheel rays that see neither the vehicle itself nor trigger volumes.
class KitRaycaster : public btVehicleRaycaster {
  public:
    KitRaycaster(btDynamicsWorld& world, const btRigidBody& chassis) : world_(world), chassis_(chassis) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

  private:
    btDynamicsWorld& world_;
    const btRigidBody& chassis_;
};

struct VehicleRig {
    PhysicsWorld::Impl* world = nullptr;
    RigidBody* body = nullptr;
    std::shared_ptr<Life> bodyLife;
    BodyState* state = nullptr;
    btRigidBody* chassis = nullptr;
    float mass = 0;  // the body's mass and centre of mass the wheels were mounted for
    Vec3 com{0};
    btRaycastVehicle::btVehicleTuning tuning;
    std::unique_ptr<KitRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;

    /// Still riding on the same simulated body.
    bool Valid() const {
        return bodyLife && bodyLife->alive && body->State() == state && state && state->rb.get() == chassis &&
               state->inWorld;
    }
    ~VehicleRig() {
        if (vehicle && world) world->RemoveAction(vehicle.get());
    }
};

}  // namespace ah
