// The OpenAL backend mixed on a loopback device (no sound card needed): pitch, gain, 3D
// placement around the listener and fades reach the mix; a missing device leaves the game
// silent with one log line.
#ifdef AH_HAVE_OPENAL
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/audio/AudioClip.h"
#include "platform/audio/WavFile.h"
#include "platform/audio/openal/OpenAlBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace ah::test {
namespace {

constexpr int kRate = 44100;

struct Mix {
    double left = 0, right = 0;  // RMS per channel
    int crossings = 0;           // zero crossings of the left channel
};

Mix Measure(const std::vector<int16_t>& s) {
    Mix m;
    size_t n = s.size() / 2;
    for (size_t i = 0; i < n; ++i) {
        m.left += double(s[2 * i]) * s[2 * i];
        m.right += double(s[2 * i + 1]) * s[2 * i + 1];
        if (i && (s[2 * i] >= 0) != (s[2 * i - 2] >= 0)) ++m.crossings;
    }
    m.left = std::sqrt(m.left / n);
    m.right = std::sqrt(m.right / n);
    return m;
}

class OpenAlBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        dir = std::filesystem::temp_directory_path() / ("ah_openal_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "audio");
        // One second of a 441 Hz sine (a whole number of cycles: it loops without a click).
        WavData w{kRate, 1, {}};
        for (int i = 0; i < kRate; ++i)
            w.samples.push_back(static_cast<int16_t>(16000 * std::sin(2 * M_PI * 441 * i / kRate)));
        ASSERT_TRUE(WriteWav((dir / "audio/tone.wav").string(), w));
        engine.SetAssetsDir(dir.string());
        tone.path = "audio/tone.wav";
        tone.found = true;
        tone.length = 1;
        al = std::make_unique<OpenAlBackend>(OpenAlBackend::Options{"", kRate});
        if (!al->IsOpen()) GTEST_SKIP() << "this OpenAL has no loopback device";
    }
    void TearDown() override {
        al.reset();
        std::filesystem::remove_all(dir);
    }
    Mix Hear(float seconds = 0.25f) { return Measure(al->Render(static_cast<int>(kRate * seconds))); }
    VoiceParams Loop() {
        VoiceParams p;
        p.loop = true;
        return p;
    }

    Engine engine;
    std::filesystem::path dir;
    AudioClip tone;
    std::unique_ptr<OpenAlBackend> al;
};

TEST_F(OpenAlBackendTest, PitchAndGainOfAVoiceReachTheMix) {
    al->Start(1, tone, Loop());
    Hear(0.05f);  // past the start
    Mix full = Hear();
    EXPECT_NEAR(full.crossings, 2 * 441 / 4, 6);
    VoiceParams p = Loop();
    p.pitch = 2;
    p.volume = 0.5f;
    al->Update(1, p);
    Hear(0.05f);
    Mix changed = Hear();
    EXPECT_NEAR(changed.crossings, 2 * 882 / 4, 8);
    EXPECT_NEAR(changed.left / full.left, 0.5, 0.05);
    al->Stop(1, 0);
    Hear(0.05f);  // the mixer's own short de-click ramp
    EXPECT_LT(Hear().left, 1);
    EXPECT_EQ(al->VoiceCount(), 0);
}

TEST_F(OpenAlBackendTest, ASpatialVoiceIsHeardFromItsSideAndFainterFarAway) {
    VoiceParams p = Loop();
    p.spatial = true;
    p.minDistance = 1;
    p.position = Vec3(2, 0, 0);  // to the right of a listener at the origin looking along +z
    al->SetListener(Vec3(0), Quat(1, 0, 0, 0));
    al->Start(1, tone, p);
    Hear(0.05f);
    Mix near = Hear();
    EXPECT_GT(near.right, near.left * 1.5);
    // The listener turns around: the voice is now on its left.
    al->SetListener(Vec3(0), glm::angleAxis(float(M_PI), Vec3(0, 1, 0)));
    Hear(0.05f);
    Mix turned = Hear();
    EXPECT_GT(turned.left, turned.right * 1.5);
    p.position = Vec3(40, 0, 0);
    al->Update(1, p);
    Hear(0.05f);
    Mix far = Hear();
    EXPECT_LT(far.left + far.right, (turned.left + turned.right) * 0.2);
    // A voice that is not spatial is heard the same on both sides wherever it is.
    al->Stop(1, 0);
    VoiceParams flat = Loop();
    flat.position = Vec3(40, 0, 0);
    al->Start(2, tone, flat);
    Hear(0.05f);
    Mix centre = Hear();
    EXPECT_NEAR(centre.left / centre.right, 1, 0.05);
    EXPECT_GT(centre.left, far.left * 3);
}

TEST_F(OpenAlBackendTest, FadesRiseAndFallWithTheFramesAndAFadedVoiceIsFreed) {
    VoiceParams p = Loop();
    p.fadeIn = 1;
    al->Start(1, tone, p);
    Mix start = Hear(0.1f);
    for (int i = 0; i < 60; ++i) al->Tick(1.f / 60);
    Hear(0.05f);
    Mix risen = Hear(0.1f);
    EXPECT_LT(start.left, risen.left * 0.1);
    al->Stop(1, 0.5f);  // the next scene's music comes in while this one goes
    EXPECT_EQ(al->VoiceCount(), 1);
    for (int i = 0; i < 15; ++i) al->Tick(1.f / 60);
    Hear(0.03f);  // past the mixer's own short gain ramp
    Mix half = Hear(0.05f);
    EXPECT_NEAR(half.left / risen.left, 0.5, 0.1);
    for (int i = 0; i < 16; ++i) al->Tick(1.f / 60);
    EXPECT_EQ(al->VoiceCount(), 0);
    Hear(0.05f);
    EXPECT_LT(Hear(0.05f).left, 1);
}

TEST_F(OpenAlBackendTest, AMissingDeviceOrClipLeavesTheGameSilentWithOneLine) {
    al.reset();
    Log::Clear();
    OpenAlBackend none(OpenAlBackend::Options{"no such sound card", 0});
    EXPECT_FALSE(none.IsOpen());
    EXPECT_EQ(Log::Count("Audio:"), 1);
    EXPECT_TRUE(Log::Contains("the game runs silent"));
    none.Start(1, tone, VoiceParams{});
    none.Update(1, VoiceParams{});
    none.SetListener(Vec3(1), Quat(1, 0, 0, 0));
    none.Tick(0.1f);
    none.Stop(1, 1);
    EXPECT_EQ(none.VoiceCount(), 0);
    EXPECT_EQ(Log::Count("Audio:"), 1);

    // A clip that is not a sound file: one warning, then silence, however often it plays.
    OpenAlBackend mix(OpenAlBackend::Options{"", kRate});
    AudioClip junk;
    junk.path = "audio/junk.wav";
    junk.found = true;
    {
        std::ofstream f(dir / "audio/junk.wav", std::ios::binary);
        f << "RIFF\xff\xff\xff\x7fWAVEdata\xff\xff\xff\x7f";
    }
    Log::Clear();
    mix.Start(1, junk, VoiceParams{});
    mix.Start(2, junk, VoiceParams{});
    EXPECT_EQ(mix.VoiceCount(), 0);
    EXPECT_EQ(Log::Count("junk.wav"), 1);
}

}  // namespace
}  // namespace ah::test
#endif
