/*
 * Keeps the play state of a source's main clip and one-shots, and mirrors it to the current
 * backend by voice id. Play and PlayOneShot start a voice and register the source in one list
 * shared by the process. AdvanceAll walks that list to move positions and end finished voices, and
 * SyncAll walks it to send fresh parameters. A source leaves the list through Stop, through
 * Advance once nothing of it sounds, or through its destructor.
 */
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
    // Never destroyed, like the backend slot: sources still unregister during static teardown.
    static auto* list = new std::vector<AudioSource*>();
    return *list;
}

// Ids count up from 1 across all sources, since the backend tells voices apart by id alone.
uint64_t NextVoice() {
    static uint64_t next = 0;
    return ++next;
}

}  // namespace

// The list holds raw pointers, so one left behind would be dereferenced on the next walk.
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
    // A restart cuts the old voice without a fade and takes a new id, so the backend sees a stop
    // and a start rather than one changed voice.
    if (playing_) b.Stop(mainVoice_, 0);
    mainVoice_ = NextVoice();
    position_ = 0;
    playing_ = true;
    plays = SatAdd(plays, 1);
    VoiceParams p = Params(1, loop);
    // Params leaves fadeIn at 0 and only Play sets it, so one-shots start without a fade.
    p.fadeIn = std::max(fadeTime, 0.f);
    b.Start(mainVoice_, *clip, p);
    Register();
}

void AudioSource::Stop() {
    AudioBackend& b = AudioBackend::Current();
    if (playing_) b.Stop(mainVoice_, std::max(fadeTime, 0.f));
    // Drops at once even if the backend is still fading; a second Stop, say from OnDestroy after
    // OnDisable, then sends the backend nothing.
    playing_ = false;
    position_ = 0;
    for (auto& v : voices_) b.Stop(v.id, 0);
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
        b.Stop(voices_.front().id, 0);
        voices_.erase(voices_.begin());
    }
    // The voice shares ownership of its clip, so Advance can read the length even after the caller
    // has let go.
    Voice v{NextVoice(), oneShot, 0, volumeScale};
    b.Start(v.id, *oneShot, Params(volumeScale, false));
    voices_.push_back(std::move(v));
    oneShots = SatAdd(oneShots, 1);
    Register();
}

void AudioSource::Advance(float dt) {
    AudioBackend& b = AudioBackend::Current();
    // At pitch 2, 1/60 s of real time moves 1/30 s through the clip; at pitch 0 the position
    // stands still and the clip does not end.
    float step = dt * std::fabs(pitch);
    if (playing_) {
        position_ += step;
        float len = clip ? clip->length : 0.f;
        if (len > 0 && position_ >= len - kEndEpsilon) {
            if (loop) {
                // Keeps the overshoot: 2.1 s into a 2 s clip becomes 0.1 s. The backend is not
                // told, as it was given the loop flag.
                position_ = std::fmod(position_, len);
            } else {
                playing_ = false;
                position_ = 0;
                b.Stop(mainVoice_, 0);
            }
        }
    }
    for (auto it = voices_.begin(); it != voices_.end();) {
        it->position += step;
        float len = it->clip->length;
        if (len > 0 && it->position >= len - kEndEpsilon) {
            b.Stop(it->id, 0);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    // Comes last because either part above may have ended the final voice.
    if (!playing_ && voices_.empty()) Unregister();
}

VoiceParams AudioSource::Params(float volumeScale, bool loops) const {
    VoiceParams p;
    p.volume = mute ? 0.f : std::clamp(volume * volumeScale, 0.f, 1.f);
    p.pitch = pitch;
    p.loop = loops;
    p.brightness = std::clamp(brightness, 0.f, 1.f);
    p.spatial = spatial;
    p.position = Xform().Position();
    p.minDistance = minDistance;
    p.maxDistance = maxDistance;
    return p;
}

void AudioSource::SyncBackend() {
    AudioBackend& b = AudioBackend::Current();
    if (playing_) b.Update(mainVoice_, Params(1, loop));
    for (auto& voice : voices_) b.Update(voice.id, Params(voice.volumeScale, false));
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
    // A source that finishes leaves the list (itself only: Advance touches no other source), so
    // the next one then sits where it was.
    auto& list = Sounding();
    for (size_t i = 0; i < list.size();) {
        AudioSource* s = list[i];
        s->Advance(unscaledDt);
        if (i < list.size() && list[i] == s) ++i;
    }
}

void AudioSource::SyncAll() {
    // SyncBackend must not register or unregister a source, as that would invalidate this loop's
    // iterators.
    for (AudioSource* s : Sounding()) s->SyncBackend();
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
        .Field<&AudioSource::spatial>("spatial")
        .Field<&AudioSource::minDistance>("minDistance")
        .Field<&AudioSource::maxDistance>("maxDistance")
        .Field<&AudioSource::brightness>("brightness")
        .Field<&AudioSource::fadeTime>("fadeTime")
        .Field<&AudioSource::plays>("plays")
        .Field<&AudioSource::oneShots>("oneShots")
        .Property<&AudioSource::IsPlaying>("isPlaying")
        .Property<&AudioSource::PlaybackTime>("time")
        .Method<&AudioSource::Play>("Play")
        .Method<&AudioSource::Stop>("Stop")
        .Method<&AudioSource::PlayOneShotOfClip>("PlayOneShot");
}

}  // namespace ah
