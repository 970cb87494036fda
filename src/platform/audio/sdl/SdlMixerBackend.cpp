/*
 * Plays voices on SDL_mixer channels, with loaded clips cached by path. Start lets the mixer pick
 * a free channel and records the pairing in two maps, one each way, so that Update and Stop can
 * find the channel by voice. If the constructor cannot open the audio, open_ stays false, Start
 * returns early and the maps stay empty.
 */
#include "platform/audio/sdl/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace ah {

namespace {
constexpr int kChannels = 32;  // voices that can sound at once; a busy mixer drops new ones

// Adding 0.5 rounds to the nearest step: with a maximum of 128, 0.3 gives 38.4 and so 38.
int MixVolume(float v) {
    return static_cast<int>(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

void SdlMixerBackend::ChunkFree::operator()(Mix_Chunk* c) const {
    Mix_FreeChunk(c);
}

SdlMixerBackend::SdlMixerBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("Audio: SDL audio could not start: ") + SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Error(std::string("Audio: the mixer could not open the device: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
}

SdlMixerBackend::~SdlMixerBackend() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    // Chunks are freed while the mixer is still open; left to the member's own destruction, they
    // would go after Mix_CloseAudio.
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerBackend::ChunkFor(const AudioClip& clip) {
    auto it = chunks_.find(clip.path);
    if (it != chunks_.end()) return it->second.get();
    std::string dir = Engine::Exists() ? Engine::Current().AssetsDir() : std::string("assets");
    std::string file = (std::filesystem::path(dir) / clip.path).string();
    Mix_Chunk* c = Mix_LoadWAV(file.c_str());
    // A clip that cannot be decoded is remembered as silent, so it is reported once.
    if (!c) Log::Warning("Audio: " + file + " could not be loaded: " + Mix_GetError());
    auto& slot = chunks_[clip.path];
    slot.reset(c);
    return c;
}

void SdlMixerBackend::Start(uint64_t voice, const AudioClip& clip, const VoiceParams& p) {
    if (!open_ || !clip.found) return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    int ch = Mix_PlayChannel(-1, chunk, p.loop ? -1 : 0);
    if (ch < 0) return;  // every channel busy
    // The channel may have finished a voice of its own accord; that voice no longer owns it.
    if (auto old = voiceOnChannel_.find(ch); old != voiceOnChannel_.end()) channelOfVoice_.erase(old->second);
    voiceOnChannel_[ch] = voice;
    channelOfVoice_[voice] = ch;
    // A channel keeps its volume from one sound to the next, so each new voice sets its own.
    Mix_Volume(ch, MixVolume(p.volume));
}

void SdlMixerBackend::Update(uint64_t voice, const VoiceParams& p) {
    auto it = channelOfVoice_.find(voice);
    if (it != channelOfVoice_.end()) Mix_Volume(it->second, MixVolume(p.volume));
}

// A voice that ended by itself keeps its entry until its channel is reused or Stop is called;
// halting the idle channel then does no harm.
void SdlMixerBackend::Stop(uint64_t voice) {
    auto it = channelOfVoice_.find(voice);
    if (it == channelOfVoice_.end()) return;
    Mix_HaltChannel(it->second);
    voiceOnChannel_.erase(it->second);
    channelOfVoice_.erase(it);
}

}  // namespace ah
