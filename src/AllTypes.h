// The one explicit list of component registrations: each folder registers its own types.
#pragma once

namespace ah {

void RegisterEngineTypes();
void RegisterPhysicsTypes();
void RegisterVehicleTypes();
void RegisterUiTypes();
void RegisterAudioTypes();
void RegisterInputTypes();
void RegisterAdServiceTypes();
void RegisterAnimationTypes();
void RegisterGameplayTypes();
void RegisterLevelTypes();
void RegisterActorsTypes();
void RegisterFrontendTypes();
void RegisterAdsTypes();

/// Platform types first (game types name them as bases), then the game's. Safe to call twice.
inline void RegisterAllTypes() {
    RegisterEngineTypes();
    RegisterAudioTypes();
    RegisterAnimationTypes();
    RegisterPhysicsTypes();
    RegisterUiTypes();
    RegisterInputTypes();
    RegisterVehicleTypes();
    RegisterAdServiceTypes();
    RegisterGameplayTypes();
    RegisterLevelTypes();
    RegisterActorsTypes();
    RegisterFrontendTypes();
    RegisterAdsTypes();
}

}  // namespace ah
