/*
 * Hands one car of the level's set to the player. ChangeCarControlTo reads mode and level from
 * Settings, hides the whole set, then shows, places and hands over the chosen car, while Start
 * publishes the component through instance.
 */
#include "gameplay/CarControlChanger.h"

#include "core/Settings.h"
#include "gameplay/GameManager.h"
#include "gameplay/PlayerVehicle.h"
#include "level/LevelCatalogue.h"
#include "platform/engine/SafeInt.h"

namespace ah {

void CarControlChanger::Reflect(TypeBuilder<CarControlChanger>& t) {
    t.Field<&CarControlChanger::Cars>("Cars")
        .Field<&CarControlChanger::CarsNew>("CarsNew")
        .Field<&CarControlChanger::levelNo>("levelNo");
}

void CarControlChanger::Start() {
    instance = this;
}

void CarControlChanger::ChangeCarControlTo(int index, Transform& NewPosition) {
    const int mode = Settings::Get(Settings::ModeNo);
    levelNo = Settings::Get(Settings::LevelNoKey(mode));
    // levelNo has been refreshed by now, even though another mode leaves the cars alone.
    if (mode != 0 && mode != 1) return;
    const bool second = LevelCatalogue::UsesSecondCarSet(mode, levelNo);
    Log::Info(second ? "AboveCall" : "BelowCall");
    Array<Ref<SceneObject>>& cars = second ? CarsNew : Cars;
    // Hiding the whole set first leaves one car of it active, whichever stage came before.
    for (Ref<SceneObject>& car : cars) car->SetActive(false);

    SceneObject& car = cars[ZeroBased(index)].Value();
    car.SetActive(true);
    GameManager& level = GameManager::instance.Value();
    Ref<SceneObject>& guide = mode == 1 ? level.LevelsForArrowsMode2[ZeroBased(levelNo)]
                                        : level.LevelsForArrows[ZeroBased(levelNo)];
    // In mode 0, level 4 with index 2 shows child 1 of LevelsForArrows[3].
    guide->Xform().GetChild(ZeroBased(index)).Object().SetActive(true);
    car.Xform().SetPosition(NewPosition.Position());
    car.Xform().SetRotation(NewPosition.Rotation());
    HandVehicleToPlayer(car);
}

}  // namespace ah
