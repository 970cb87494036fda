// The seam between audio sources and whatever makes sound. Sources own the play state (what
// plays, for how long); a backend only mirrors it. Headless runs use the null backend, which
// records what reached it so tests can read it; the windowed app installs the OpenAL backend.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "platform/engine/Math.h"

namespace ah {

class AudioClip;

/// One sounding voice: a source's main clip or one of its one-shots.
struct VoiceParams {
    float volume = 1;  // 0..1, mute already applied
    float pitch = 1;
    bool loop = false;
    float brightness = 1;     // 0..1: high-frequency share (1 plays the clip as it is, lower muffles)
    bool spatial = false;     // placed in the world (false: heard as is, wherever the listener is)
    Vec3 position{0};         // world position of a spatial voice
    float minDistance = 1;    // m: full volume up to here, then falling off with distance
    float maxDistance = 500;  // m: no further fall-off beyond
    float fadeIn = 0;         // s to rise from silence when it starts
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual void Start(uint64_t voice, const AudioClip& clip, const VoiceParams& p) = 0;
    virtual void Update(uint64_t voice, const VoiceParams& p) = 0;
    /// End a voice, at once or fading out over `fadeOut` seconds (the voice is gone for its
    /// source either way).
    virtual void Stop(uint64_t voice, float fadeOut) = 0;
    /// Where the sound is heard from: the active camera's pose, once per frame.
    virtual void SetListener(const Vec3& position, const Quat& rotation) = 0;
    /// Once per frame after the voices' updates: fades advance by `realDt` seconds.
    virtual void Tick(float realDt) { (void)realDt; }

    /// The process's backend (the null backend until another is installed).
    static AudioBackend& Current();
    /// Install a backend (nullptr: back to the null backend).
    static void Install(std::unique_ptr<AudioBackend> backend);
};

/// Plays nothing; counts the calls and keeps each sounding voice's last parameters, so tests can
/// see what a real backend would have been told.
class NullAudioBackend : public AudioBackend {
  public:
    void Start(uint64_t voice, const AudioClip&, const VoiceParams& p) override {
        ++starts;
        voices[voice] = p;
    }
    void Update(uint64_t voice, const VoiceParams& p) override {
        if (auto it = voices.find(voice); it != voices.end()) it->second = p;
    }
    void Stop(uint64_t voice, float fadeOut) override {
        ++stops;
        lastFadeOut = fadeOut;
        voices.erase(voice);
    }
    void SetListener(const Vec3& position, const Quat& rotation) override {
        listenerPosition = position;
        listenerRotation = rotation;
    }
    int starts = 0;
    int stops = 0;
    float lastFadeOut = 0;
    std::map<uint64_t, VoiceParams> voices;  // sounding voices by id
    Vec3 listenerPosition{0};
    Quat listenerRotation{1, 0, 0, 0};
};

}  // namespace ah
