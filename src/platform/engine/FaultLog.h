// Faults of callbacks that run every frame or every physics step (Update, OnTriggerStay, a
// repeating delayed call): a broken one would log the same line sixty times a second. The first
// occurrence is logged; repeats are counted and reported as one line every few seconds, and once
// more when they stop.
#pragma once

#include <string>

namespace ah::FaultLog {

inline constexpr double kReportSeconds = 5.0;  // how often a fault that goes on is counted
inline constexpr double kQuietSeconds = 1.0;   // unseen this long (real time): it has stopped

/// Log `line` as an error the first time; while it keeps recurring, count it instead.
void Repeating(const std::string& line);
/// Called once at the end of every frame: reports the counts that are due.
void EndFrame();
/// Reports what is pending and forgets every fault (scene changes, tests).
void Flush();

}  // namespace ah::FaultLog
