// A backend in front of another that can silence every voice at once and bring them back, for
// the app being sent to the background. Voices keep playing silently, so the sources' play state
// (what plays, how far it got) is untouched.
#pragma once

#include <unordered_map>

#include "platform/audio/AudioBackend.h"

namespace ah {

class MuteGate : public AudioBackend {
  public:
    explicit MuteGate(std::unique_ptr<AudioBackend> inner) : inner_(std::move(inner)) {}

    void Start(uint64_t voice, const AudioClip& clip, const VoiceParams& p) override;
    void Update(uint64_t voice, const VoiceParams& p) override;
    void Stop(uint64_t voice, float fadeOut) override;
    void SetListener(const Vec3& position, const Quat& rotation) override {
        inner_->SetListener(position, rotation);
    }
    void Tick(float realDt) override { inner_->Tick(realDt); }

    void SetMuted(bool muted);
    bool Muted() const { return muted_; }

  private:
    VoiceParams Gated(VoiceParams p) const;
    std::unique_ptr<AudioBackend> inner_;
    std::unordered_map<uint64_t, VoiceParams> live_;  // what each voice asked for
    bool muted_ = false;
};

}  // namespace ah
