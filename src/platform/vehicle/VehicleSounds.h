// The sounds of one vehicle, one AudioSource per VehicleSound, each on its own object (named
// after the sound) under the vehicle's child "All Audio Sources"; switching that child off
// silences the vehicle. Objects and sources the scene already has are used, missing ones made
// (placed in the world at the vehicle, so other vehicles are heard from where they are).
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/engine/Ref.h"
#include "platform/vehicle/VehicleExtension.h"

namespace ah {

class SceneObject;
class AudioSource;
class AudioClip;

class VehicleSounds {
  public:
    static constexpr int kCount = 10;
    static constexpr const char* kGroupName = "All Audio Sources";

    /// Finds or creates the group child and one source per sound under it.
    explicit VehicleSounds(SceneObject& vehicle);

    /// Start (restart) a sound; the engine, wind, brake and boost loop. `clip` replaces the
    /// source's clip when given.
    void Play(VehicleSound s, const std::shared_ptr<AudioClip>& clip = nullptr);
    /// A one-off sound on top of whatever plays (gear shift, crash), at `pitch`.
    void PlayOneShot(VehicleSound s, float volume = 1, const std::shared_ptr<AudioClip>& clip = nullptr,
                     float pitch = 1);
    /// Brightness (0..1 high-frequency share) of a sound's source.
    void SetBrightness(VehicleSound s, float brightness);
    void Stop(VehicleSound s);
    void Set(VehicleSound s, float volume, float pitch);
    /// Set and SetBrightness at once (the engine's voice, every frame).
    void Set(VehicleSound s, float volume, float pitch, float brightness);
    /// A loop's frame: started when `start` and not playing, stopped when `stop` and playing,
    /// then, while it plays, set to `volume` and `pitch`.
    void Step(VehicleSound s, bool start, bool stop, float volume, float pitch,
              const std::shared_ptr<AudioClip>& clip);
    /// A loop that is off (most of them, most frames) answers without asking its source.
    bool IsPlaying(VehicleSound s) const { return on_[Index(s)] && SourcePlaying(s); }
    /// How often a sound was started since the vehicle was built (tests read this).
    int StartCount(VehicleSound s) const { return starts_[Index(s)]; }
    float Volume(VehicleSound s) const { return volume_[Index(s)]; }
    float Pitch(VehicleSound s) const { return pitch_[Index(s)]; }
    /// The group child (may have been destroyed by the scene: then sounds do nothing).
    SceneObject* Group() const { return group_.Get(); }
    /// The source of a sound (nullptr once the scene destroyed it).
    AudioSource* Source(VehicleSound s) const;
    static const char* Name(VehicleSound s);

  private:
    static int Index(VehicleSound s) { return static_cast<int>(s); }
    static bool Loops(VehicleSound s);
    bool Audible() const;
    bool SourcePlaying(VehicleSound s) const;  // of a loop that is on
    Ref<SceneObject> group_;
    std::array<Ref<AudioSource>, kCount> sources_{};
    std::array<int, kCount> starts_{};
    std::array<bool, kCount> on_{};  // a loop was started and not stopped
    std::array<float, kCount> volume_{};
    std::array<float, kCount> pitch_{};
};

}  // namespace ah
