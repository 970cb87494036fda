// The stored mode and level as the level objects read them (keys and defaults in core/Settings.h).
#pragma once

#include "core/Settings.h"

namespace ah {

/// The stored "ModeNo".
inline int StoredMode() {
    return Settings::Get(Settings::ModeNo);
}
/// The level being played: "LevelNo" followed by the stored mode.
inline int StoredLevel() {
    return Settings::Get(Settings::LevelNoKey(StoredMode()));
}

}  // namespace ah
