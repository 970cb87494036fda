/*
 * Builds per-mode setting keys and applies the progress and cash rules on top of the engine's
 * store. Nothing is cached here, so each call sees the latest stored values.
 */
#include "core/Settings.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/engine/Engine.h"
#include "platform/engine/Store.h"

namespace ah::Settings {

IntSetting LevelNoKey(int mode) {
    return {"LevelNo" + std::to_string(mode), 1};
}

IntSetting CurrentLevelNoKey() {
    return LevelNoKey(Get(ModeNo));
}

IntSetting LevelCompletedKey(int mode) {
    if (mode == kModeTruck) return LevelCompleted;
    return {"LevelCompleted" + std::to_string(mode), 1};
}

IntSetting BigTruckUnlockedKey(int index) {
    return {"BigTruckUnlocked" + std::to_string(index), 0};
}

int LevelCount(int mode) {
    if (mode == kModeTruck) return 20;
    if (mode == kModeHarbour) return 10;
    return 0;
}

int Get(const IntSetting& setting) {
    return Engine::Current().GetStore().GetInt(setting.key, setting.fallback);
}

void Set(const IntSetting& setting, int value) {
    Engine::Current().GetStore().SetInt(setting.key, value);
}

int AddCash(int delta) {
    // Adding in 64 bits keeps a balance near INT_MAX from overflowing before the clamp.
    const std::int64_t sum = std::int64_t{Get(TotalCash)} + delta;
    const int balance = static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX));
    Set(TotalCash, balance);
    return balance;
}

bool UnlockAfterCompletion() {
    const int mode = Get(ModeNo);
    if (LevelCount(mode) == 0) return false;
    const IntSetting unlock = LevelCompletedKey(mode);
    const int unlocked = Get(unlock);
    // Replaying an older level unlocks nothing: with 5 unlocked, finishing level 3 returns false,
    // while finishing level 5 stores 6.
    if (Get(LevelNoKey(mode)) != unlocked || unlocked == INT_MAX) return false;
    Set(unlock, unlocked + 1);
    return true;
}

int CapStoredLevel(int mode) {
    const IntSetting level = LevelNoKey(mode);
    const int stored = Get(level);
    const int last = LevelCount(mode);
    // Finishing level 20 raises the unlock value to 21; a stored level of 21 is written back here
    // as 20.
    if (last == 0 || stored < last) return stored;
    Set(level, last);
    return last;
}

}  // namespace ah::Settings
