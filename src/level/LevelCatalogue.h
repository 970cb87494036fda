// The level catalogue of both modes: which kind each level is, and the per-level choices that
// follow from the level number alone (objective message, car set, rate request, spot index).
// It reads the level table (assets/config/levels.json), built into the game.
#pragma once

#include <string>

namespace ah {

enum class LevelKind {
    None,       // a level number outside its mode, or a mode the game does not have
    Loading,    // cars are driven one by one onto the transporter; Points counts N down to 0
    Driving,    // the driver walks to the loaded truck and drives it to a park point
    Unloading,  // cars are driven off the transporter; Points counts 0 up to N
    Ship,       // mode 1 level 4: the ship itself is driven to another city
};

namespace LevelCatalogue {

/// Kind of `level` (1-based) in `mode` (0 truck: 20 levels in cycles of three; 1 harbour: 10 levels).
LevelKind KindOf(int mode, int level);
inline bool IsLoading(int mode, int level) {
    return KindOf(mode, level) == LevelKind::Loading;
}
inline bool IsDriving(int mode, int level) {
    return KindOf(mode, level) == LevelKind::Driving;
}
inline bool IsUnloading(int mode, int level) {
    return KindOf(mode, level) == LevelKind::Unloading;
}
inline bool IsShip(int mode, int level) {
    return KindOf(mode, level) == LevelKind::Ship;
}

/// The objective shown at the level start; `points` is the counter at that moment (the level's
/// entry). Empty for a level outside the catalogue. The singular "Car" follows the level number.
std::string ObjectiveMessage(int mode, int level, int points);

/// The control switcher's car set: true for the second set (CarsNew). Loading and unloading
/// levels of one cycle always share a set.
bool UsesSecondCarSet(int mode, int level);

/// Levels after whose completion the rate request is offered (either mode).
bool OffersRateRequest(int level);

/// Index into the driving levels' spot and park point arrays; -1 for a non-driving level.
int DrivingSpotIndex(int mode, int level);

}  // namespace LevelCatalogue
}  // namespace ah
