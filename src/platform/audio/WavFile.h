// Reads and writes PCM WAV files (8- or 16-bit, any rate, mono or stereo), as the sound tool
// writes them and the audio backend loads them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ah {

struct WavData {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;  // interleaved, 16-bit
    int Frames() const { return channels ? static_cast<int>(samples.size()) / channels : 0; }
};

/// Read `file`; on failure returns false and says why in `error`.
bool ReadWav(const std::string& file, WavData& out, std::string& error);
/// Write 16-bit PCM; returns false when the file cannot be written.
bool WriteWav(const std::string& file, const WavData& wav);

}  // namespace ah
