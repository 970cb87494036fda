// Audio sources over the null backend: play, restart, stop, one-shots and when a clip ends.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "../ui/UiFixture.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Camera.h"

namespace ah::test {
namespace {

// The clip is built in memory and does not pass through Assets, so its length is the number the
// test gives, with no WAV header involved.
std::shared_ptr<AudioClip> Clip(float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->path = "audio/test.wav";
    c->length = seconds;
    return c;
}

class AudioSourceTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        auto backend = std::make_unique<NullAudioBackend>();
        // The raw pointer is taken before the move, since backend is empty afterwards. Tests read
        // the counters and voices through it while the backend stays installed.
        null = backend.get();
        AudioBackend::Install(std::move(backend));
        source = &Make("Horn").AddComponent<AudioSource>();
        // Each test decides when the first Play happens, so plays and starts count from zero.
        source->playOnAwake = false;
        source->clip = Clip(1);
    }
    void TearDown() override {
        // The reverse of SetUp: whatever the base class shuts down still finds the null backend
        // installed.
        UiFixture::TearDown();
        AudioBackend::Install(nullptr);
    }
    AudioSource* source = nullptr;
    NullAudioBackend* null = nullptr;
};

TEST_F(AudioSourceTest, PlayRestartsStopEndsAndANonLoopingClipEndsAfterItsLengthInRealTime) {
    Play();
    source->Play();
    // A frame is 1/60 s, so 30 frames bring the one-second clip to 0.5 s.
    Frames(30);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->PlaybackTime(), 0.5f, 1e-4f);
    source->Play();  // restarts from the beginning
    EXPECT_EQ(source->plays, 2);
    EXPECT_EQ(source->PlaybackTime(), 0);
    // The game paused: sound plays on.
    Time::SetTimeScale(0);
    // The restart put the clip back to 0, so 59 frames leave it just short of its end and the 60th
    // finishes it. Counted in scaled time it would stand still here and never end.
    Frames(59);
    EXPECT_TRUE(source->IsPlaying());
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
    Time::SetTimeScale(1);

    source->Play();
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(AudioSource::SoundingCount(), 0);
    // The first Play, the restart and the Play after the clip had ended. The restart also stops
    // the old voice, so starts and stops balance.
    EXPECT_EQ(null->starts, 3);
    EXPECT_EQ(null->stops, 3);  // the restart, the end, the stop
}

struct LengthCase {
    const char* name;
    // Length is in seconds, and 0 means unknown. A clip that does not loop lasts length / pitch:
    // at pitch 0.5 one second takes 2 s, or 120 frames, so it is still playing after 119.
    float length, pitch;
    bool loop;
    int frames;    // frames run after Play
    bool playing;  // still playing then
};

