#include "level/TruckInsideDummyCar.h"

#include <algorithm>
#include <array>

#include "core/TriggerTags.h"
#include "level/CashPopup.h"
#include "level/LevelRun.h"
#include "level/LevelSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"

namespace ah {

namespace {
constexpr std::array kSecondGroupLevels{2, 5, 11, 17, 20};  // same numbers in both modes
}

bool TruckInsideDummyCar::UsesSecondGroup(int level) {
    return std::find(kSecondGroupLevels.begin(), kSecondGroupLevels.end(), level) != kSecondGroupLevels.end();
}

void TruckInsideDummyCar::Start() {
    score = 0;
}

void TruckInsideDummyCar::OnEnable() {
    levelNo = StoredLevel();
    // Show the chosen group before hiding the other, so the truck is never seen empty.
    int shown = UsesSecondGroup(levelNo) ? 1 : 0;
    DummyCarParent[shown]->SetActive(true);
    DummyCarParent[1 - shown]->SetActive(false);
}

void TruckInsideDummyCar::OnTriggerEnter(Collider& other) {
    SceneObject& bag = other.Object();
    if (!bag.CompareTag(Tags::TrashBag)) return;
    // The bag is paid when collected, like the cars' bags; the pop-up only shows the total.
    Scene::Guard(*this, "OnTriggerEnter", [] { LevelRun::current->cashCollectSound->Play(); });
    score += kBagCash;
    PayBag();
    StartSequence(CashPopup(score));
    bag.SetActive(false);
}

void TruckInsideDummyCar::Reflect(TypeBuilder<TruckInsideDummyCar>& t) {
    t.Field<&TruckInsideDummyCar::levelNo>("levelNo")
        .Field<&TruckInsideDummyCar::score>("score")
        .Field<&TruckInsideDummyCar::DummyCarParent>("DummyCarParent");
}

}  // namespace ah
