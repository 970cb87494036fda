// Persistent settings: 32-bit integers under string keys. Backends: SqliteStore (the game) and
// MemoryStore (tests). Keys and their defaults are defined once in core/Settings.h.
#pragma once

#include <map>
#include <string>

namespace ah {

class Store {
  public:
    virtual ~Store() = default;
    /// The stored value, or `fallback` when the key was never written.
    virtual int GetInt(const std::string& key, int fallback) = 0;
    /// Replace the value; written through at once (a failed write is logged, the value stays readable).
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    /// Every written key (harness "prefs").
    virtual std::map<std::string, int> All() = 0;
};

}  // namespace ah