TEST_F(AudioSourceTest, WhenAClipEndsDependsOnLengthPitchAndLoop) {
    const LengthCase cases[] = {
        {"one second, just before the end", 1, 1, false, 59, true},
        {"one second, at the end", 1, 1, false, 60, false},
        {"double pitch ends in half the time", 1, 2, false, 30, false},
        {"half pitch lasts twice as long", 1, 0.5f, false, 119, true},
        {"a loop goes on", 1, 1, true, 200, true},
        {"unknown length plays until stopped", 0, 1, false, 600, true},
    };
    Play();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        source->clip = Clip(c.length);
        source->pitch = c.pitch;
        source->loop = c.loop;
        source->Play();
        Frames(c.frames);
        EXPECT_EQ(source->IsPlaying(), c.playing);
        // The looping and unknown-length rows are still playing here. Stopping them lets the next
        // row start from silence on the same source.
        source->Stop();
    }
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheMainClipAndEndOnTheirOwn) {
    Play();
    source->Play();
    // At 60 frames a second this one lasts 30 frames and the next 15, so they drop out one after
    // the other while the one-second main clip plays on.
    source->PlayOneShot(Clip(0.5f));
    source->PlayOneShot(Clip(0.25f));
    EXPECT_EQ(source->oneShots, 2);
    EXPECT_EQ(source->OneShotsPlaying(), 2);
    // One-shots have their own counter and leave plays alone.
    EXPECT_EQ(source->plays, 1);
    Frames(15);
    EXPECT_EQ(source->OneShotsPlaying(), 1);
    EXPECT_TRUE(source->IsPlaying());
    Frames(15);
    EXPECT_EQ(source->OneShotsPlaying(), 0);
    source->PlayOneShot();  // the main clip again, over itself
    EXPECT_EQ(source->OneShotsPlaying(), 1);
    // Stop silences the one-shots along with the main clip, which is only half way through here.
    source->Stop();
    EXPECT_EQ(source->OneShotsPlaying(), 0);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsOnEnableAndAnInactiveSourceStaysSilent) {
    SceneObject& group = Make("All Audio Sources");
    auto& engineSound = Make("Engine", &group).AddComponent<AudioSource>();
    engineSound.clip = Clip(2);
    engineSound.loop = true;
    // Switched off before the scene starts playing, so playOnAwake, left at its default, has no
    // enabled source to start.
    group.SetActive(false);  // the level switched the vehicle's sounds off
    Play();
    EXPECT_FALSE(engineSound.IsPlaying());
    engineSound.Play();
    EXPECT_FALSE(engineSound.IsPlaying());
    // A refused Play is logged but not counted, which is why plays is 1, not 2, once the group
    // comes on.
    EXPECT_EQ(engineSound.plays, 0);
    EXPECT_TRUE(Log::Contains("Can not play a disabled audio source"));

    group.SetActive(true);
    EXPECT_TRUE(engineSound.IsPlaying());
    EXPECT_EQ(engineSound.plays, 1);
    group.SetActive(false);
    EXPECT_FALSE(engineSound.IsPlaying());

    // Read by name, as the harness does.
    EXPECT_EQ(GetFieldValue(engineSound, "isPlaying"), false);
    EXPECT_EQ(GetFieldValue(engineSound, "plays"), 1);
    RefContext ctx{&S(), &engineSound.Object(), "", nullptr};
    // Scripts can read isPlaying by name, but writing it throws: playback changes through Play and
    // Stop, not through the field.
    EXPECT_THROW(SetFieldValue(engineSound, "isPlaying", true, ctx), std::invalid_argument);
}

TEST_F(AudioSourceTest, TheBackendHearsWhereSpatialSourcesAreFromTheTopCamera) {
    SceneObject& low = Make("HudCam");
    // This camera has the lower depth and stays where it was made, so a listener at (1, 2, 3) can
    // only have come from ViewCam.
    low.AddComponent<Camera>().depth = -1;
    SceneObject& view = Make("ViewCam");
    view.Xform().SetPosition(Vec3(1, 2, 3));
    view.AddComponent<Camera>().depth = 1;
    source->spatial = true;
    source->minDistance = 3;
    source->brightness = 0.4f;
    source->Object().Xform().SetPosition(Vec3(10, 0, 0));
    Play();
    source->Play();
    // The listener and the voice's position are brought up to date as frames run, so one must pass
    // before they are checked.
    Frames(1);
    ASSERT_EQ(null->voices.size(), 1u);
    const VoiceParams& p = null->voices.begin()->second;
    EXPECT_TRUE(p.spatial);
    EXPECT_EQ(p.position, Vec3(10, 0, 0));
    EXPECT_EQ(p.minDistance, 3);
    EXPECT_FLOAT_EQ(p.brightness, 0.4f);
    EXPECT_EQ(null->listenerPosition, Vec3(1, 2, 3));

    // The source moves, the top camera goes: the next frame tells the backend both.
    source->Object().Xform().SetPosition(Vec3(-4, 0, 0));
    view.SetActive(false);
    Frames(1);
    EXPECT_EQ(null->voices.begin()->second.position, Vec3(-4, 0, 0));
    EXPECT_EQ(null->listenerPosition, Vec3(0, 0, 0));
}

