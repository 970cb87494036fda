// Asset names from scene data (scenes, prefabs, meshes, sprites, audio clips) become file paths:
// the one check that keeps them inside the assets folder.
#pragma once

#include <string>
#include <string_view>

namespace ah::AssetPath {

/// True for a relative path of plain segments (letters, digits, '_', '-', ' ', '.'), none of them
/// empty, "." or ".."; so no absolute path, no backslash, no way out of the folder.
bool IsSafe(std::string_view relPath);

/// The assets folder of the running engine ("assets" when there is none).
std::string Dir();

/// Dir() + "/" + relPath, or empty when relPath is not safe.
std::string File(std::string_view relPath);

}  // namespace ah::AssetPath
