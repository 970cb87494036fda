/*
 * Passes calls to an inner backend with the volume forced to 0 while muted, keeping each live
 * voice's requested parameters so that SetMuted can send them again.
 */
#include "platform/audio/MuteGate.h"

namespace ah {

VoiceParams MuteGate::Gated(VoiceParams p) const {
    if (muted_) p.volume = 0;
    return p;
}

void MuteGate::Start(uint64_t voice, const AudioClip& clip, const VoiceParams& p) {
    live_[voice] = p;
    inner_->Start(voice, clip, Gated(p));
}

void MuteGate::Update(uint64_t voice, const VoiceParams& p) {
    auto it = live_.find(voice);
    if (it != live_.end()) it->second = p;
    inner_->Update(voice, Gated(p));
}

void MuteGate::Stop(uint64_t voice, float fadeOut) {
    live_.erase(voice);
    inner_->Stop(voice, fadeOut);
}

void MuteGate::SetMuted(bool muted) {
    if (muted == muted_) return;
    muted_ = muted;
    // Gated reads muted_, so the flag must change before this loop.
    for (auto& [voice, p] : live_) inner_->Update(voice, Gated(p));
}

}  // namespace ah
