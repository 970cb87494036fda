// The sounds of one vehicle, one channel per VehicleSound, gathered under the vehicle's child
// object "All Audio Sources" (switching that child off silences the vehicle). A channel plays
// through an AudioSource on that child; the controller only drives it through this class.
#pragma once

#include <array>
#include <string>

#include "platform/engine/Ref.h"
#include "platform/vehicle/VehicleExtension.h"

namespace ah {

class SceneObject;
class AudioSource;

class VehicleSounds {
public:
    static constexpr int kCount = 8;
    static constexpr const char* kGroupName = "All Audio Sources";

    /// Finds or creates the group child and one source per sound under it.
    explicit VehicleSounds(SceneObject& vehicle);

    /// Start (restart) a sound; loops for the engine and wind.
    void Play(VehicleSound s);
    /// A one-off sound on top of whatever plays (gear shift, crash).
    void PlayOneShot(VehicleSound s, float volume = 1);
    void Stop(VehicleSound s);
    void Set(VehicleSound s, float volume, float pitch);
    bool IsPlaying(VehicleSound s) const;
    /// How often a sound was started since the vehicle was built (tests read this).
    int StartCount(VehicleSound s) const { return starts_[Index(s)]; }
    float Volume(VehicleSound s) const { return volume_[Index(s)]; }
    float Pitch(VehicleSound s) const { return pitch_[Index(s)]; }
    /// The group child (may have been destroyed by the scene: then sounds do nothing).
    SceneObject* Group() const { return group_.Get(); }
    static const char* Name(VehicleSound s);

private:
    static int Index(VehicleSound s) { return static_cast<int>(s); }
    AudioSource* Source(VehicleSound s) const;
    Ref<SceneObject> group_;
    std::array<Ref<AudioSource>, kCount> sources_{};
    std::array<int, kCount> starts_{};
    std::array<bool, kCount> playing_{};
    std::array<float, kCount> volume_{};
    std::array<float, kCount> pitch_{};
};

}  // namespace ah
