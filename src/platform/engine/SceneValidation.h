// Checks a built scene for references that do not resolve. Scenes may leave optional references
// empty on purpose, so this only reports; it never changes the scene.
#pragma once

#include <string>
#include <vector>

namespace ah {

class Scene;

/// One line per empty or dead reference, in hierarchy order, such as
/// "/Canvas/PauseBtn: Button.onClick[0] target is missing" or "/GameManager: GameManager.Cars[2] is empty".
/// Covers Ref fields, Ref entries of Array fields and the targets of bound calls, on every object
/// (inactive ones too).
std::vector<std::string> Validate(const Scene& scene);

}  // namespace ah
