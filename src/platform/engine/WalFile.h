// A settings file's write-ahead log read without SQLite: checked for a break that would drop
// commits, and applied to the file in memory for a read-only look where SQLite cannot use the WAL
// itself (a directory it may not write its index into).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ah::wal {

/// Neither file is read past this size.
constexpr uintmax_t kMaxBytes = uintmax_t(64) << 20;

/// SQLite replays a WAL up to its first frame that fails the checksum and drops the rest without a
/// word. A break followed by committed frames of the same generation means commits were lost (a
/// break at the very end is only a write that a kill cut short, never acknowledged). Returns the
/// 1-based frame of the break, or 0 when the WAL is sound or absent.
long FirstBreak(const std::string& walPath);

/// The bytes of the database at `dbPath` with every commit of `dbPath`-wal applied, as SQLite
/// would read them, marked as a file without a WAL so they can be read from memory. Empty when
/// there is nothing to read; nullopt when a file is unreadable or too large, or the WAL's page
/// size is not the file's.
std::optional<std::string> FileWithCommits(const std::string& dbPath);

}  // namespace ah::wal
