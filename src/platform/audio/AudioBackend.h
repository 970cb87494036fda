// The seam between audio sources and whatever makes sound. Sources own the play state (what
// plays, for how long); a backend only mirrors it. Headless runs use the null backend, which
// records nothing but the calls' count; the windowed app installs an SDL2_mixer backend.
#pragma once

#include <cstdint>
#include <memory>

namespace ah {

class AudioClip;

/// One sounding voice: a source's main clip or one of its one-shots.
struct VoiceParams {
    float volume = 1;  // 0..1, mute already applied
    float pitch = 1;
    bool loop = false;
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual void Start(uint64_t voice, const AudioClip& clip, const VoiceParams& p) = 0;
    virtual void Update(uint64_t voice, const VoiceParams& p) = 0;
    virtual void Stop(uint64_t voice) = 0;

    /// The process's backend (the null backend until another is installed).
    static AudioBackend& Current();
    /// Install a backend (nullptr: back to the null backend).
    static void Install(std::unique_ptr<AudioBackend> backend);
};

/// Plays nothing; counts calls so tests can see the seam is used.
class NullAudioBackend : public AudioBackend {
  public:
    void Start(uint64_t, const AudioClip&, const VoiceParams&) override { ++starts; }
    void Update(uint64_t, const VoiceParams&) override {}
    void Stop(uint64_t) override { ++stops; }
    int starts = 0;
    int stops = 0;
};

}  // namespace ah
