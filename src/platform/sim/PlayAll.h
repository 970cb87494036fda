// The play-through: the autopilot plays every level of both modes in order, as a player going
// from each completion panel's "next" to the following level, and reports each level's result.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace ah {
class Harness;
}

namespace ah::sim {

struct LevelResult {
    int mode = 0, level = 0;
    bool won = false;
    double seconds = 0;    // game time from the level's load to its end
    double countdown = 0;  // seconds left on the level timer at the end
    int cash = 0;          // stored "TotalCash" after the level
    int bags = 0;          // cash bags collected on the way
};

struct PlayAllReport {
    std::vector<LevelResult> levels;
    int Won() const;
    bool AllWon() const { return !levels.empty() && Won() == static_cast<int>(levels.size()); }
};

/// One report line of a level: mode, level, result, game seconds, countdown left, cash.
std::string FormatLevel(const LevelResult& r);
/// The closing line: how many were won, total game time, final cash.
std::string FormatSummary(const PlayAllReport& report);

/// Play mode 0 from level 1 to its last, then mode 1 likewise, on the harness's store (fresh for
/// a true play-through). Each level's line goes to `out` (when given) as soon as it ends; a lost
/// level is reported and the next one started from the level selection's stored settings.
/// `only` limits it to the first `only` levels of each mode (0: all).
PlayAllReport PlayAll(Harness& harness, std::ostream* out, int only = 0);

}  // namespace ah::sim
