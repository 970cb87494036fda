// Start-ups and refreshes of the menu run several independent steps; a scene fault (a missing
// panel, an empty array, a stored index out of range) stops only the step that hit it.
#pragma once

#include <utility>

#include "platform/engine/Core.h"

namespace ah {

/// Run one step of `owner`'s work; a MissingReference is logged as "TYPE.STEP" and contained.
template <class F>
void RunStep(const Component& owner, const char* step, F&& fn) {
    Scene::Guard(owner, step, std::forward<F>(fn));
}

}  // namespace ah
