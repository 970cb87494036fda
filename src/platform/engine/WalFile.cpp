#include "platform/engine/WalFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace ah::wal {
namespace {

uint32_t Word(const unsigned char* p, bool bigEndian) {
    return bigEndian ? (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3])
                     : (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
}
uint32_t BigEndian(const unsigned char* p) {
    return Word(p, true);
}

// The WAL checksum: running sums over pairs of 32-bit words.
void Checksum(const unsigned char* p, size_t n, bool bigEndian, uint32_t& s0, uint32_t& s1) {
    for (size_t i = 0; i + 8 <= n; i += 8) {
        s0 += Word(p + i, bigEndian) + s1;
        s1 += Word(p + i + 4, bigEndian) + s0;
    }
}

// The whole file; nullopt when it cannot be read or is too large, empty when it does not exist.
std::optional<std::string> ReadAll(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return std::string();
    const auto size = fs::file_size(path, ec);
    if (ec || size > kMaxBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
    return bytes;
}

// A WAL's frames as SQLite walks them: those of the header's generation whose checksums chain.
struct Frames {
    const unsigned char* b = nullptr;
    size_t size = 0;
    uint32_t pageSize = 0;
    bool big = false;
    size_t count = 0;          // whole frames in the file
    bool wal = false;          // a WAL's magic number and a page size
    bool headerSound = false;  // ... and the header's checksum

    explicit Frames(const std::string& bytes)
        : b(reinterpret_cast<const unsigned char*>(bytes.data())), size(bytes.size()) {
        if (size < 32) return;
        const uint32_t magic = BigEndian(b);
        const uint32_t page = BigEndian(b + 8);
        const bool validPage = page >= 512 && page <= 65536 && (page & (page - 1)) == 0;
        if ((magic & 0xfffffffe) != 0x377f0682 || !validPage) return;
        wal = true;
        pageSize = page;
        big = magic & 1;
        count = (size - 32) / FrameSize();
        uint32_t s0 = 0, s1 = 0;
        Checksum(b, 24, big, s0, s1);
        headerSound = s0 == BigEndian(b + 24) && s1 == BigEndian(b + 28);
    }
    size_t FrameSize() const { return 24 + size_t(pageSize); }
    const unsigned char* At(size_t i) const { return b + 32 + i * FrameSize(); }
    bool SameGeneration(size_t i) const { return std::equal(At(i) + 8, At(i) + 16, b + 16); }
    uint32_t Page(size_t i) const { return BigEndian(At(i)); }
    uint32_t CommitSize(size_t i) const { return BigEndian(At(i) + 4); }  // pages after a commit, else 0

    // The number of frames SQLite accepts: it stops at another generation or a failed checksum.
    size_t Valid() const {
        if (!headerSound) return 0;
        uint32_t s0 = BigEndian(b + 24), s1 = BigEndian(b + 28);
        for (size_t i = 0; i < count; ++i) {
            if (!SameGeneration(i)) return i;
            Checksum(At(i), 8, big, s0, s1);
            Checksum(At(i) + 24, pageSize, big, s0, s1);
            if (s0 != BigEndian(At(i) + 16) || s1 != BigEndian(At(i) + 20)) return i;
        }
        return count;
    }
};

}  // namespace

long FirstBreak(const std::string& walPath) {
    const auto bytes = ReadAll(walPath);
    if (!bytes || bytes->size() < 32) return 0;
    const Frames f(*bytes);
    if (!f.wal) return bytes->size() >= 32 + 24 + 512 ? 1 : 0;
    if (!f.headerSound) return f.count > 0 ? 1 : 0;
    const size_t valid = f.Valid();
    if (valid == f.count || !f.SameGeneration(valid)) return 0;  // sound, or an older generation follows
    for (size_t j = valid + 1; j < f.count; ++j)
        if (f.SameGeneration(j) && f.CommitSize(j) != 0) return long(valid) + 1;
    return 0;
}

std::optional<std::string> FileWithCommits(const std::string& dbPath) {
    auto image = ReadAll(dbPath);
    const auto log = ReadAll(dbPath + "-wal");
    if (!image || !log) return std::nullopt;
    const Frames f(*log);
    const size_t valid = f.Valid();
    size_t lastCommit = 0;  // frames up to and including the last commit
    for (size_t i = 0; i < valid; ++i)
        if (f.CommitSize(i) != 0) lastCommit = i + 1;
    if (lastCommit > 0) {
        if (image->size() >= 100) {
            const uint32_t stored = uint32_t(uint8_t((*image)[16])) << 8 | uint8_t((*image)[17]);
            if ((stored == 1 ? 65536u : stored) != f.pageSize) return std::nullopt;
        }
        for (size_t i = 0; i < lastCommit; ++i) {
            const uintmax_t page = f.Page(i);
            const uintmax_t end = page * f.pageSize;
            if (page == 0 || end > kMaxBytes) return std::nullopt;
            if (image->size() < end) image->resize(static_cast<size_t>(end), '\0');
            std::copy(f.At(i) + 24, f.At(i) + 24 + f.pageSize,
                      image->begin() + static_cast<std::ptrdiff_t>(end - f.pageSize));
        }
        const uintmax_t pages = f.CommitSize(lastCommit - 1);
        if (pages * f.pageSize > kMaxBytes) return std::nullopt;
        image->resize(static_cast<size_t>(pages * f.pageSize), '\0');
    }
    // Read and write versions 1: a file without a WAL, so SQLite reads it from memory as it is.
    if (image->size() >= 100) (*image)[18] = (*image)[19] = 1;
    return image;
}

}  // namespace ah::wal
