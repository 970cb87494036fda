// The level catalogue of both modes and the choices made from the level number alone.
#include <gtest/gtest.h>

#include <vector>

#include "level/LevelCatalogue.h"

using namespace ah;
using namespace ah::LevelCatalogue;

namespace {

// Checks the level catalogue through plain calls on mode and level numbers, with no scene, engine
// or store. LevelsOf turns KindOf round, collecting the levels of one kind, so a full expected
// list also proves that no other scanned level has that kind. The remaining tests pin the
// objective texts, the car set, the driving spot index and the rate request levels.
std::vector<int> LevelsOf(int mode, LevelKind kind) {
    std::vector<int> out;
    // The range runs past both ends of the catalogue (20 levels in mode 0, 10 in mode 1), so a
    // stray level at an edge would appear in a list.
    for (int level = -1; level <= 25; ++level)
        if (KindOf(mode, level) == kind) out.push_back(level);
    return out;
}

TEST(LevelCatalogue, KindsOfBothModes) {
    // Mode 0 repeats loading, driving, unloading. The last round stops at driving level 20, which
    // is why unloading ends at 18.
    EXPECT_EQ(LevelsOf(0, LevelKind::Loading), (std::vector<int>{1, 4, 7, 10, 13, 16, 19}));
    EXPECT_EQ(LevelsOf(0, LevelKind::Driving), (std::vector<int>{2, 5, 8, 11, 14, 17, 20}));
    EXPECT_EQ(LevelsOf(0, LevelKind::Unloading), (std::vector<int>{3, 6, 9, 12, 15, 18}));
    EXPECT_TRUE(LevelsOf(0, LevelKind::Ship).empty());
    // The ship level 4 breaks the rhythm here: the rounds are 1 to 3, 5 to 7 and 8 to 10.
    EXPECT_EQ(LevelsOf(1, LevelKind::Loading), (std::vector<int>{1, 5, 8}));
    EXPECT_EQ(LevelsOf(1, LevelKind::Driving), (std::vector<int>{2, 6, 9}));
    EXPECT_EQ(LevelsOf(1, LevelKind::Unloading), (std::vector<int>{3, 7, 10}));
    EXPECT_EQ(LevelsOf(1, LevelKind::Ship), (std::vector<int>{4}));
    // Outside the catalogue: no kind, whatever the number.
    for (int level : {-3, 0, 21, 99}) EXPECT_EQ(KindOf(0, level), LevelKind::None) << level;
    for (int level : {-1, 0, 11, 99}) EXPECT_EQ(KindOf(1, level), LevelKind::None) << level;
    for (int mode : {-1, 2, 7}) EXPECT_EQ(KindOf(mode, 1), LevelKind::None) << mode;
}

TEST(LevelCatalogue, ObjectiveMessages) {
    struct Case {
        int mode, level, points;
        const char* message;
    };
    // Unloading rows pass counts that must be ignored: level 18 ends the sixth round, so it says 6
    // although 5 points are given.
    const Case cases[] = {
        {0, 1, 3, "Load 3 Car to Truck ...!"},  // the singular follows the level, not the count
        {0, 4, 2, "Load 2 Cars to Truck ...!"},
        {0, 19, 6, "Load 6 Cars to Truck ...!"},
        {0, 2, 1, "Drive Truck to Park Point...!"},
        {0, 20, 1, "Drive Truck to Park Point...!"},
        {0, 3, 1, "UnLoad 1 Car to Truck ...!"},
        {0, 6, 2, "UnLoad 2 Cars to Truck ...!"},
        {0, 18, 5, "UnLoad 6 Cars to Truck ...!"},  // the count comes from the level number
        {1, 1, 2, "Load 2 Car to Truck ...!"},
        {1, 5, 3, "Load 3 Cars to Truck ...!"},
        {1, 8, 4, "Load 4 Cars to Truck ...!"},
        {1, 6, 1, "Drive Truck to Park Point...!"},
        {1, 3, 0, "UnLoad 1 Car to Truck ...!"},
        {1, 7, 0, "UnLoad 2 Cars to Truck ...!"},
        {1, 10, 0, "UnLoad 3 Cars to Truck ...!"},
        {1, 4, 1, "Drive Ship to another city and Park to Point...!"},
        {0, 0, 1, ""},
        {1, 11, 1, ""},
        {2, 1, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ObjectiveMessage(c.mode, c.level, c.points), c.message) << c.mode << "/" << c.level;
}

TEST(LevelCatalogue, CarSetsMatchWithinACycle) {
    // Compares the loading and unloading level of rounds 1/3 up to 16/18, so the cars put on a
    // truck are the ones taken off. Level 19 has no unloading partner and is checked by itself
    // below.
    for (int cycle = 0; cycle < 6; ++cycle)
        EXPECT_EQ(UsesSecondCarSet(0, 3 * cycle + 1), UsesSecondCarSet(0, 3 * cycle + 3)) << cycle;
    EXPECT_TRUE(UsesSecondCarSet(0, 19));
    EXPECT_FALSE(UsesSecondCarSet(0, 7));
    EXPECT_FALSE(UsesSecondCarSet(0, 15));
    EXPECT_TRUE(UsesSecondCarSet(1, 5));
    EXPECT_TRUE(UsesSecondCarSet(1, 7));
    EXPECT_FALSE(UsesSecondCarSet(1, 8));
    EXPECT_FALSE(UsesSecondCarSet(1, 10));
}

TEST(LevelCatalogue, DrivingSpotIndex) {
    EXPECT_EQ(DrivingSpotIndex(0, 2), 0);
    // Counts driving levels from zero: 2, 5, 8, 11 makes level 11 index 3.
    EXPECT_EQ(DrivingSpotIndex(0, 11), 3);
    EXPECT_EQ(DrivingSpotIndex(0, 20), 6);
    EXPECT_EQ(DrivingSpotIndex(1, 2), 0);
    EXPECT_EQ(DrivingSpotIndex(1, 6), 1);
    EXPECT_EQ(DrivingSpotIndex(1, 9), 2);
    // Levels of another kind give -1, so callers must check before using the result as an array
    // index.
    EXPECT_EQ(DrivingSpotIndex(0, 3), -1);
    EXPECT_EQ(DrivingSpotIndex(1, 4), -1);
}

TEST(LevelCatalogue, RateRequestFollowsTheLevelNumberInEitherMode) {
    std::vector<int> offered;
    for (int level = 0; level <= 21; ++level)
        if (OffersRateRequest(level)) offered.push_back(level);
    // Not a plain odd-number rule: 2 is included, while 3 and 21 are not.
    EXPECT_EQ(offered, (std::vector<int>{2, 5, 7, 9, 11, 13, 15, 17, 19}));
}

}  // namespace
