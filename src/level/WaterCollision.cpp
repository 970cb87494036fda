#include "level/WaterCollision.h"

#include "core/Require.h"
#include "core/TriggerTags.h"
#include "level/LevelCatalogue.h"
#include "level/LevelRun.h"
#include "level/LevelSettings.h"
#include "platform/physics/BoxCollider.h"

namespace ah {

void WaterCollision::Start() {
    // The ship sails on this water: make it a surface rather than a hazard for the whole level.
    if (LevelCatalogue::IsShip(StoredMode(), StoredLevel()))
        Require(GetComponent<BoxCollider>(), "BoxCollider").SetTrigger(false);
}

void WaterCollision::OnTriggerEnter(Collider& other) {
    SceneObject& o = other.Object();
    if (!o.CompareTag(Tags::Player)) return;
    if (o.Name() == Tags::RealShipName) {
        Log::Info("Ship Running");
        return;
    }
    LevelRun::current->GameOver();
}

void WaterCollision::Reflect(TypeBuilder<WaterCollision>&) {}

}  // namespace ah
