// Every stored-settings key of the game with its default, defined once. Game code reads and writes
// settings only through Settings::Get / Settings::Set with these constants, so no read site can pass
// a default of its own. Values are 32-bit integers; keys are case-sensitive and never deleted.
#pragma once

#include <string>

namespace ah {

/// A stored setting: its exact key and the value every read returns while it was never written.
struct IntSetting {
    std::string key;
    int fallback = 0;
};

namespace Settings {

// Note the asymmetric unlock keys: "LevelCompleted" for mode 0, "LevelCompleted1" for mode 1.
inline const IntSetting ModeNo{"ModeNo", 0};                    // selected mode: 0 truck, 1 harbour
inline const IntSetting LevelNo0{"LevelNo0", 1};                // next level of mode 0 (1-based)
inline const IntSetting LevelNo1{"LevelNo1", 1};                // next level of mode 1 (1-based)
inline const IntSetting LevelCompleted{"LevelCompleted", 1};    // highest unlocked level of mode 0 (1..21)
inline const IntSetting LevelCompleted1{"LevelCompleted1", 1};  // highest unlocked level of mode 1 (1..11)
inline const IntSetting TotalCash{"TotalCash", 200};            // cash balance
inline const IntSetting Equiped{"Equiped", 0};                  // index of the equipped truck
inline const IntSetting Sound{"Sound", 1};                      // 1 = sound effects on
inline const IntSetting Music{"Music", 1};                      // 1 = music on
inline const IntSetting Rated{"Rated", 0};                      // 1 once the rate request was accepted
inline const IntSetting WatchBtn{"WatchBtn", 0};                // 1 once the mode-screen reward was watched

inline constexpr int kModeTruck = 0;    // 20 levels
inline constexpr int kModeHarbour = 1;  // 10 levels

/// "LevelNo" + mode: the next level of that mode (same keys as LevelNo0 / LevelNo1).
IntSetting LevelNoKey(int mode);
/// "LevelNo" + the stored "ModeNo": the level key of the mode being played.
IntSetting CurrentLevelNoKey();
/// The unlock key of a mode: "LevelCompleted" for mode 0, "LevelCompleted" + mode otherwise.
IntSetting LevelCompletedKey(int mode);
/// "BigTruckUnlocked" + truck index (0-based): 1 when that truck is owned.
IntSetting BigTruckUnlockedKey(int index);

/// Number of levels of a mode (20 or 10); 0 for a mode the game does not have.
int LevelCount(int mode);

/// Read through the engine's store; the setting's own default when the key was never written.
int Get(const IntSetting& setting);
/// Write through the engine's store at once.
void Set(const IntSetting& setting, int value);

/// Read-modify-write of "TotalCash" (default 200) by `delta`; returns the new balance. The sum is
/// held within the int range (a balance never wraps around).
int AddCash(int delta);

/// The unlock step of a completed level: with m the stored mode (0 or 1; any other mode changes
/// nothing), when "LevelNo"+m equals the mode's unlock value, that value is raised by 1.
/// Returns true when it was raised.
bool UnlockAfterCompletion();

/// The level cap of a level start: a stored level of `mode` at or above the mode's last level is
/// written back as the last level. Returns the level to play (the stored one for other modes).
int CapStoredLevel(int mode);

}  // namespace Settings
}  // namespace ah
