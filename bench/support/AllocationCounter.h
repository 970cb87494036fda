// Heap allocations counted by a replaced global operator new, to check that a steady-state frame
// allocates nothing. Only the benchmarks that include this header are linked with it.
#pragma once

namespace ah::bench {

/// Allocations made by the whole process so far.
long Allocations();

/// While on, each allocation's call stack is recorded (into a fixed table: recording allocates
/// nothing), to find what a frame that should allocate nothing still allocates.
void TraceSites(bool on);
/// Prints the recorded stacks to stderr, most frequent first, as allocations per `frames`, and
/// forgets them.
void PrintSites(long frames);

}  // namespace ah::bench
