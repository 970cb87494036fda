#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioBackend.h"
#include "platform/engine/SafeInt.h"

namespace ah {

namespace {

constexpr float kEndEpsilon = 1e-5f;  // 60 frames of 1/60 s end a 1 s clip
constexpr size_t kMaxOneShots = 32;   // voices per source; the oldest gives way

std::vector<AudioSource*>& Sounding() {
    static std::vector<AudioSource*> list;
    return list;
}

uint64_t NextVoice() {
    static uint64_t next = 0;
    return ++next;
}

}  // namespace

AudioSource::~AudioSource() {
    Unregister();
}

void AudioSource::Register() {
    if (registered_) return;
    registered_ = true;
    Sounding().push_back(this);
}

void AudioSource::Unregister() {
    if (!registered_) return;
    registered_ = false;
    auto& l = Sounding();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void AudioSource::Play() {
    if (!clip) return;
    if (!IsActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source (" + Describe() + ")");
        return;
    }
    AudioBackend& b = AudioBackend::Current();
    if (playing_) b.Stop(mainVoice_);
    mainVoice_ = NextVoice();
    position_ = 0;
    playing_ = true;
    plays = SatAdd(plays, 1);
    b.Start(mainVoice_, *clip, VoiceParams{mute ? 0.f : volume, pitch, loop});
    Register();
}

void AudioSource::Stop() {
    AudioBackend& b = AudioBackend::Current();
    if (playing_) b.Stop(mainVoice_);
    playing_ = false;
    position_ = 0;
    for (auto& v : voices_) b.Stop(v.id);
    voices_.clear();
    Unregister();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) oneShot = clip;
    if (!oneShot) return;
    if (!IsActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source (" + Describe() + ")");
        return;
    }
    AudioBackend& b = AudioBackend::Current();
    if (voices_.size() >= kMaxOneShots) {
        b.Stop(voices_.front().id);
        voices_.erase(voices_.begin());
    }
    Voice v{NextVoice(), oneShot, 0, volumeScale};
    b.Start(v.id, *oneShot, VoiceParams{mute ? 0.f : volume * volumeScale, pitch, false});
    voices_.push_back(std::move(v));
    oneShots = SatAdd(oneShots, 1);
    Register();
}

void AudioSource::Advance(float dt) {
    AudioBackend& b = AudioBackend::Current();
    float step = dt * std::fabs(pitch);
    if (playing_) {
        position_ += step;
        float len = clip ? clip->length : 0.f;
        if (len > 0 && position_ >= len - kEndEpsilon) {
            if (loop) {
                position_ = std::fmod(position_, len);
            } else {
                playing_ = false;
                position_ = 0;
                b.Stop(mainVoice_);
            }
        }
    }
    for (auto it = voices_.begin(); it != voices_.end();) {
        it->position += step;
        float len = it->clip->length;
        if (len > 0 && it->position >= len - kEndEpsilon) {
            b.Stop(it->id);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    if (!playing_ && voices_.empty()) Unregister();
}

void AudioSource::SyncBackend() {
    AudioBackend& b = AudioBackend::Current();
    float v = mute ? 0.f : volume;
    if (playing_) b.Update(mainVoice_, VoiceParams{v, pitch, loop});
    for (auto& voice : voices_) b.Update(voice.id, VoiceParams{v * voice.volumeScale, pitch, false});
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::AdvanceAll(float unscaledDt) {
    auto list = Sounding();  // a copy: sources leave the list as they finish
    for (AudioSource* s : list) {
        s->Advance(unscaledDt);
        s->SyncBackend();
    }
}

int AudioSource::SoundingCount() {
    return static_cast<int>(Sounding().size());
}

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    t.Field<&AudioSource::clip>("clip")
        .Field<&AudioSource::volume>("volume")
        .Field<&AudioSource::pitch>("pitch")
        .Field<&AudioSource::loop>("loop")
        .Field<&AudioSource::playOnAwake>("playOnAwake")
        .Field<&AudioSource::mute>("mute")
        .Field<&AudioSource::plays>("plays")
        .Field<&AudioSource::oneShots>("oneShots")
        .Property<&AudioSource::IsPlaying>("isPlaying")
        .Property<&AudioSource::PlaybackTime>("time")
        .Method<&AudioSource::Play>("Play")
        .Method<&AudioSource::Stop>("Stop")
        .Method<&AudioSource::PlayOneShotOfClip>("PlayOneShot");
}

}  // namespace ah
