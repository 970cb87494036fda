/*
 * Collapses a recurring error line into one log entry plus periodic counts. Repeating logs a new
 * line at once and afterwards only counts it; EndFrame reports the counts and drops lines that
 * have gone quiet, while Flush does so for everything at once. The exact text is the key, so lines
 * differing in one character are separate faults.
 */
#include "platform/engine/FaultLog.h"

#include <cstdio>
#include <unordered_map>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace ah::FaultLog {

namespace {

struct Entry {
    double lastSeen = 0;    // unscaled time
    double countSince = 0;  // start of the current count
    long repeats = 0;       // since countSince, not yet reported
};

std::unordered_map<std::string, Entry>& Faults() {
    static std::unordered_map<std::string, Entry> faults;
    return faults;
}

std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", s);
    return buf;
}

void Report(const std::string& line, const Entry& e, double now, bool stopped) {
    // A fault seen just once was already logged in full, so it ends without a second line.
    if (e.repeats == 0) return;
    Log::Error(line + " (repeated " + std::to_string(e.repeats) + " more times in " +
               Seconds(now - e.countSince) + " s" + (stopped ? ", then stopped)" : ")"));
}

}  // namespace

void Repeating(const std::string& line) {
    const double now = Time::unscaledTime();
    auto [it, first] = Faults().try_emplace(line);
    Entry& e = it->second;
    e.lastSeen = now;
    if (first) {
        e.countSince = now;
        Log::Error(line);
    } else {
        ++e.repeats;
    }
}

void EndFrame() {
    auto& faults = Faults();
    if (faults.empty()) return;
    const double now = Time::unscaledTime();
    for (auto it = faults.begin(); it != faults.end();) {
        Entry& e = it->second;
        // Checked before the periodic report: a fault last seen at 2.0 s is closed at 3.1 s, its
        // span measured to 2.0.
        if (now - e.lastSeen > kQuietSeconds) {
            Report(it->first, e, e.lastSeen, true);
            it = faults.erase(it);
            continue;
        }
        if (now - e.countSince >= kReportSeconds) {
            Report(it->first, e, now, false);
            e.repeats = 0;
            e.countSince = now;
        }
        ++it;
    }
}

void Flush() {
    for (auto& [line, e] : Faults()) Report(line, e, e.lastSeen, true);
    Faults().clear();
}

}  // namespace ah::FaultLog
