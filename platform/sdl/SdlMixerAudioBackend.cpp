/*
 * Plays music and effects through the function table that MixerApi loads. create opens the device,
 * and the destructor stops the sound, frees the data and closes it. chunkFor keeps decoded effects
 * by path until they are unloaded; playEffect notes the channel and chunk under a new id, and
 * channelOf checks that note against the mixer before a single effect is halted.
 */
#include "sdl/SdlMixerAudioBackend.h"

#include "sdl/MixerApi.h"

#include "engine/core/Log.h"
#include "engine/services/FileUtils.h"

#include <SDL.h>

#if TAVREL_QUIET_ALSA
#include <alsa/asoundlib.h>
#endif

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkSize = 2048;
constexpr int kMixChannels = 32;

// With MIX_MAX_VOLUME at 128, a volume of 0.5 becomes 64.
int mixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Constant-sum panning: the far side fades out while the near side stays at full level.
void applyPan(const MixerApi& mix, int channel, float pan) {
    const float p = std::clamp(pan, -1.0f, 1.0f);
    // A pan of 0.5 gives 128 on the left (127.5 rounded) and 255 on the right; 0 gives 255 on
    // both. The clamp above keeps the results within a Uint8.
    const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - p)));
    const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + p)));
    mix.setPanning(channel, left, right);
}

#if TAVREL_QUIET_ALSA
// ALSA writes a line to stderr for each step of a failed look for a card; SDL's own error
// says what matters.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

}  // namespace

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::create(std::string& whyNot) {
#if TAVREL_QUIET_ALSA
    // Installed before SDL looks for a device, since the lines to be silenced are written during
    // that look.
    snd_lib_error_set_handler(ignoreAlsaError);
#endif
    const MixerApi* mix = MixerApi::load(whyNot);
    if (!mix) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        whyNot = SDL_GetError();
        return nullptr;
    }
    mix->init(MIX_INIT_MP3);
    if (mix->openAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) != 0) {
        // Copied before the clean-up calls, which could replace SDL's error text.
        whyNot = Mix_GetError();
        mix->quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    mix->allocateChannels(kMixChannels);
    return std::unique_ptr<SdlMixerAudioBackend>(new SdlMixerAudioBackend(*mix));
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    // Channels and music stop before their data is freed, so the mixer never reads freed samples,
    // and the device closes only after that.
    _mix.haltChannel(-1);
    releaseMusic();
    for (auto& [path, chunk] : _chunks) _mix.freeChunk(chunk);
    _mix.closeAudio();
    _mix.quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudioBackend::releaseMusic() {
    _mix.haltMusic();
    if (_music) _mix.freeMusic(_music);
    _music = nullptr;
    _musicPath.clear();
}

bool SdlMixerAudioBackend::playMusic(const std::string& fullPath, bool loop) {
    // Asking for the current track again reuses the loaded data. A failed load leaves _music null,
    // so the next call tries the file again.
    if (!_music || fullPath != _musicPath) {
        releaseMusic();
        _music = _mix.loadMusic(fullPath.c_str());
        if (!_music) {
            engine::log("SdlMixerAudioBackend: cannot load %s: %s", fullPath.c_str(), Mix_GetError());
            return false;
        }
        _musicPath = fullPath;
    }
    // Halting first keeps a fade-out in progress from blocking the new track.
    _mix.haltMusic();
    return _mix.playMusic(_music, loop ? -1 : 0) == 0;
}

// Keeping the data lets a later playMusic of the same path start without loading.
void SdlMixerAudioBackend::stopMusic(bool releaseData) {
    if (releaseData)
        releaseMusic();
    else
        _mix.haltMusic();
}

bool SdlMixerAudioBackend::isMusicPlaying() const { return _mix.playingMusic() != 0; }

void SdlMixerAudioBackend::setMusicVolume(float volume) { _mix.volumeMusic(mixerVolume(volume)); }

Mix_Chunk* SdlMixerAudioBackend::chunkFor(const std::string& fullPath) {
    if (auto loaded = _chunks.find(fullPath); loaded != _chunks.end()) return loaded->second;
    // Read whole, then decoded from memory: one read instead of the decoder's many small ones.
    const std::vector<uint8_t> bytes = engine::FileUtils::readContentFile(fullPath);
    SDL_RWops* stream = bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    // The 1 makes the call free the stream. The chunk holds its own decoded samples, so the file's
    // bytes may go when this method returns.
    Mix_Chunk* chunk = stream ? _mix.loadChunk(stream, 1) : nullptr;
    if (!chunk) {
        engine::log("SdlMixerAudioBackend: cannot load %s: %s", fullPath.c_str(), Mix_GetError());
        return nullptr;
    }
    // Only successes are kept; a file that failed is read again on the next request.
    _chunks.emplace(fullPath, chunk);
    return chunk;
}

bool SdlMixerAudioBackend::preloadEffect(const std::string& fullPath) { return chunkFor(fullPath) != nullptr; }

void SdlMixerAudioBackend::unloadEffect(const std::string& fullPath) {
    const auto loaded = _chunks.find(fullPath);
    if (loaded == _chunks.end()) return;
    for (auto it = _effects.begin(); it != _effects.end();) {
        if (it->second.chunk == loaded->second) {
            // A channel still playing the chunk must stop before the chunk is freed. channelOf
            // keeps a stale entry from halting a sound that has since taken the channel.
            if (channelOf(it->first) >= 0) _mix.haltChannel(it->second.channel);
            it = _effects.erase(it);
        } else {
            ++it;
        }
    }
    _mix.freeChunk(loaded->second);
    _chunks.erase(loaded);
}

unsigned SdlMixerAudioBackend::playEffect(const std::string& fullPath, bool loop,
                                          float /*pitch: the mixer plays at one speed*/, float pan, float gain) {
    Mix_Chunk* chunk = chunkFor(fullPath);
    if (!chunk) return 0;
    // The first -1 asks for any free channel; as a loop count, -1 repeats without end and 0 plays
    // once.
    const int channel = _mix.playChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return 0;  // every channel is busy: the effect is dropped
    // A channel keeps its volume from one sound to the next, so it is set on every play.
    _mix.volume(channel, mixerVolume(gain));
    applyPan(_mix, channel, pan);
    // A channel carries one effect at a time; ids of what played there before are done.
    std::erase_if(_effects, [channel](const auto& entry) { return entry.second.channel == channel; });
    const unsigned id = _nextEffectId++;
    // 0 is what a failed play returns, so the counter skips it when it wraps.
    if (_nextEffectId == 0) _nextEffectId = 1;
    _effects[id] = {channel, chunk};
    return id;
}

// A finished effect keeps its entry until it is stopped, its chunk is unloaded or its channel is
// reused, so the entry alone does not prove that it still plays.
int SdlMixerAudioBackend::channelOf(unsigned effectId) const {
    const auto playing = _effects.find(effectId);
    if (playing == _effects.end()) return -1;
    const int channel = playing->second.channel;
    const bool stillOurs = _mix.playing(channel) && _mix.chunkOn(channel) == playing->second.chunk;
    return stillOurs ? channel : -1;
}

void SdlMixerAudioBackend::stopEffect(unsigned effectId) {
    const int channel = channelOf(effectId);
    if (channel >= 0) _mix.haltChannel(channel);
    _effects.erase(effectId);
}

void SdlMixerAudioBackend::stopAllEffects() {
    // Channel -1 stands for every effect channel; the music is separate and plays on.
    _mix.haltChannel(-1);
    _effects.clear();
}

}  // namespace platform
