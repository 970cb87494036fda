// GameManager: staging of loading and unloading levels. The dummy transporter of the equipped
// truck is put at the level's spot and the level's car places are copied into
// LoadCarStartPositions (the transforms themselves, so later moves of a place are seen).
#include "core/Settings.h"
#include "gameplay/GameManager.h"
#include "level/LevelCatalogue.h"
#include "platform/engine/SafeInt.h"

namespace ah {

namespace {

void PlaceAt(SceneObject& object, const Transform& spot) {
    object.Xform().SetPosition(spot.Position());
    object.Xform().SetRotation(spot.Rotation());
}

/// Copies children 0 .. count - 1 of `places`; entries at and above `count` keep what they held.
void CopyPlaces(Array<Ref<Transform>>& into, const Transform& places, int count) {
    for (int i = 0; i < count; ++i) into[i].Reset(&places.GetChild(i));  // keeps the entry's label
}

}  // namespace

void GameManager::SetLoadDummyTruckPosition() {
    const int mode = Settings::Get(Settings::ModeNo);
    if (!LevelCatalogue::IsLoading(mode, levelNo)) return;
    SceneObject& dummy = DummyTruckObject[Settings::Get(Settings::Equiped)].Value();
    dummy.SetActive(true);
    if (mode == 1) {
        PlaceAt(dummy, dummyTruckLoadPosMode2[ZeroBased(Points)].Value());
        return;
    }
    // Levels 16 and 19 have spots of their own; the others use the spot of their car count.
    const int spot = levelNo == 16 ? 5 : levelNo == 19 ? 6 : ZeroBased(Points);
    PlaceAt(dummy, DummyTruckLoadPos[spot].Value());
}

void GameManager::SetLoadLevelPos() {
    const int mode = Settings::Get(Settings::ModeNo);
    Ref<Transform>* container = nullptr;
    if (mode == 0) {
        if (LevelCatalogue::IsLoading(0, levelNo)) container = &LoadLevelPos[ZeroBased(levelNo) / 3];
    } else if (mode == 1) {
        if (levelNo == 1) container = &loadLevelPosMode2[0];
        if (levelNo == 5) container = &loadLevelPosMode2[1];
        if (levelNo == 8) container = &loadLevelPosMode2[2];
    }
    if (!container) return;
    const Transform& places = container->Value();
    CopyPlaces(LoadCarStartPositions, places, places.ChildCount());
}

void GameManager::SetUnLoadLevelPos() {
    const int mode = Settings::Get(Settings::ModeNo);
    SceneObject& dummy = DummyTruckObject[Settings::Get(Settings::Equiped)].Value();
    dummy.SetActive(true);

    // Each unloading level is paired with the loading level of its cycle, whose car count it uses.
    Ref<Transform>* unload = nullptr;
    Ref<Transform>* paired = nullptr;
    if (mode == 1) {
        int row = levelNo == 3 ? 0 : levelNo == 7 ? 1 : levelNo == 10 ? 2 : -1;
        if (row < 0) return;
        PlaceAt(dummy, dummyTruckUnloadPosMode2[row].Value());
        unload = &unloadLevelPosMode2[row];
        paired = &loadLevelPosMode2[row];
    } else if (mode == 0) {
        PlaceAt(dummy, DummyTruckUnloadPos[levelNo / 3 - 1].Value());
        if (!LevelCatalogue::IsUnloading(0, levelNo)) return;
        unload = &UnloadLevelPos[levelNo / 3 - 1];
        paired = &LoadLevelPos[levelNo / 3 - 1];
    } else {
        return;
    }
    const Transform& places = unload->Value();
    places.Object().SetActive(true);
    CopyPlaces(LoadCarStartPositions, places, paired->Value().ChildCount());
}

}  // namespace ah
