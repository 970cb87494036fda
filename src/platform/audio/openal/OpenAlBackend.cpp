/*
 * Plays each voice on an OpenAL source of its own. Open sets up the device, the context and one
 * shared filter; if the device or context fails, context_ stays null and Start, SetListener and
 * Tick return at once. Start takes a buffer from a cache and a source from a pool, sets the source
 * up through Apply and files the voice under the caller's id. Stop hands the source back through
 * Release or moves the voice to fading_, whose gain Tick steps. Nothing here watches for a sound
 * running out, so a voice holds its source until Stop is called for it.
 */
#include "platform/audio/openal/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/audio/AudioClip.h"
#include "platform/audio/WavFile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace ah {

namespace {

constexpr int kMaxSources = 64;  // voices at once; a new voice beyond them stays silent

// The efx and loopback entry points are extensions: looked up at run time.
LPALGENFILTERS genFilters = nullptr;
LPALDELETEFILTERS deleteFilters = nullptr;
LPALFILTERI filteri = nullptr;
LPALFILTERF filterf = nullptr;
LPALCLOOPBACKOPENDEVICESOFT loopbackOpen = nullptr;
LPALCRENDERSAMPLESSOFT renderSamples = nullptr;

ALCdevice* Dev(void* d) {
    return static_cast<ALCdevice*>(d);
}
ALCcontext* Ctx(void* c) {
    return static_cast<ALCcontext*>(c);
}

float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

// Our world has +z ahead of the camera and +x to its right; OpenAL's has -z ahead.
void ToAl(const Vec3& v, ALfloat out[3]) {
    // A NaN or infinite coordinate becomes 0. Only z changes sign, so (1, 2, 5) becomes (1, 2,
    // -5).
    out[0] = Finite(v.x, 0);
    out[1] = Finite(v.y, 0);
    out[2] = -Finite(v.z, 0);
}

}  // namespace

OpenAlBackend::OpenAlBackend() : OpenAlBackend(Options{}) {}

OpenAlBackend::OpenAlBackend(const Options& options) {
    Open(options);
}

void OpenAlBackend::Open(const Options& options) {
    // OpenAL Soft reports its own failures on stderr; the game says it once, below.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    if (options.loopbackRate > 0) {
        loopbackOpen = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        renderSamples =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        // Render calls renderSamples unchecked once loopback_ is set, so the loopback device is
        // opened only when both entry points were found.
        if (loopbackOpen && renderSamples) device_ = loopbackOpen(nullptr);
        loopback_ = device_ != nullptr;
    } else {
        device_ = alcOpenDevice(options.device.empty() ? nullptr : options.device.c_str());
    }
    if (!device_) {
        Log::Warning("Audio: no audio device could be opened" +
                     (options.device.empty() ? std::string() : " (" + options.device + ")") +
                     "; the game runs silent");
        return;
    }
    // A loopback device has no hardware to take a format from, so this zero-ended list names it. A
    // real device gets null instead and picks its own.
    const ALCint loopAttrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                                ALC_STEREO_SOFT,
                                ALC_FORMAT_TYPE_SOFT,
                                ALC_SHORT_SOFT,
                                ALC_FREQUENCY,
                                options.loopbackRate,
                                0};
    context_ = alcCreateContext(Dev(device_), loopback_ ? loopAttrs : nullptr);
    if (!context_ || !alcMakeContextCurrent(Ctx(context_))) {
        Log::Warning("Audio: the audio device could not be set up; the game runs silent");
        if (context_) alcDestroyContext(Ctx(context_));
        context_ = nullptr;
        alcCloseDevice(Dev(device_));
        device_ = nullptr;
        return;
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    if (alcIsExtensionPresent(Dev(device_), "ALC_EXT_EFX")) {
        genFilters = reinterpret_cast<LPALGENFILTERS>(alGetProcAddress("alGenFilters"));
        deleteFilters = reinterpret_cast<LPALDELETEFILTERS>(alGetProcAddress("alDeleteFilters"));
        filteri = reinterpret_cast<LPALFILTERI>(alGetProcAddress("alFilteri"));
        filterf = reinterpret_cast<LPALFILTERF>(alGetProcAddress("alFilterf"));
        // A non-zero filter_ stands for all four entry points being found, so the other methods
        // test just that before they use a filter.
        if (genFilters && deleteFilters && filteri && filterf) {
            genFilters(1, &filter_);
            filteri(filter_, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
            if (alGetError() != AL_NO_ERROR) filter_ = 0;
        }
    }
    Log::Info(std::string("Audio: OpenAL on ") + alcGetString(Dev(device_), ALC_DEVICE_SPECIFIER));
}

// Sources go before buffers, because OpenAL refuses to delete a buffer that a source still holds.
// Release puts the sources of live and fading voices into freeSources_, so the loop after it
// deletes those too. The context stays current until the AL objects are gone.
OpenAlBackend::~OpenAlBackend() {
    if (!context_) return;
    for (auto& [id, v] : voices_) Release(v);
    for (auto& v : fading_) Release(v);
    for (unsigned s : freeSources_) alDeleteSources(1, &s);
    for (auto& [path, b] : buffers_)
        if (b) alDeleteBuffers(1, &b);
    if (filter_) deleteFilters(1, &filter_);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Ctx(context_));
    alcCloseDevice(Dev(device_));
}

