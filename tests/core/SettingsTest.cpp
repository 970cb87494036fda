// The stored-settings keys, their defaults and the read-modify-write helpers, on an in-memory store.
#include <gtest/gtest.h>

#include <climits>

#include "core/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MemoryStore.h"

using namespace ah;

namespace {

// Checks the stored keys with their defaults, and the helpers that read a value, change it and
// write it back. Settings has no store argument: its static calls reach whichever store the
// current engine was given, so SetStore decides where each read and write goes. The fixture
// connects one in-memory store, and tests that need an untouched one swap in a local store. Such a
// test must connect the fixture's store again before it ends, since the local one is destroyed
// first.
class SettingsTest : public ::testing::Test {
  protected:
    SettingsTest() { engine.SetStore(&store); }
    MemoryStore store;  // outlives the engine that points at it
    Engine engine;
};

TEST_F(SettingsTest, AFreshStoreReadsEveryDefault) {
    const struct {
        IntSetting setting;
        const char* key;
        int expected;
    } rows[] = {
        {Settings::ModeNo, "ModeNo", 0},
        {Settings::LevelNo0, "LevelNo0", 1},
        {Settings::LevelNo1, "LevelNo1", 1},
        {Settings::LevelCompleted, "LevelCompleted", 1},
        {Settings::LevelCompleted1, "LevelCompleted1", 1},
        {Settings::TotalCash, "TotalCash", 200},
        {Settings::Equiped, "Equiped", 0},
        {Settings::BigTruckUnlockedKey(0), "BigTruckUnlocked0", 0},
        {Settings::BigTruckUnlockedKey(4), "BigTruckUnlocked4", 0},
        {Settings::Sound, "Sound", 1},
        {Settings::Music, "Music", 1},
        {Settings::Rated, "Rated", 0},
        {Settings::WatchBtn, "WatchBtn", 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.setting.key, row.key);
        EXPECT_EQ(Settings::Get(row.setting), row.expected) << row.key;
    }
    // A default is handed back without being saved, so a key that was never set stays absent.
    EXPECT_TRUE(store.All().empty()) << "reading writes nothing";
}

// Level and truck keys can be built from a number or taken as constants, and both ways must reach
// the same stored value. A difference in spelling or fallback would split one setting into two.
TEST_F(SettingsTest, ComposedKeysNameTheSameKeysAsTheLiteralOnes) {
    const struct {
        IntSetting composed;
        const char* key;
        int fallback;
    } rows[] = {
        {Settings::LevelNoKey(0), "LevelNo0", 1},
        {Settings::LevelNoKey(1), "LevelNo1", 1},
        {Settings::LevelCompletedKey(0), "LevelCompleted", 1},  // no digit for mode 0
        {Settings::LevelCompletedKey(1), "LevelCompleted1", 1},
        {Settings::BigTruckUnlockedKey(0), "BigTruckUnlocked0", 0},
        {Settings::BigTruckUnlockedKey(12), "BigTruckUnlocked12", 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.composed.key, row.key);
        EXPECT_EQ(row.composed.fallback, row.fallback) << row.key;
    }
    // Writes through the constant and reads through the composed key, which shows that they share
    // one entry.
    Settings::Set(Settings::LevelNo1, 6);
    EXPECT_EQ(Settings::Get(Settings::LevelNoKey(1)), 6);
    EXPECT_EQ(Settings::CurrentLevelNoKey().key, "LevelNo0");  // fresh store: mode 0
    // CurrentLevelNoKey follows the stored mode: after the switch to mode 1 it names LevelNo1,
    // which holds the 6 written above.
    Settings::Set(Settings::ModeNo, 1);
    EXPECT_EQ(Settings::Get(Settings::CurrentLevelNoKey()), 6);
}

// The first change on an empty store counts from the default 200, not from 0: 200 + 500 = 700,
// then 700 - 150 = 550.
TEST_F(SettingsTest, CashChangesStartFromTheDefaultBalance) {
    EXPECT_EQ(Settings::AddCash(500), 700);
    // Reads the store directly with -1 as the fallback, so a sum that was returned but not saved
    // would show up.
    EXPECT_EQ(store.GetInt("TotalCash", -1), 700);
    EXPECT_EQ(Settings::AddCash(-150), 550);
    EXPECT_EQ(Settings::Get(Settings::TotalCash), 550);
}

TEST_F(SettingsTest, APurchaseOnAFreshInstallationLeaves200MinusThePrice) {
    EXPECT_EQ(Settings::AddCash(-200), 0);
    EXPECT_EQ(Settings::Get(Settings::TotalCash), 0);
}

// The sum stops at the limits of int. INT_MAX - 100 + 500 would pass the top by 400 and becomes
// INT_MAX; the negative case mirrors it.
TEST_F(SettingsTest, CashNeverWrapsAround) {
    Settings::Set(Settings::TotalCash, INT_MAX - 100);
    EXPECT_EQ(Settings::AddCash(500), INT_MAX);
    Settings::Set(Settings::TotalCash, INT_MIN + 100);
    EXPECT_EQ(Settings::AddCash(-500), INT_MIN);
}

// The next level opens when the level played equals the highest one unlocked: 3 of 3 gives 4,
// while 2 of 4 stays at 4. The result is not capped here, so 20 becomes 21 in mode 0.
TEST_F(SettingsTest, CompletingTheHighestUnlockedLevelUnlocksTheNext) {
    const struct {
        int mode, level, unlocked;
        bool raised;
        int after;
    } rows[] = {
        {0, 1, 1, true, 2},                          // fresh installation, level 1
        {0, 3, 3, true, 4},    {0, 2, 4, false, 4},  // replaying an earlier level changes nothing
        {0, 20, 20, true, 21},                       // the last level leaves one above the count
        {1, 10, 10, true, 11}, {1, 4, 7, false, 7},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "mode " << row.mode << " level " << row.level);
        // A new store for each row keeps the keys of earlier rows out of the check on the other
        // mode. It dies at the end of the pass, and the engine must not use it until the next
        // SetStore.
        MemoryStore fresh;
        engine.SetStore(&fresh);
        Settings::Set(Settings::ModeNo, row.mode);
        Settings::Set(Settings::LevelNoKey(row.mode), row.level);
        Settings::Set(Settings::LevelCompletedKey(row.mode), row.unlocked);
        EXPECT_EQ(Settings::UnlockAfterCompletion(), row.raised);
        EXPECT_EQ(Settings::Get(Settings::LevelCompletedKey(row.mode)), row.after);
        // With modes 0 and 1, 1 - mode gives the other one. HasKey tests for the entry itself,
        // since a plain read would return the default.
        EXPECT_FALSE(fresh.HasKey(Settings::LevelCompletedKey(1 - row.mode).key))
            << "the other mode is untouched";
    }
    engine.SetStore(&store);
}

