// The game's generated sounds as the backend loads them: 44.1 kHz 16-bit, audible, not clipped,
// and the looping ones without a click where the end runs into the start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/audio/WavFile.h"

namespace ah::test {
namespace {

std::string Asset(const std::string& rel) {
    return std::string(AH_SOURCE_DIR) + "/assets/" + rel;
}

TEST(SoundAssets, EverySoundIs44kHzAudibleAndUnclipped) {
    int count = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(Asset("audio"))) {
        if (e.path().extension() != ".wav") continue;
        SCOPED_TRACE(e.path().string());
        WavData w;
        std::string why;
        ASSERT_TRUE(ReadWav(e.path().string(), w, why)) << why;
        EXPECT_EQ(w.rate, 44100);
        ASSERT_GT(w.Frames(), 0);
        int peak = 0;
        for (int16_t v : w.samples) peak = std::max(peak, std::abs(int(v)));
        EXPECT_GT(peak, 32767 / 4);  // not near silence
        EXPECT_LT(peak, 32767);      // headroom: never at full scale
        ++count;
    }
    EXPECT_GT(count, 0);
}

TEST(SoundAssets, LoopsRunOnFromTheirEndIntoTheirStartWithoutAJump) {
    const char* loops[] = {
        "audio/vehicles/car_engine.wav",  "audio/vehicles/truck_engine.wav", "audio/vehicles/tyre_squeal.wav",
        "audio/gameplay/ship_engine.wav", "audio/gameplay/ship_wash.wav",    "audio/gameplay/horn.wav",
        "audio/gameplay/ship_horn.wav",   "audio/gameplay/footstep.wav",     "audio/gameplay/music.wav",
        "audio/menu/music.wav",           "audio/menu/garage_ambience.wav",
    };
    for (const char* rel : loops) {
        SCOPED_TRACE(rel);
        WavData w;
        std::string why;
        ASSERT_TRUE(ReadWav(Asset(rel), w, why)) << why;
        ASSERT_EQ(w.channels, 1);
        // The step from the last sample to the first is no bigger than the clip's own steps (a
        // horn's edges are steep, so its largest step is the measure, not a typical one).
        int largest = 0;
        for (size_t i = 1; i < w.samples.size(); ++i)
            largest = std::max(largest, std::abs(w.samples[i] - w.samples[i - 1]));
        int seam = std::abs(w.samples.front() - w.samples.back());
        EXPECT_LE(seam, largest);
    }
}

}  // namespace
}  // namespace ah::test
