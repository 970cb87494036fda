// The text of assets/config/levels.json as built into the game (the scene generators read the
// same file, so a level's kind, cars, countdown and spot are written once).
#pragma once

namespace ah {
extern const char* const kLevelTableText;
}  // namespace ah
