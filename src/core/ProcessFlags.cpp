/*
 * Defines both flags, constant-initialised to false before dynamic initialisers run.
 */
#include "core/ProcessFlags.h"

namespace ah {

bool ProcessFlags::returnMM = false;
bool ProcessFlags::appOpenAdOneTime = false;

}  // namespace ah
