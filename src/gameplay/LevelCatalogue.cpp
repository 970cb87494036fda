/*
 * Answers questions about a level from its mode and number alone, without keeping state, so calls
 * can come in any order. KindOf is the base: ObjectiveMessage switches on its result, and
 * DrivingSpotIndex gives a spot only to driving levels. Mode 0 repeats a cycle of three, while
 * mode 1 lists its levels by number, so a change there must be carried through to the count and
 * spot mappings too.
 */
#include "gameplay/LevelCatalogue.h"

#include <algorithm>
#include <initializer_list>

namespace ah::LevelCatalogue {

namespace {
bool In(int v, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), v) != set.end();
}
}  // namespace

LevelKind KindOf(int mode, int level) {
    if (mode == 0) {
        // The range check must come first: level 0 would otherwise give 0 % 3 = 0 and pass as an
        // unloading level.
        if (level < 1 || level > 20) return LevelKind::None;
        switch (level % 3) {
            case 1:
                return LevelKind::Loading;
            case 2:
                return LevelKind::Driving;
            default:
                return LevelKind::Unloading;  // 3 .. 18; there is no level 21
        }
    }
    if (mode == 1) {
        if (In(level, {1, 5, 8})) return LevelKind::Loading;
        if (In(level, {2, 6, 9})) return LevelKind::Driving;
        if (In(level, {3, 7, 10})) return LevelKind::Unloading;
        if (level == 4) return LevelKind::Ship;
    }
    return LevelKind::None;
}

std::string ObjectiveMessage(int mode, int level, int points) {
    switch (KindOf(mode, level)) {
        case LevelKind::Loading:
            return "Load " + std::to_string(points) + (level == 1 ? " Car" : " Cars") + " to Truck ...!";
        case LevelKind::Driving:
            return "Drive Truck to Park Point...!";
        case LevelKind::Ship:
            return "Drive Ship to another city and Park to Point...!";
        case LevelKind::Unloading: {
            // The count comes from the level number: mode 0 level / 3, mode 1 levels 3, 7, 10 -> 1, 2, 3.
            const int cars = mode == 0 ? level / 3 : (level == 3 ? 1 : level == 7 ? 2 : 3);
            return "UnLoad " + std::to_string(cars) + (cars == 1 ? " Car" : " Cars") + " to Truck ...!";
        }
        case LevelKind::None:
            break;
    }
    return {};
}

bool UsesSecondCarSet(int mode, int level) {
    if (mode == 0) return In(level, {1, 3, 4, 6, 10, 12, 16, 18, 19});
    if (mode == 1) return In(level, {1, 3, 5, 7});
    return false;
}

bool OffersRateRequest(int level) {
    return In(level, {2, 5, 7, 9, 11, 13, 15, 17, 19});
}

int DrivingSpotIndex(int mode, int level) {
    // -1 is no valid array index, so callers check the kind first, as UpdateLevel does.
    if (!IsDriving(mode, level)) return -1;
    // Integer division numbers the driving levels in order: 2 gives 0, 5 gives 1, 20 gives 6.
    if (mode == 0) return level / 3;
    return level == 2 ? 0 : level == 6 ? 1 : 2;
}

}  // namespace ah::LevelCatalogue
