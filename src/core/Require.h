// Looked-up components as the level objects use them: a lookup that finds nothing throws
// MissingReference (the frame loop logs it and stops only that step) instead of handing on null.
#pragma once

#include <string>

#include "platform/engine/Ref.h"

namespace ah {

/// `*found`, or MissingReference naming what was looked for.
template <class T>
T& Require(T* found, const char* what) {
    if (!found) throw MissingReference(std::string(what) + " is missing");
    return *found;
}

}  // namespace ah
