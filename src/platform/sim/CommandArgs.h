// Reading a harness command's fields: each helper names the missing or malformed field in the
// CommandError it throws, and the harness turns that into the {"ok":false,"error":...} reply.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/engine/Reflection.h"

namespace ah::sim {

/// A command that cannot be carried out; its text becomes the reply's "error".
class CommandError : public std::runtime_error {
  public:
    explicit CommandError(const std::string& what) : std::runtime_error(what) {}
};

/// The field `key` (throws when absent).
const Json& Need(const Json& c, const char* key);
std::string NeedString(const Json& c, const char* key);
/// A whole number in [lo, hi].
long NeedInt(const Json& c, const char* key, long lo, long hi);
double NeedNumber(const Json& c, const char* key);
bool NeedBool(const Json& c, const char* key);

std::optional<std::string> OptString(const Json& c, const char* key);
std::optional<long> OptInt(const Json& c, const char* key, long lo, long hi);
std::optional<double> OptNumber(const Json& c, const char* key);
std::optional<bool> OptBool(const Json& c, const char* key);

/// A frame time: finite and > 0.
float CheckFrameTime(double dt, const char* what);

}  // namespace ah::sim
