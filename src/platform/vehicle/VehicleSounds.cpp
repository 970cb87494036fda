#include "platform/vehicle/VehicleSounds.h"

#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"

namespace ah {

namespace {
const char* kNames[VehicleSounds::kCount] = {"Engine", "Wind", "Brake", "GearShift", "Boost", "Turbo", "Crash",
                                             "EngineStart"};
}

const char* VehicleSounds::Name(VehicleSound s) { return kNames[Index(s)]; }

VehicleSounds::VehicleSounds(SceneObject& vehicle) {
    Transform* group = vehicle.Xform().Find(kGroupName);
    group_ = group ? &group->Object() : &vehicle.GetScene().CreateObject(kGroupName, &vehicle.Xform());
    volume_.fill(1);
    pitch_.fill(1);
}

// Until the audio sources are wired in, a channel keeps its state here: the group child's
// active flag still silences everything, as it will with real sources.
AudioSource* VehicleSounds::Source(VehicleSound) const { return nullptr; }

void VehicleSounds::Play(VehicleSound s) {
    SceneObject* g = group_.Get();
    if (!g || !g->ActiveInHierarchy()) return;
    starts_[Index(s)]++;
    // The engine, wind, brake and boost loop; the rest play once.
    playing_[Index(s)] = s == VehicleSound::Engine || s == VehicleSound::Wind || s == VehicleSound::Brake ||
                         s == VehicleSound::Boost;
}

void VehicleSounds::PlayOneShot(VehicleSound s, float volume) {
    SceneObject* g = group_.Get();
    if (!g || !g->ActiveInHierarchy()) return;
    starts_[Index(s)]++;
    volume_[Index(s)] = volume;
}

void VehicleSounds::Stop(VehicleSound s) { playing_[Index(s)] = false; }

void VehicleSounds::Set(VehicleSound s, float volume, float pitch) {
    volume_[Index(s)] = volume;
    pitch_[Index(s)] = pitch;
}

bool VehicleSounds::IsPlaying(VehicleSound s) const {
    SceneObject* g = group_.Get();
    return playing_[Index(s)] && g && g->ActiveInHierarchy();
}

}  // namespace ah