// Loads a clip on first use; 0 means no sound. slot refers into the map, so whatever is written to
// it is what later calls find.
unsigned OpenAlBackend::BufferFor(const AudioClip& clip) {
    auto it = buffers_.find(clip.path);
    if (it != buffers_.end()) return it->second;
    unsigned& slot = buffers_[clip.path];  // a clip that fails is remembered as silent: one report
    std::string dir = Engine::Exists() ? Engine::Current().AssetsDir() : std::string("assets");
    std::string file = (std::filesystem::path(dir) / clip.path).string();
    WavData wav;
    std::string why;
    if (!ReadWav(file, wav, why)) {
        Log::Warning("Audio: " + file + " " + why + "; it plays silently");
        return slot;
    }
    alGetError();
    alGenBuffers(1, &slot);
    // The size is in bytes: 1000 samples are 2000. ReadWav lets through one or two channels only,
    // so what is not stereo is mono.
    alBufferData(slot, wav.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, wav.samples.data(),
                 static_cast<ALsizei>(wav.samples.size() * sizeof(int16_t)), wav.rate);
    if (alGetError() != AL_NO_ERROR) {
        Log::Warning("Audio: " + file + " could not be handed to OpenAL; it plays silently");
        alDeleteBuffers(1, &slot);
        slot = 0;
    }
    return slot;
}

// Returns 0, which is no valid source name, when none is to be had. sourceCount_ counts the
// sources made, not those in use, so a release does not lower it.
unsigned OpenAlBackend::TakeSource() {
    if (!freeSources_.empty()) {
        unsigned s = freeSources_.back();
        freeSources_.pop_back();
        return s;
    }
    if (sourceCount_ >= kMaxSources) return 0;
    alGetError();
    unsigned s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) return 0;
    ++sourceCount_;
    return s;
}

// Leaves the source ready for the next voice. Dropping the buffer lets it be deleted later, and
// dropping the filter keeps true what Start assumes about a source it takes. Gain, pitch and
// looping may stay, as Apply sets them before the next play.
void OpenAlBackend::Release(Voice& v) {
    if (!v.source) return;
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    if (filter_) alSourcei(v.source, AL_DIRECT_FILTER, AL_FILTER_NULL);
    freeSources_.push_back(v.source);
    v.source = 0;
}

void OpenAlBackend::ApplyGain(const Voice& v) {
    alSourcef(v.source, AL_GAIN, std::clamp(Finite(v.volume * v.fade, 0), 0.f, 1.f));
}

