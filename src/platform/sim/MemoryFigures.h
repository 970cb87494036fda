// Where the process's memory is, for the window's memory benchmark ("mark" replies): the resident
// set, the allocator's own figures per arena, and the resident set split by kind of mapping.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace ah {

/// Resident memory of this process in kB (0 where it cannot be read).
long ResidentKb();
/// The allocator's figures in kB, where the C library tells them (glibc): "heap_used_kb" (in use,
/// large blocks included), "heap_free_kb" (free but still held), "heap_mmap_kb" (large blocks),
/// and "arenas": per arena [held, free, free in chunks under a page] in kB, the main one first.
void AddHeapFigures(nlohmann::json& out);
/// Gives every arena's free pages back, then the resident kB: how much of the resident set was
/// free heap (a diagnosis: a "mark" with "trim" true adds it; it changes the run after it).
long ResidentAfterTrimKb();
/// "rss_by_kind": the resident kB of the main heap ("heap"), of anonymous mappings ("anon": the
/// other arenas, large blocks, thread stacks, the GL driver's own), of shared memory ("shared":
/// the window system's images), of files ("files": code and mapped data), and the few biggest
/// mappings by name or address.
void AddMappingFigures(nlohmann::json& out);

/// The per-arena lines of malloc_info's XML: [held, free, small free] kB for each <heap>. Kept apart so
/// that it can be checked on a known text.
nlohmann::json ArenasFromMallocInfo(const std::string& xml);

}  // namespace ah