TEST_F(SettingsTest, UnlockOnAFreshStoreAndInAnUnknownMode) {
    EXPECT_TRUE(Settings::UnlockAfterCompletion());  // mode 0, level 1, unlocked 1
    EXPECT_EQ(Settings::Get(Settings::LevelCompleted), 2);

    Settings::Set(Settings::ModeNo, 2);
    // The copy is taken after ModeNo is written, so any difference would come from the unlock
    // call.
    const auto before = store.All();
    EXPECT_FALSE(Settings::UnlockAfterCompletion());
    EXPECT_EQ(store.All(), before);
}

// Mode 0 ends at level 20 and mode 1 at level 10. This catches the value left after completing the
// last level: a stored 21 is played as 20, and 20 is written back.
TEST_F(SettingsTest, LevelStartCapsTheStoredLevel) {
    const struct {
        int mode, stored, played;
    } rows[] = {
        {0, 21, 20}, {0, 20, 20}, {0, 7, 7}, {1, 11, 10}, {1, 10, 10}, {1, 3, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "mode " << row.mode << " stored " << row.stored);
        Settings::Set(Settings::LevelNoKey(row.mode), row.stored);
        EXPECT_EQ(Settings::CapStoredLevel(row.mode), row.played);
        EXPECT_EQ(Settings::Get(Settings::LevelNoKey(row.mode)), row.played);
    }
    MemoryStore fresh;
    engine.SetStore(&fresh);
    EXPECT_EQ(Settings::CapStoredLevel(0), 1);
    EXPECT_TRUE(fresh.All().empty()) << "a fresh store plays level 1 and writes nothing";
    engine.SetStore(&store);
}

}  // namespace
