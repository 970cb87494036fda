// The windowed game's sound on OpenAL Soft: one OpenAL source per voice, with its own pitch,
// gain and low-pass filter, placed in 3D around a listener that the audio module keeps on the
// player's camera. Linked only into the app (headless builds keep the null backend). Without an
// audio device it logs one line and stays silent; the game runs on.
// A loopback backend mixes into memory instead of a device, for captures and tests.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace ah {

class OpenAlBackend : public AudioBackend {
  public:
    struct Options {
        std::string device;    // empty: the system's default output
        int loopbackRate = 0;  // > 0: mix stereo at this rate into memory (Render), no device
    };
    OpenAlBackend();
    explicit OpenAlBackend(const Options& options);
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    void Start(uint64_t voice, const AudioClip& clip, const VoiceParams& p) override;
    void Update(uint64_t voice, const VoiceParams& p) override;
    void Stop(uint64_t voice, float fadeOut) override;
    void SetListener(const Vec3& position, const Quat& rotation) override;
    void Tick(float realDt) override;

    bool IsOpen() const { return context_ != nullptr; }
    /// Voices holding an OpenAL source (fading ones included).
    int VoiceCount() const { return static_cast<int>(voices_.size() + fading_.size()); }
    /// Loopback only: mix the next `frames` stereo frames (interleaved left, right).
    std::vector<int16_t> Render(int frames);

  private:
    struct Voice {
        unsigned source = 0;
        float volume = 1;    // as the audio source asks
        float fade = 1;      // 0..1 envelope of a fade in or out
        float fadeRate = 0;  // per second; < 0 while fading out
        float brightness = 1;
    };
    void Open(const Options& options);
    unsigned BufferFor(const AudioClip& clip);
    unsigned TakeSource();
    void Apply(Voice& v, const VoiceParams& p);
    void ApplyGain(const Voice& v);
    void Release(Voice& v);

    void* device_ = nullptr;   // ALCdevice
    void* context_ = nullptr;  // ALCcontext
    bool loopback_ = false;
    unsigned filter_ = 0;  // one low-pass filter; attaching copies its settings to a source
    std::map<std::string, unsigned> buffers_;  // by asset path; 0: could not be loaded
    std::vector<unsigned> freeSources_;
    int sourceCount_ = 0;
    std::map<uint64_t, Voice> voices_;
    std::vector<Voice> fading_;  // stopped with a fade-out, still sounding
};

}  // namespace ah
