// The visual wheels: each model shows its simulated wheel (suspension travel, steering, spin).
//
// A wheel's pose in the vehicle's own frame follows from the rig alone: the mount, the spring's
// length, the steering angle and the spin. It is worked out there and carried into the model's
// parent through the local poses in between (normally the wheel object alone), so it does not
// depend on where the vehicle is: a model is written only when its wheel turned, steered or
// sprang, or something between it and the vehicle moved, and never in a frame without a physics
// step unless the scene moved it. Bullet's own wheel transform is not asked for: it rewrites the
// wheel's contact state, which the next step's drive and sounds still read.
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRig.h"
#include "platform/vehicle/VehicleWheel.h"

namespace ah {

namespace {

bool UnitScale(Vec3 s) {
    return s == Vec3(1);
}

// Sum of the change stamps from `t` up to `root` (excluded): grows with every local change or
// reparenting on the way. False when `root` is not above `t` or a scale lies on the way.
bool StampsBelow(const Transform& root, const Transform* t, uint32_t& stamps) {
    stamps = 0;
    for (; t && t != &root; t = t->Parent()) {
        if (!UnitScale(t->LocalScale())) return false;
        stamps += t->ChangeStamp();
    }
    return t == &root;
}

// The pose of `t` in the frame of its ancestor `root` (unit scales on the way, see StampsBelow).
void PoseBelow(const Transform& root, const Transform& t, Vec3& pos, Quat& rot) {
    pos = t.LocalPosition();
    rot = t.LocalRotation();
    for (const Transform* p = t.Parent(); p && p != &root; p = p->Parent()) {
        pos = p->LocalRotation() * pos + p->LocalPosition();
        rot = p->LocalRotation() * rot;
    }
}

}  // namespace

void VehicleController::UpdateWheelModels() {
    btRaycastVehicle& v = *rig_->vehicle;
    const Transform& self = Xform();
    const bool unitScale = UnitScale(self.LossyScale());
    const int n = std::min(v.getNumWheels(), static_cast<int>(wheels_.size()));
    if (wheelLooks_.size() != static_cast<size_t>(n)) wheelLooks_.assign(static_cast<size_t>(n), WheelLook{});
    for (int i = 0; i < n; ++i) {
        Transform* model = wheels_[i]->model.Get();
        if (!model) continue;
        const btWheelInfo& info = v.m_wheelInfo[i];
        WheelLook& look = wheelLooks_[static_cast<size_t>(i)];
        const Transform* parent = model->Parent();
        uint32_t stamps = 0;
        const bool local = unitScale && parent && StampsBelow(self, parent, stamps);
        if (local && look.valid && look.parent == parent && look.stamps == stamps &&
            look.modelStamp == model->ChangeStamp() && look.steering == info.m_steering &&
            look.rotation == info.m_rotation && look.spring == info.m_raycastInfo.m_suspensionLength)
            continue;
        // In the vehicle's frame (X right, Y up, Z forward, as the rig mounts every wheel): the
        // centre hangs the spring's length below the mount; the wheel steers about the vehicle's
        // up, then spins about its axle.
        const Vec3 centre = rig_->com + FromBt(info.m_chassisConnectionPointCS) +
                            FromBt(info.m_wheelDirectionCS) * info.m_raycastInfo.m_suspensionLength;
        // The steering turn about Y times the spin about X, multiplied out; the steering seldom
        // changes while the wheel spins, so its half-angle's cosine and sine are kept.
        if (!look.turnKnown || look.steering != info.m_steering) {
            look.cs = std::cos(info.m_steering * 0.5f);
            look.ss = std::sin(info.m_steering * 0.5f);
            look.turnKnown = true;
        }
        const float cs = look.cs, ss = look.ss;
        const float cr = std::cos(info.m_rotation * 0.5f), sr = std::sin(info.m_rotation * 0.5f);
        const Quat turn(cs * cr, cs * sr, ss * cr, -ss * sr);
        if (!local) {
            // Outside the vehicle's subtree, or scaled on the way: through world space.
            model->SetPositionAndRotation(self.Position() + self.Rotation() * centre, self.Rotation() * turn);
            look.valid = false;
            look.steering = info.m_steering;  // the kept turn's angle
            continue;
        }
        if (!look.valid || look.parent != parent || look.stamps != stamps) {
            // The parent's place in the vehicle, kept while nothing between them changes.
            Quat rot{1, 0, 0, 0};
            look.parentAt = Vec3(0);
            if (parent != &self) PoseBelow(self, *parent, look.parentAt, rot);
            look.toParent = glm::conjugate(rot);
            look.unturned = look.toParent == Quat(1, 0, 0, 0);
        }
        if (look.unturned) {  // the usual wheel object, not turned in the vehicle: no products
            model->SetLocalPosition(centre - look.parentAt);
            model->SetLocalRotation(turn);
        } else {
            model->SetLocalPosition(look.toParent * (centre - look.parentAt));
            model->SetLocalRotation(look.toParent * turn);
        }
        look.valid = true;
        look.parent = parent;
        look.stamps = stamps;
        look.modelStamp = model->ChangeStamp();
        look.steering = info.m_steering;
        look.rotation = info.m_rotation;
        look.spring = info.m_raycastInfo.m_suspensionLength;
    }
}

}  // namespace ah
