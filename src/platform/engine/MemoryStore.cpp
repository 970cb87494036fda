/*
 * Keeps integer settings in a map inside the object; reading a missing key returns the fallback
 * and adds nothing.
 */
#include "platform/engine/MemoryStore.h"

namespace ah {

int MemoryStore::GetInt(const std::string& key, int fallback) {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void MemoryStore::SetInt(const std::string& key, int value) {
    values_[key] = value;
}

bool MemoryStore::HasKey(const std::string& key) {
    return values_.count(key) != 0;
}

}  // namespace ah
