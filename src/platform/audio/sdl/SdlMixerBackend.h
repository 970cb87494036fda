// The windowed game's sound: plays the audio sources' voices on SDL2_mixer channels. Linked only
// into the app; headless builds keep the null backend. SDL_mixer has no per-channel pitch, so
// pitch changes only how long a voice counts as playing, not how it sounds.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace ah {

class SdlMixerBackend : public AudioBackend {
  public:
    /// Opens the audio device; on failure logs why and stays silent (the game still runs).
    SdlMixerBackend();
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    void Start(uint64_t voice, const AudioClip& clip, const VoiceParams& p) override;
    void Update(uint64_t voice, const VoiceParams& p) override;
    void Stop(uint64_t voice) override;
    bool IsOpen() const { return open_; }

  private:
    struct ChunkFree {
        void operator()(Mix_Chunk* c) const;
    };
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    bool open_ = false;
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkFree>> chunks_;  // by asset path
    std::map<uint64_t, int> channelOfVoice_;
    std::map<int, uint64_t> voiceOnChannel_;
};

}  // namespace ah