TEST_F(AudioSourceTest, AFadingSourceFadesInOnPlayAndOutOnStopButCountsStoppedAtOnce) {
    source->fadeTime = 1.5f;
    source->loop = true;
    Play();
    source->Play();
    ASSERT_EQ(null->voices.size(), 1u);
    EXPECT_FLOAT_EQ(null->voices.begin()->second.fadeIn, 1.5f);
    source->Object().SetActive(false);  // as a scene unload does
    EXPECT_FALSE(source->IsPlaying());
    // The source drops its voice at once and hands the fade time over with the stop. Fading the
    // sound out is then the backend's work.
    EXPECT_FLOAT_EQ(null->lastFadeOut, 1.5f);
    EXPECT_TRUE(null->voices.empty());
}

TEST_F(AudioSourceTest, AClipsLengthComesFromItsWavHeaderAndAMissingFileIsStillAClip) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("ah_audio_" + std::to_string(::getpid()));
    fs::create_directories(dir / "audio");
    {
        // 16-bit mono at 8000 Hz: 16000 bytes a second; 8000 bytes of data is half a second.
        std::ofstream f(dir / "audio/horn.wav", std::ios::binary);
        auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
        f.write("RIFF", 4), u32(36 + 8000), f.write("WAVE", 4);
        // RIFF chunks are padded to an even size: the length says 3, but 4 bytes follow. A reader
        // that skips just 3 lands one byte early and misses the fmt chunk.
        f.write("LIST", 4), u32(3), f.write("abc\0", 4);  // an odd-sized chunk to skip
        f.write("fmt ", 4), u32(16), u16(1), u16(1), u32(8000), u32(16000), u16(2), u16(16);
        f.write("data", 4), u32(8000);
        std::string silence(8000, '\0');
        f.write(silence.data(), static_cast<std::streamsize>(silence.size()));
    }
    engine.SetAssetsDir(dir.string());
    // Drops cached assets so that the clip is read from the new folder.
    Assets::Clear();
    auto horn = Assets::Get<AudioClip>("audio/horn.wav");
    EXPECT_TRUE(horn->found);
    EXPECT_FLOAT_EQ(horn->length, 0.5f);
    auto none = Assets::Get<AudioClip>("audio/none.wav");
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->found);
    // Zero is the unknown length, so such a clip would count as playing until stopped.
    EXPECT_EQ(none->length, 0);
    Assets::Clear();
    fs::remove_all(dir);
}

// Sources that end in a frame leave the sounding list while it is being advanced: the ones after
// them still move on in that frame.
TEST_F(AudioSourceTest, SourcesEndingInAFrameLeaveTheOthersOnTime) {
    AudioSource* others[3];
    const char* names[] = {"Engine", "Radio", "Siren"};
    for (int i = 0; i < 3; ++i) {
        others[i] = &Make(names[i]).AddComponent<AudioSource>();
        others[i]->playOnAwake = false;
    }
    Play();
    source->clip = Clip(0.5f);  // first in the list, ends half way
    others[0]->clip = Clip(0.5f);
    others[1]->clip = Clip(1);
    others[2]->clip = Clip(1);
    source->Play();
    for (AudioSource* s : others) s->Play();
    // Both half-second sources end in the 30th frame, so two neighbours leave the list in one
    // pass.
    Frames(30);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(others[0]->IsPlaying());
    EXPECT_EQ(AudioSource::SoundingCount(), 2);
    Frames(29);
    EXPECT_TRUE(others[1]->IsPlaying());
    // Had the removals made the pass skip this source for a frame, it would be at 58/60, far
    // outside the tolerance.
    EXPECT_NEAR(others[2]->PlaybackTime(), 59.f / 60, 1e-4f);
    Frames(1);
    EXPECT_FALSE(others[1]->IsPlaying());
    EXPECT_FALSE(others[2]->IsPlaying());
    EXPECT_EQ(AudioSource::SoundingCount(), 0);
}

}  // namespace
}  // namespace ah::test
