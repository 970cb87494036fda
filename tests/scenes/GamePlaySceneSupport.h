// Shared by the GamePlay scene tests: whether the shipped scene can load in this build yet.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/engine/SceneLoader.h"

namespace ah::test {

/// The component types the shipped scene names that this build does not register (empty once
/// every one is in; other load errors are the tests' to report). The scene's tests wait for
/// them rather than fail: the scene is written against the level components while those are
/// still landing, and the calls bound to a missing type fail with it.
inline std::string TypesStillMissing(const std::vector<std::string>& loadErrors) {
    std::set<std::string> missing;
    for (const std::string& e : loadErrors) {
        size_t at = e.rfind(": unknown component type");
        if (at == std::string::npos) continue;
        size_t start = e.rfind(": ", at - 1);
        missing.insert(e.substr(start + 2, at - start - 2));
    }
    std::string list;
    for (const std::string& t : missing) list += (list.empty() ? "" : ", ") + t;
    return list;
}

}  // namespace ah::test
