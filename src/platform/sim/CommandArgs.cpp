/*
 * Typed reads of a JSON command, built in layers: Need finds the key, the other Need helpers check
 * type and range on top of it, and the Opt helpers call those once the key is known to be present.
 * An optional field that is present but malformed therefore still throws, and so does an explicit
 * null.
 */
#include "platform/sim/CommandArgs.h"

#include <cmath>

namespace ah::sim {

namespace {
std::string Quoted(const char* key) {
    return std::string("\"") + key + "\"";
}

// Accepts 3.0 as well as 3, but not 3.5. The finite test is needed because infinity equals its own
// floor.
bool IsWhole(const Json& v) {
    if (v.is_number_integer()) return true;
    if (!v.is_number_float()) return false;
    double d = v.get<double>();
    return std::isfinite(d) && d == std::floor(d);
}
}  // namespace

// The returned reference points into `c`, so `c` has to outlive it.
const Json& Need(const Json& c, const char* key) {
    auto it = c.find(key);
    if (it == c.end()) throw CommandError("missing " + Quoted(key));
    return *it;
}

std::string NeedString(const Json& c, const char* key) {
    const Json& v = Need(c, key);
    if (!v.is_string()) throw CommandError(Quoted(key) + " must be a string");
    return v.get<std::string>();
}

long NeedInt(const Json& c, const char* key, long lo, long hi) {
    const Json& v = Need(c, key);
    if (!IsWhole(v)) throw CommandError(Quoted(key) + " must be a whole number");
    // Compared before the cast: with a range of 1 to 10, 1e30 is refused here and never converted
    // to long.
    double d = v.get<double>();
    if (d < static_cast<double>(lo) || d > static_cast<double>(hi))
        throw CommandError(Quoted(key) + " must be between " + std::to_string(lo) + " and " +
                           std::to_string(hi));
    // An integer is read directly, since a large one could lose digits on the way through double.
    return v.is_number_integer() ? v.get<long>() : static_cast<long>(d);
}

double NeedNumber(const Json& c, const char* key) {
    const Json& v = Need(c, key);
    if (!v.is_number() || !std::isfinite(v.get<double>()))
        throw CommandError(Quoted(key) + " must be a number");
    return v.get<double>();
}

bool NeedBool(const Json& c, const char* key) {
    const Json& v = Need(c, key);
    if (!v.is_boolean()) throw CommandError(Quoted(key) + " must be true or false");
    return v.get<bool>();
}

std::optional<std::string> OptString(const Json& c, const char* key) {
    if (!c.contains(key)) return std::nullopt;
    return NeedString(c, key);
}
std::optional<long> OptInt(const Json& c, const char* key, long lo, long hi) {
    if (!c.contains(key)) return std::nullopt;
    return NeedInt(c, key, lo, hi);
}
std::optional<double> OptNumber(const Json& c, const char* key) {
    if (!c.contains(key)) return std::nullopt;
    return NeedNumber(c, key);
}
std::optional<bool> OptBool(const Json& c, const char* key) {
    if (!c.contains(key)) return std::nullopt;
    return NeedBool(c, key);
}

float CheckFrameTime(double dt, const char* what) {
    // Below a microsecond a "run" would take billions of frames to get anywhere.
    if (!std::isfinite(dt) || dt < 1e-6)
        throw CommandError(std::string(what) + " must be at least 0.000001 s");
    return static_cast<float>(dt);
}

}  // namespace ah::sim
