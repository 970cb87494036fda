/*
 * Chooses the settings store from the options: memoryStore is tested first, then a named dataDir.
 * The caller owns the result.
 */
#include "platform/sim/SimStore.h"

#include "platform/engine/MemoryStore.h"
#include "platform/engine/SqliteStore.h"

namespace ah::sim {

std::unique_ptr<Store> OpenSimStore(const SimOptions& options) {
    if (options.memoryStore) return std::make_unique<MemoryStore>();
    if (!options.dataDir.empty()) return std::make_unique<SqliteStore>(options.dataDir);
    return std::make_unique<SqliteStore>();
}

}  // namespace ah::sim
