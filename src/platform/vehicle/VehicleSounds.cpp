/*
 * Ties each vehicle sound to an audio source in the scene and keeps its own record of starts,
 * volume and pitch. The constructor adopts or creates the objects; later calls reach a source
 * through a reference that may have gone empty, so they test it first. Step drives the loops,
 * choosing between Play, Stop and Set by IsPlaying, while PlayOneShot leaves the on/off state
 * alone.
 */
#include "platform/vehicle/VehicleSounds.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"

namespace ah {

namespace {
// Indexed by the enum's value, so the order must match VehicleSound; the constructor also finds
// scene objects by these names.
const char* kNames[VehicleSounds::kCount] = {"Engine", "Wind",  "Brake",       "GearShift", "Boost",
                                             "Turbo",  "Crash", "EngineStart", "Skid",      "AirBrake"};
}

const char* VehicleSounds::Name(VehicleSound s) {
    return kNames[Index(s)];
}

bool VehicleSounds::Loops(VehicleSound s) {
    return s == VehicleSound::Engine || s == VehicleSound::Wind || s == VehicleSound::Brake ||
           s == VehicleSound::Boost || s == VehicleSound::Skid;
}

VehicleSounds::VehicleSounds(SceneObject& vehicle) {
    Scene& scene = vehicle.GetScene();
    Transform* group = vehicle.Xform().Find(kGroupName);
    SceneObject& g = group ? group->Object() : scene.CreateObject(kGroupName, &vehicle.Xform());
    group_ = &g;
    for (int i = 0; i < kCount; ++i) {
        auto s = static_cast<VehicleSound>(i);
        Transform* t = g.Xform().Find(kNames[i]);
        SceneObject& o = t ? t->Object() : scene.CreateObject(kNames[i], &g.Xform());
        AudioSource* src = o.GetComponent<AudioSource>();
        // A source found in the scene keeps its own settings; these defaults go to new ones.
        if (!src) {
            src = &o.AddComponent<AudioSource>();
            src->playOnAwake = false;
            src->loop = Loops(s);
            src->spatial = true;
            src->minDistance = 8;  // the chase camera's distance: the player's own vehicle at full volume
            src->maxDistance = 250;
        }
        sources_[i] = src;
    }
    volume_.fill(1);
    pitch_.fill(1);
}

AudioSource* VehicleSounds::Source(VehicleSound s) const {
    return sources_[Index(s)].Get();
}

bool VehicleSounds::Audible() const {
    SceneObject* g = group_.Get();
    return g && g->ActiveInHierarchy();
}

void VehicleSounds::Play(VehicleSound s, const std::shared_ptr<AudioClip>& clip) {
    if (!Audible()) return;
    starts_[Index(s)]++;
    // A sound that does not loop stays off here, so IsPlaying answers false even while it is
    // heard.
    on_[Index(s)] = Loops(s);
    if (AudioSource* src = Source(s)) {
        if (clip) src->clip = clip;
        src->Play();
    }
}

void VehicleSounds::PlayOneShot(VehicleSound s, float volume, const std::shared_ptr<AudioClip>& clip,
                                float pitch) {
    if (!Audible()) return;
    starts_[Index(s)]++;
    volume_[Index(s)] = volume;
    pitch_[Index(s)] = pitch;
    if (AudioSource* src = Source(s)) {
        // The pitch stays on the source afterwards, whereas the volume goes with this shot and
        // src->volume is untouched.
        src->pitch = pitch;
        src->PlayOneShot(clip ? clip : src->clip, volume);
    }
}

void VehicleSounds::SetBrightness(VehicleSound s, float brightness) {
    if (AudioSource* src = Source(s)) src->brightness = brightness;
}

void VehicleSounds::Stop(VehicleSound s) {
    // Cleared first, so the loop counts as off even when its source is gone.
    on_[Index(s)] = false;
    if (AudioSource* src = Source(s)) src->Stop();
}

void VehicleSounds::Set(VehicleSound s, float volume, float pitch) {
    volume_[Index(s)] = volume;
    pitch_[Index(s)] = pitch;
    if (AudioSource* src = Source(s)) {
        src->volume = volume;
        src->pitch = pitch;
    }
}

void VehicleSounds::Set(VehicleSound s, float volume, float pitch, float brightness) {
    volume_[Index(s)] = volume;
    pitch_[Index(s)] = pitch;
    if (AudioSource* src = Source(s)) {
        src->volume = volume;
        src->pitch = pitch;
        src->brightness = brightness;
    }
}

void VehicleSounds::Step(VehicleSound s, bool start, bool stop, float volume, float pitch,
                         const std::shared_ptr<AudioClip>& clip) {
    // Play does nothing while the group is inactive, so IsPlaying is asked again below rather than
    // assumed.
    if (start && !IsPlaying(s)) [[unlikely]]
        Play(s, clip);
    if (stop && IsPlaying(s)) [[unlikely]]
        Stop(s);
    if (IsPlaying(s)) Set(s, volume, pitch);
}

bool VehicleSounds::SourcePlaying(VehicleSound s) const {
    // A source without a clip stays silent: then the loop's own on/off state answers.
    if (!Audible()) return false;
    // Answering false for a missing source or clip would make Step call Play on every frame that
    // asks for a start.
    AudioSource* src = Source(s);
    return !src || !src->clip || src->IsPlaying();
}

}  // namespace ah
