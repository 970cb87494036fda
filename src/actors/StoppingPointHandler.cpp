/*
 * The player's collider drives everything: while it stays, `entered` is set and the follower and
 * its wheels are disabled; when it leaves, `entered` is cleared and a delayed sequence enables
 * them again.
 */
#include "actors/StoppingPointHandler.h"

#include "core/TriggerTags.h"
#include "platform/physics/Collider.h"

namespace ah {

void StoppingPointHandler::Start() {
    instance = this;
    entered = false;
}

void StoppingPointHandler::OnTriggerStay(Collider& other) {
    if (!other.Object().CompareTag(Tags::Player)) return;
    // Repeated on each stay call, so if a release still pending from an earlier exit fires after
    // the player has come back, the next call halts the follower again.
    entered = true;
    WheelRotationEnableDisable(false);
    wph->SetEnabled(false);
}

void StoppingPointHandler::OnTriggerExit(Collider& other) {
    if (!other.Object().CompareTag(Tags::Player)) return;
    // Cleared before the delay: followers held only through `entered` move on at once, while `wph`
    // stays disabled until the sequence ends.
    entered = false;
    StartSequence(MovingSpeed());
}

void StoppingPointHandler::WheelRotationEnableDisable(bool wheelState) {
    for (int i = 0; i < wheelRot.Length(); ++i) wheelRot[i]->SetEnabled(wheelState);
}

Sequence StoppingPointHandler::MovingSpeed() {
    co_await Seconds(kReleaseDelay);
    wph->SetEnabled(true);
    WheelRotationEnableDisable(true);
}

void StoppingPointHandler::Reflect(TypeBuilder<StoppingPointHandler>& t) {
    t.Field<&StoppingPointHandler::wph>("wph")
        .Field<&StoppingPointHandler::entered>("entered")
        .Field<&StoppingPointHandler::wheelRot>("wheelRot")
        .Method<&StoppingPointHandler::WheelRotationEnableDisable>("WheelRotationEnableDisable");
}

}  // namespace ah
