#pragma once

#include <string>

namespace engine {

// What the audio engine asks of a sound output. Paths are full paths of existing files.
// A backend that cannot load a file reports failure and plays nothing.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Replaces the current track. False when the file could not be loaded.
    virtual bool playMusic(const std::string& fullPath, bool loop) = 0;
    // Stops the track; with releaseData the decoded data is dropped as well.
    virtual void stopMusic(bool releaseData) = 0;
    // False once a non-looping track has reached its end, and after a stop.
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;

    virtual bool preloadEffect(const std::string& fullPath) = 0;
    virtual void unloadEffect(const std::string& fullPath) = 0;
    // Starts an effect and returns its id (not 0), or 0 when it could not be played.
    virtual unsigned playEffect(const std::string& fullPath, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopEffect(unsigned effectId) = 0;
    virtual void stopAllEffects() = 0;

    // Advances the backend's clock by unscaled frame time; real-time backends ignore it.
    virtual void update(float dt) { (void)dt; }
};

}  // namespace engine
