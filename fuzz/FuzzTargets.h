// What the fuzzers feed hostile bytes into: the scene loader, the settings-store opener and the
// harness's line parser. Shared by the libFuzzer programs (clang) and by the regression test that
// replays every input a fuzzer ever crashed on (any compiler).
#pragma once

#include <cstddef>
#include <cstdint>

namespace ah::fuzz {

/// The bytes as a scene file, loaded against the real assets folder (its prefabs).
void SceneLoader(const uint8_t* data, size_t size);
/// Between a store file's bytes and those of its -wal, in a store_open input.
inline constexpr const char* kWalSeparator = "\n--settings.db-wal--\n";
/// The bytes as settings.db (and, after kWalSeparator, a -wal beside it), opened, read and
/// written once.
void StoreOpen(const uint8_t* data, size_t size);
/// The bytes as one harness command line, against a running engine.
void HarnessLine(const uint8_t* data, size_t size);

/// Ends the engine the targets share (a test that replays inputs leaves no engine behind).
void ReleaseWorld();

}  // namespace ah::fuzz
