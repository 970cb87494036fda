#include "level/TruckLoadMass.h"

#include <cmath>

#include "core/Require.h"
#include "platform/physics/RigidBody.h"

namespace ah {

void TruckLoadMass::OnEnable() {
    LoadChanged();
    Apply();
}

void TruckLoadMass::FixedUpdate() {
    // The level shows and hides the carried cars at any time; the body takes the change up before
    // the next physics step. Nothing changed: the same sums again, which change nothing.
    if (LoadChanged()) Apply();
}

bool TruckLoadMass::LoadChanged() {
    const Transform& self = Xform();
    const std::vector<Ref<SceneObject>>& cars = Cars.Items();
    bool changed = !known_;
    if (slots_.size() != cars.size()) {
        slots_.assign(cars.size(), Slot{});
        changed = true;
    }
    bool anywhere = false;  // a car off the truck: its place on it may change at any time
    // Cars side by side share their parent's chain up to the truck: it is summed once for them.
    const Transform* chainOf = nullptr;
    uint32_t chainStamps = 0;
    bool chainBelow = false;
    for (size_t i = 0; i < cars.size(); ++i) {
        Slot slot;
        slot.car = cars[i].Get();
        if (slot.car && (slot.active = slot.car->ActiveInHierarchy())) {  // a hidden car counts for nothing
            const Transform& t = slot.car->Xform();
            if (&t == &self) {
                slot.below = true;
            } else {
                const Transform* parent = t.Parent();
                if (parent != chainOf || !parent) {
                    chainOf = parent;
                    // The sum taken to 32 bits adds up as the stamps themselves do.
                    chainBelow = false;
                    chainStamps = parent ? static_cast<uint32_t>(parent->StampsUpTo(&self, &chainBelow)) : 0;
                }
                slot.stamps = t.ChangeStamp() + chainStamps;
                slot.below = chainBelow;
            }
            anywhere = anywhere || !slot.below;
        }
        if (!(slot == slots_[i])) {
            slots_[i] = slot;
            changed = true;
        }
    }
    // The body Apply found last, while it lives (one added later would come after it).
    const RigidBody* body = knownBody_.Get();
    if (!body || &body->Object() != &Object()) body = GetComponent<RigidBody>();
    const bool same = !changed && !anywhere && knownEmptyMass_ == emptyMass && knownCarMass_ == carMass &&
                      knownCarHeight_ == carCenterHeight && knownEmptyCom_ == emptyCenterOfMass &&
                      knownScale_ == self.LossyScale() && knownBody_.Get() == body && body &&
                      knownMass_ == body->mass && knownCom_ == body->centerOfMass;
    return !same;
}

int TruckLoadMass::CarriedCount() const {
    int n = 0;
    for (int i = 0; i < Cars.Length(); ++i)
        if (SceneObject* car = Cars[i].Get(); car && car->ActiveInHierarchy()) ++n;
    return n;
}

void TruckLoadMass::Apply() {
    RigidBody& body = Require(GetComponent<RigidBody>(), "RigidBody");
    const Transform& self = Xform();
    float mass = std::max(emptyMass, 1.f);
    Vec3 moment = emptyCenterOfMass * mass;
    for (int i = 0; i < Cars.Length(); ++i) {
        SceneObject* car = Cars[i].Get();
        if (!car || !car->ActiveInHierarchy()) continue;
        Vec3 at = self.InverseTransformPoint(car->Xform().Position()) + Vec3(0, carCenterHeight, 0);
        mass += carMass;
        moment += at * carMass;
    }
    Vec3 com = moment / mass;
    // Only a real change: each one rebuilds the body and the vehicle's wheels.
    if (std::fabs(body.mass - mass) > 0.5f) body.mass = mass;
    if (glm::length(body.centerOfMass - com) > 0.005f) body.centerOfMass = com;
    known_ = true;
    knownEmptyMass_ = emptyMass;
    knownCarMass_ = carMass;
    knownCarHeight_ = carCenterHeight;
    knownEmptyCom_ = emptyCenterOfMass;
    knownScale_ = self.LossyScale();
    knownBody_.Reset(&body);
    knownMass_ = body.mass;
    knownCom_ = body.centerOfMass;
}

void TruckLoadMass::Reflect(TypeBuilder<TruckLoadMass>& t) {
    t.Field<&TruckLoadMass::emptyMass>("emptyMass")
        .Field<&TruckLoadMass::emptyCenterOfMass>("emptyCenterOfMass")
        .Field<&TruckLoadMass::carMass>("carMass")
        .Field<&TruckLoadMass::carCenterHeight>("carCenterHeight")
        .Field<&TruckLoadMass::Cars>("Cars");
}

}  // namespace ah