void OpenAlBackend::Apply(Voice& v, const VoiceParams& p) {
    v.volume = p.volume;
    ApplyGain(v);
    // OpenAL takes only positive pitch, so -1.5 plays forwards as 1.5 and 0 becomes 0.01.
    alSourcef(v.source, AL_PITCH, std::clamp(std::fabs(Finite(p.pitch, 1)), 0.01f, 8.f));
    alSourcei(v.source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    if (p.spatial) {
        ALfloat pos[3];
        ToAl(p.position, pos);
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_FALSE);
        alSourcefv(v.source, AL_POSITION, pos);
        // With the inverse clamped model and rolloff 1, gain is minD divided by distance: minD 2
        // gives full gain up to 2, a quarter at 8, and no further fall past the maximum distance.
        // The floors keep minD above zero and the maximum from dropping below it.
        float minD = std::max(Finite(p.minDistance, 1), 0.01f);
        alSourcef(v.source, AL_REFERENCE_DISTANCE, minD);
        alSourcef(v.source, AL_MAX_DISTANCE, std::max(Finite(p.maxDistance, minD), minD));
        alSourcef(v.source, AL_ROLLOFF_FACTOR, 1);
    } else {
        const ALfloat zero[3] = {0, 0, 0};
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcefv(v.source, AL_POSITION, zero);
        alSourcef(v.source, AL_ROLLOFF_FACTOR, 0);
    }
    float bright = std::clamp(Finite(p.brightness, 1), 0.f, 1.f);
    if (filter_ && bright != v.brightness) {
        v.brightness = bright;
        if (bright >= 0.999f) {
            alSourcei(v.source, AL_DIRECT_FILTER, AL_FILTER_NULL);
        } else {
            filterf(filter_, AL_LOWPASS_GAIN, 1);
            filterf(filter_, AL_LOWPASS_GAINHF, std::max(bright, 0.01f));
            alSourcei(v.source, AL_DIRECT_FILTER, static_cast<ALint>(filter_));
        }
    }
}

// The buffer is looked up first, so a clip that failed to load takes no source. Apply runs before
// alSourcePlay, so a voice with a fade-in starts at gain 0 and not with a burst.
void OpenAlBackend::Start(uint64_t voice, const AudioClip& clip, const VoiceParams& p) {
    if (!context_ || !clip.found) return;
    unsigned buffer = BufferFor(clip);
    if (!buffer) return;
    unsigned source = TakeSource();
    if (!source) return;
    Voice v;
    v.source = source;
    v.brightness = 1;  // a fresh source has no filter
    if (p.fadeIn > 0) {
        v.fade = 0;
        v.fadeRate = 1 / p.fadeIn;
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    Apply(v, p);
    alSourcePlay(source);
    voices_[voice] = v;
}

void OpenAlBackend::Update(uint64_t voice, const VoiceParams& p) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) Apply(it->second, p);
}

// The rate is that of a full fade, so a voice stopped halfway through its fade-in ends sooner:
// fade 0.5 with fadeOut 2 falls by 0.5 per second and is silent after 1 second. In fading_ a voice
// has no id, so Update no longer reaches it.
void OpenAlBackend::Stop(uint64_t voice, float fadeOut) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Voice v = it->second;
    voices_.erase(it);
    if (fadeOut > 0 && std::isfinite(fadeOut) && v.fade > 0) {
        v.fadeRate = -1 / fadeOut;
        fading_.push_back(v);
    } else {
        Release(v);
    }
}

// OpenAL wants the orientation as six floats, forward and then up. An unrotated listener gives (0,
// 0, -1) and (0, 1, 0).
void OpenAlBackend::SetListener(const Vec3& position, const Quat& rotation) {
    if (!context_) return;
    ALfloat pos[3], ori[6];
    ToAl(position, pos);
    ToAl(rotation * Vec3(0, 0, 1), ori);
    ToAl(rotation * Vec3(0, 1, 0), ori + 3);
    alListenerfv(AL_POSITION, pos);
    alListenerfv(AL_ORIENTATION, ori);
}

void OpenAlBackend::Tick(float realDt) {
    if (!context_) return;
    auto step = [&](Voice& v) {
        if (v.fadeRate == 0) return;
        v.fade = std::clamp(v.fade + v.fadeRate * realDt, 0.f, 1.f);
        if (v.fade >= 1) v.fadeRate = 0;
        ApplyGain(v);
    };
    for (auto& [id, v] : voices_) step(v);
    for (auto& v : fading_) step(v);
    for (auto it = fading_.begin(); it != fading_.end();) {
        if (it->fade <= 0) {
            // Released before the erase, which destroys the Voice that names the source.
            Release(*it);
            it = fading_.erase(it);
        } else {
            ++it;
        }
    }
}

std::vector<int16_t> OpenAlBackend::Render(int frames) {
    // Two samples per frame: 480 frames make 960. Without a loopback device the result is silence
    // of that length, and a negative count gives an empty one.
    std::vector<int16_t> out(static_cast<size_t>(std::max(frames, 0)) * 2, 0);
    if (loopback_ && context_ && frames > 0) renderSamples(Dev(device_), out.data(), frames);
    return out;
}

}  // namespace ah
