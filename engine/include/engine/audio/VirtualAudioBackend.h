#pragma once

#include "engine/audio/AudioBackend.h"

#include <map>
#include <string>
#include <unordered_map>

namespace engine {

// An audio backend without sound output for headless runs: tracks and effects "play" on
// the virtual clock advanced by update(dt) and end after the real length of their MP3 data.
class VirtualAudioBackend : public AudioBackend {
public:
    bool playMusic(const std::string& fullPath, bool loop) override;
    void stopMusic(bool releaseData) override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override { _musicVolume = volume; }

    bool preloadEffect(const std::string& fullPath) override;
    void unloadEffect(const std::string& fullPath) override;
    unsigned playEffect(const std::string& fullPath, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned effectId) override;
    void stopAllEffects() override;

    void update(float dt) override;

    // Playing time of a decodable MP3 file in seconds, or a negative number when the file
    // is not one. Lengths are cached per path.
    double lengthOfFile(const std::string& fullPath);

    float getMusicVolume() const { return _musicVolume; }
    double getMusicPosition() const { return _musicPosition; }
    size_t getPlayingEffectCount() const { return _effects.size(); }

private:
    struct PlayingSound {
        double length = 0.0;
        double position = 0.0;
        bool loop = false;
    };

    std::unordered_map<std::string, double> _lengths;
    bool _musicPlaying = false;
    PlayingSound _music;
    double _musicPosition = 0.0;
    float _musicVolume = 1.0f;
    std::map<unsigned, PlayingSound> _effects;
    unsigned _nextEffectId = 1;
};

}  // namespace engine
