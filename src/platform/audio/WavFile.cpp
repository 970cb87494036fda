/*
 * Converts between WAV bytes and 16-bit samples, putting numbers together byte by byte so that the
 * machine's own byte order does not matter. ReadWav walks the chunks until it meets the sound
 * data, and needs the format chunk to come before it. On failure, error gets the tail of a
 * sentence, for the caller to put after the file name.
 */
#include "platform/audio/WavFile.h"

#include <cstring>
#include <fstream>

namespace ah {

namespace {

// The top byte is widened first, since shifting it into the sign bit of an int would overflow.
// Bytes 44 AC 00 00 give 0xAC44, which is 44100.
uint32_t Le32(const unsigned char* b) {
    return b[0] | (b[1] << 8) | (b[2] << 16) | (uint32_t(b[3]) << 24);
}
uint16_t Le16(const unsigned char* b) {
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}
void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}

}  // namespace

bool ReadWav(const std::string& file, WavData& out, std::string& error) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot be opened";
        return false;
    }
    const std::streamoff length = in.tellg();
    in.seekg(0);
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0) {
        error = "is not a WAV file";
        return false;
    }
    int bits = 0;
    bool haveFormat = false;
    unsigned char chunk[8];
    while (in.read(reinterpret_cast<char*>(chunk), 8)) {
        uint32_t size = Le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) break;
            if (Le16(fmt) != 1) {
                error = "is not PCM";
                return false;
            }
            out.channels = Le16(fmt + 2);
            out.rate = static_cast<int>(Le32(fmt + 4));
            bits = Le16(fmt + 14);
            haveFormat = true;
            // A longer format chunk is stepped over: size 18 leaves 2 bytes to skip.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat || (bits != 8 && bits != 16) || out.channels < 1 || out.channels > 2 ||
                out.rate <= 0) {
                error = "has an unsupported format";
                return false;
            }
            // Checked before the buffer is allocated, so a corrupt size cannot ask for gigabytes
            // the file does not have.
            if (static_cast<std::streamoff>(size) > length - in.tellg()) {
                error = "is cut short";
                return false;
            }
            std::vector<unsigned char> raw(size);
            if (!in.read(reinterpret_cast<char*>(raw.data()), size)) {
                error = "is cut short";
                return false;
            }
            out.samples.clear();
            if (bits == 16) {
                out.samples.resize(size / 2);
                for (size_t i = 0; i < out.samples.size(); ++i)
                    out.samples[i] = static_cast<int16_t>(Le16(&raw[2 * i]));
            } else {
                // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0
                // and 255 becomes 32512.
                out.samples.resize(size);
                for (size_t i = 0; i < size; ++i) out.samples[i] = static_cast<int16_t>((raw[i] - 128) * 256);
            }
            // Drops a last, incomplete frame: 5 stereo samples become 4.
            out.samples.resize(out.samples.size() - out.samples.size() % out.channels);
            return true;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);  // chunks are padded to even sizes
        }
    }
    error = "has no sound data";
    return false;
}

bool WriteWav(const std::string& file, const WavData& wav) {
    std::string s = "RIFF";
    uint32_t bytes = static_cast<uint32_t>(wav.samples.size() * 2);
    // RIFF counts what follows its own first 8 bytes: 4 for WAVE, 24 for the format chunk, 8 for
    // the data header, then the samples. 100 samples give 236.
    Put32(s, 36 + bytes);
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, 1);
    Put16(s, static_cast<uint16_t>(wav.channels));
    Put32(s, static_cast<uint32_t>(wav.rate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    Put32(s, static_cast<uint32_t>(wav.rate * wav.channels * 2));
    Put16(s, static_cast<uint16_t>(wav.channels * 2));
    Put16(s, 16);
    s += "data";
    Put32(s, bytes);
    for (int16_t v : wav.samples) Put16(s, static_cast<uint16_t>(v));
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(s.data(), static_cast<std::streamsize>(s.size()));
    return static_cast<bool>(out);
}

}  // namespace ah
