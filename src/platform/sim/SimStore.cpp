#include "platform/sim/SimStore.h"

#include "platform/engine/Log.h"
#include "platform/engine/MemoryStore.h"

namespace ah::sim {

std::unique_ptr<Store> OpenSimStore(const SimOptions& options) {
    if (!options.memoryStore)  // until the SQLite backend is in the build
        Log::Warning("The SQLite settings store is not built yet: settings live for this run only");
    return std::make_unique<MemoryStore>();
}

}  // namespace ah::sim
