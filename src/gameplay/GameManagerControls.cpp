// GameManager: the level's driving buttons: on-foot joystick, reset, horn and ship engine.
#include "core/Settings.h"
#include "core/TriggerTags.h"
#include "gameplay/GameManager.h"
#include "level/LevelCatalogue.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleController.h"

namespace ah {

void GameManager::JoystickPanelOn() {
    const int mode = Settings::Get(Settings::ModeNo);
    if (mode == 1) {
        // Driving levels begin on foot and need the joystick; the other levels of this mode show
        // the level badge instead.
        if (LevelCatalogue::IsDriving(1, levelNo))
            leftJoyStick->SetActive(true);
        else
            levelNoImg->Object().SetActive(true);
    } else if (mode == 0) {
        // Levels 2, 5 and 8 leave remainder 2 and get the joystick; 3 leaves 0 and 4 leaves 1.
        if (levelNo % 3 == 2) leftJoyStick->SetActive(true);
    }
}

void GameManager::ShowJoystickIfOnFoot() {
    if (GetScene().FindWithTag(Tags::Character)) leftJoyStick->SetActive(true);
}

void GameManager::ResetCurrentCar() {
    SceneObject* player = GetScene().FindWithTag("Player");
    // Without a tagged player, or with one that has no VehicleController, the press does nothing.
    if (!player) return;
    if (VehicleController* vehicle = player->GetComponent<VehicleController>()) vehicle->ResetCarNow();
}

// Press and release pick the source by the same test, so the horn that was started is the one
// stopped.
void GameManager::PointerEnterBtn() {
    (PlaysShipLevel() ? shipHornSound : hornSound)->Play();
}

void GameManager::PointerUpBtn() {
    (PlaysShipLevel() ? shipHornSound : hornSound)->Stop();
}

// Does nothing outside the ship level.
void GameManager::RaceOrBrakeBtnDown() {
    if (PlaysShipLevel()) shipSound->Play();
}

void GameManager::RaceOrBrakeBtnUP() {
    if (PlaysShipLevel()) shipSound->Stop();
}

}  // namespace ah
