#include "level/TriggerEnterScript.h"

#include "core/TriggerTags.h"
#include "level/CashPopup.h"
#include "level/LevelRun.h"
#include "level/LevelSettings.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"

namespace ah {

namespace {
void SetDoor(Ref<Animator>& door, const char* parameter, bool open) {
    LevelRun& gm = *LevelRun::current;
    door->SetBool(parameter, open);
    gm.gateOpenCloseSound->Play();
}
}  // namespace

void TriggerEnterScript::Start() {
    // The harbour mode hides the vehicle's first child (truck-mode dressing).
    if (StoredMode() == Settings::kModeHarbour) Xform().GetChild(0).Object().SetActive(false);
    score = 0;
}

void TriggerEnterScript::OnTriggerEnter(Collider& other) {
    SceneObject& o = other.Object();
    if (o.CompareTag(Tags::Gate)) SetDoor(LevelRun::current->gateAnim, "gate_open", true);
    if (o.CompareTag(Tags::TrashBag)) {
        // The cash is what matters: a missing sound is logged and the bag is still collected.
        Scene::Guard(*this, "OnTriggerEnter", [] { LevelRun::current->cashCollectSound->Play(); });
        score += kBagCash;
        PayBag();
        StartSequence(CashPopup(score));
        o.SetActive(false);
    }
}

void TriggerEnterScript::OnTriggerStay(Collider& other) {
    // Held open for as long as the vehicle stays in the door's volume.
    SceneObject& o = other.Object();
    if (o.CompareTag(Tags::ShipDoorEnter)) SetDoor(LevelRun::current->shipEnterDoorAnim, "door_open", true);
    if (o.CompareTag(Tags::ShipGarageEnter)) SetDoor(LevelRun::current->shiGarageDoorAnim, "door_open", true);
}

void TriggerEnterScript::OnTriggerExit(Collider& other) {
    SceneObject& o = other.Object();
    if (o.CompareTag(Tags::Gate)) SetDoor(LevelRun::current->gateAnim, "gate_open", false);
    if (o.CompareTag(Tags::ShipDoorEnter)) SetDoor(LevelRun::current->shipEnterDoorAnim, "door_open", false);
    if (o.CompareTag(Tags::ShipGarageEnter))
        SetDoor(LevelRun::current->shiGarageDoorAnim, "door_open", false);
}

void TriggerEnterScript::Reflect(TypeBuilder<TriggerEnterScript>& t) {
    t.Field<&TriggerEnterScript::score>("score");
}

}  // namespace ah
