/*
 * Checks asset names and joins them to the assets folder. File returns an empty string for a name
 * that IsSafe turns down, so callers must test for that.
 */
#include "platform/engine/AssetPath.h"

#include <cctype>

#include "platform/engine/Engine.h"

namespace ah::AssetPath {

bool IsSafe(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    size_t start = 0;
    while (true) {
        size_t slash = name.find('/', start);
        std::string_view part =
            name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        // Segments are judged one by one: "a/../b" fails at "..", "a//b" at the empty part, while
        // "a..b" passes.
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ' ||
                  c == '.'))
                return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

std::string Dir() {
    return Engine::Exists() ? Engine::Current().AssetsDir() : std::string("assets");
}

std::string File(std::string_view relPath) {
    if (!IsSafe(relPath)) return {};
    return Dir() + "/" + std::string(relPath);
}

}  // namespace ah::AssetPath
