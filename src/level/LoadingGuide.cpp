#include "level/LoadingGuide.h"

#include <algorithm>
#include <cmath>

#include "core/TriggerTags.h"
#include "level/DummyTruckController.h"

namespace ah {

// A park point switches itself off once it has counted its car, and the stage opens the next
// one: the active one is the slot this stage fills. None on unloading levels.
SceneObject* LoadingGuide::OpenParkPoint() const {
    for (Array<Ref<SceneObject>>* set : {&truck->ParkPoints, &truck->ParkPointsNew})
        for (int i = 0; i < set->Length(); ++i)
            if ((*set)[i]->ActiveInHierarchy()) return &(*set)[i].Value();
    return nullptr;
}

const Transform* LoadingGuide::ActiveFoot() const {
    const int n = std::min(truck->Planes.Length(), rampFeet.Length());
    for (int i = 0; i < n; ++i)
        if (truck->Planes[i]->ActiveInHierarchy()) return &rampFeet[i].Value();
    return nullptr;
}

void LoadingGuide::Update() {
    const Scene& scene = GetScene();
    if (scene.ActivityVersion() != seenActivity_ || scene.StructureVersion() != seenStructure_) {
        slot_ = OpenParkPoint();
        foot_ = ActiveFoot();
        seenActivity_ = scene.ActivityVersion();
        seenStructure_ = scene.StructureVersion();
    }
    SceneObject* slot = slot_;
    if (!slot) return;
    Vec3 target = slot->Xform().Position();
    const Transform* foot = foot_;
    const SceneObject* car = scene.FindWithTag(Tags::Player);
    if (foot && car) {
        // In the transporter's frame the ramps run along +z from their feet to the decks.
        const Transform& frame = truck->Xform();
        const Vec3 c = frame.InverseTransformPoint(car->Xform().Position());
        const Vec3 f = frame.InverseTransformPoint(foot->Position());
        const Vec3 s = frame.InverseTransformPoint(target);
        // Lined up between the foot and the slot; in front of the cab it has to go round.
        const bool onItsWayUp =
            std::fabs(c.x - f.x) <= laneHalfWidth && c.z >= f.z - approach && c.z <= s.z + slotReach;
        if (!onItsWayUp) target = foot->Position();
    }
    // Set again only when it would move: the arrow reading it then finds its pose worked out.
    Transform& self = Xform();
    if (target == setTarget_ && self.WorldVersion() == setVersion_) return;
    self.SetPosition(target);
    setTarget_ = target;
    self.Position();  // a fresh pose: a later change to it, or above it, moves the version on
    setVersion_ = self.WorldVersion();
}

void LoadingGuide::Reflect(TypeBuilder<LoadingGuide>& t) {
    t.Field<&LoadingGuide::truck>("truck")
        .Field<&LoadingGuide::rampFeet>("rampFeet")
        .Field<&LoadingGuide::laneHalfWidth>("laneHalfWidth")
        .Field<&LoadingGuide::approach>("approach")
        .Field<&LoadingGuide::slotReach>("slotReach");
}

}  // namespace ah
