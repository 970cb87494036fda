/*
 * Builds clips from asset paths and measures WAV files to learn how long they last. Load refuses
 * an unsafe path before touching the disk, checks that the file exists, then lets WavLength walk
 * its chunks. Each of these failures still returns a clip, with its length left at 0.
 */
#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/engine/AssetPath.h"
#include "platform/engine/Log.h"

namespace ah {

namespace {

uint32_t Le32(const unsigned char* b) {
    return b[0] | (b[1] << 8) | (b[2] << 16) | (uint32_t(b[3]) << 24);
}

// Seconds of sound in a PCM WAV file, or 0 when the file is not one we can measure.
float WavLength(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12)) return 0;
    if (std::string(reinterpret_cast<char*>(head), 4) != "RIFF" ||
        std::string(reinterpret_cast<char*>(head) + 8, 4) != "WAVE")
        return 0;
    uint32_t byteRate = 0;
    unsigned char chunk[8];
    while (in.read(reinterpret_cast<char*>(chunk), 8)) {
        std::string id(reinterpret_cast<char*>(chunk), 4);
        uint32_t size = Le32(chunk + 4);
        if (id == "fmt ") {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return 0;
            byteRate = Le32(fmt + 8);
            // Skips the rest of the chunk: a size of 18 leaves 2 bytes, 17 leaves 1 plus a pad
            // byte.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (id == "data") {
            // 352800 bytes at 176400 bytes per second give 2 s; a data chunk that precedes fmt
            // finds byteRate 0 and gives 0.
            return byteRate ? static_cast<float>(size) / static_cast<float>(byteRate) : 0.f;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);  // chunks are padded to even sizes
        }
    }
    return 0;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& relPath) {
    auto c = std::make_shared<AudioClip>();
    c->path = relPath;
    if (!AssetPath::IsSafe(relPath)) {
        Log::Warning("Audio clip path \"" + relPath + "\" leaves the assets folder; it plays silently");
        return c;
    }
    std::filesystem::path file = AssetPath::File(relPath);
    std::error_code ec;
    // The error_code overload does not throw, so a file system error counts as not found.
    c->found = std::filesystem::is_regular_file(file, ec);
    if (!c->found) {
        Log::Warning("Audio clip " + relPath + " not found at " + file.string() + "; it plays silently");
        return c;
    }
    c->length = WavLength(file);
    return c;
}

}  // namespace ah
