// Heap allocations counted by a replaced global operator new, to check that a steady-state frame
// allocates nothing. Only the benchmarks that include this header are linked with it.
#pragma once

namespace ah::bench {

/// Allocations made by the whole process so far.
long Allocations();

}  // namespace ah::bench
