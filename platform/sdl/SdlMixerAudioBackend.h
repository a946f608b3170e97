#pragma once
// Sound through SDL2_mixer for the desktop window: the music channel streams one track,
// effects are decoded once into chunks and mixed on free channels. The mixer library is
// opened with the device (see MixerApi).

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>
#include <unordered_map>

struct _Mix_Music;
struct Mix_Chunk;

namespace platform {

struct MixerApi;

class SdlMixerAudioBackend : public engine::AudioBackend {
public:
    // Opens the audio device; null when there is none to open, with the reason in `whyNot`,
    // so the caller can keep the silent backend and say so once. The sound libraries' own
    // complaints about a missing card are kept out of the output.
    static std::unique_ptr<SdlMixerAudioBackend> create(std::string& whyNot);
    ~SdlMixerAudioBackend() override;

    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    bool playMusic(const std::string& fullPath, bool loop) override;
    void stopMusic(bool releaseData) override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;

    bool preloadEffect(const std::string& fullPath) override;
    void unloadEffect(const std::string& fullPath) override;
    unsigned playEffect(const std::string& fullPath, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned effectId) override;
    void stopAllEffects() override;

private:
    explicit SdlMixerAudioBackend(const MixerApi& mix) : _mix(mix) {}
    Mix_Chunk* chunkFor(const std::string& fullPath);
    // The mixer channel an effect still plays on, or -1 when it has finished.
    int channelOf(unsigned effectId) const;
    void releaseMusic();

    const MixerApi& _mix;
    _Mix_Music* _music = nullptr;
    std::string _musicPath;
    std::unordered_map<std::string, Mix_Chunk*> _chunks;
    struct PlayingEffect {
        int channel;
        Mix_Chunk* chunk;
    };
    std::unordered_map<unsigned, PlayingEffect> _effects;
    unsigned _nextEffectId = 1;
};

}  // namespace platform
