/*
 * Stores each distinct label once, under a lock; rehashing moves no strings, so returned pointers
 * stay valid.
 */
#include "platform/engine/Ref.h"

#include <mutex>
#include <unordered_set>

namespace ah {

const char* InternLabel(const std::string& label) {
    static std::unordered_set<std::string> pool;
    static std::mutex m;
    std::lock_guard lock(m);
    return pool.insert(label).first->c_str();
}

}  // namespace ah
