// Plays audio clips from a scene object.
// - Play restarts the main clip from its beginning; Stop ends it. PlayOneShot starts an extra
//   voice that overlaps whatever plays and cannot be stopped on its own (Stop ends all voices).
// - Sound runs in real (unscaled) time, so it plays on while the game is paused. A non-looping
//   clip stops after length / pitch seconds (the pitch may change while it plays); a clip of
//   unknown length plays until stopped. The audio module advances voices at each frame's start.
// - playOnAwake plays the clip each time the source becomes enabled in an active object;
//   disabling the source or deactivating its object stops it.
// - `spatial` places the voices at the source's object, heard from the active camera, falling
//   off past `minDistance`; otherwise they sound the same wherever the camera is (music, UI).
// - `brightness` (0..1) muffles the high frequencies (an engine off load sounds duller).
// - `fadeTime` > 0 fades the main clip in on Play and out on Stop, also when the scene unloads,
//   so the music of one scene crossfades into the next. The source counts it stopped at once.
// - `plays` and `oneShots` count the starts, for tests and the harness.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Core.h"

namespace ah {

class AudioSource : public Component {
  public:
    std::shared_ptr<AudioClip> clip;  // the main clip
    float volume = 1;                 // 0..1
    float pitch = 1;                  // playback speed factor
    bool loop = false;                // restart the main clip at its end
    bool playOnAwake = true;          // play when enabled
    bool mute = false;                // silent but still playing
    bool spatial = false;             // placed in the world at this object
    float minDistance = 2;            // m: full volume within, for a spatial source
    float maxDistance = 400;          // m: no further fall-off beyond
    float brightness = 1;             // 0..1 high-frequency share
    float fadeTime = 0;               // s: main clip fades in on Play and out on Stop
    int plays = 0;                    // Play calls that started the clip
    int oneShots = 0;                 // PlayOneShot calls that started a voice

    /// Start the main clip from the beginning (restarts it when it plays). No clip: nothing.
    void Play();
    /// Stop the main clip and every one-shot.
    void Stop();
    /// Start `oneShot` (or the main clip when null) once, overlapping; volume x volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot = nullptr, float volumeScale = 1);
    /// The main clip is playing.
    bool IsPlaying() const { return playing_; }
    /// One-shot voices still sounding.
    int OneShotsPlaying() const { return static_cast<int>(voices_.size()); }
    /// Seconds of the main clip played (at its own rate).
    float PlaybackTime() const { return position_; }

    ~AudioSource() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Audio module: advance every playing source by `unscaledDt` real seconds.
    static void AdvanceAll(float unscaledDt);
    /// Audio module, once per frame after the scene moved: hand every voice's volume, pitch and
    /// position to the backend.
    static void SyncAll();
    /// Sources currently registered as sounding (for the module and tests).
    static int SoundingCount();

    static void Reflect(TypeBuilder<AudioSource>& t);

  private:
    struct Voice {
        uint64_t id;
        std::shared_ptr<AudioClip> clip;
        float position;
        float volumeScale;
    };
    void PlayOneShotOfClip() { PlayOneShot(); }  // bindable form
    void Advance(float dt);
    void SyncBackend();
    VoiceParams Params(float volumeScale, bool loops) const;
    void Register();
    void Unregister();
    bool playing_ = false;
    float position_ = 0;
    uint64_t mainVoice_ = 0;
    std::vector<Voice> voices_;
    bool registered_ = false;
};

}  // namespace ah
