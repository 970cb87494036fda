// The settings store autohaul-sim runs with: in memory for --memory-store, else the SQLite file
// in --data-dir or the user's data directory.
#pragma once

#include <memory>

#include "platform/engine/Store.h"
#include "platform/sim/SimOptions.h"

namespace ah::sim {

std::unique_ptr<Store> OpenSimStore(const SimOptions& options);

}  // namespace ah::sim
