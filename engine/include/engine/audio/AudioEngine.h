#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// The game's sound: one music channel and any number of one-shot effects. Files are named
// as content names and resolved through FileUtils; a missing file logs one line and plays
// nothing. Until a backend is installed the virtual (silent) backend is used.
class AudioEngine {
public:
    static AudioEngine* getInstance();
    static void destroyInstance();

    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend() const { return _backend.get(); }

    // Starts a track in place of the current one, at the channel's current volume.
    void playBackgroundMusic(const std::string& filename, bool loop = false);
    // Stops the track; releaseData also drops its data and forgets the current file.
    void stopBackgroundMusic(bool releaseData = false);
    bool isBackgroundMusicPlaying() const;
    // The file of the current (or last stopped, not released) track; "" when none.
    const std::string& getCurrentBackgroundMusic() const { return _currentMusic; }
    // The volume belongs to the channel and carries over to later tracks. Clamped to 0..1.
    float getBackgroundMusicVolume() const { return _musicVolume; }
    void setBackgroundMusicVolume(float volume);

    void preloadEffect(const std::string& filename);
    void unloadEffect(const std::string& filename);
    // Returns the effect's id, or 0 when nothing could be played.
    unsigned playEffect(const std::string& filename, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned effectId);
    void stopAllEffects();

    // Every effect the game asked to play since start (or the last clear), in order.
    const std::vector<std::string>& getEffectHistory() const { return _effectHistory; }
    void clearEffectHistory() { _effectHistory.clear(); }

    // Advances the backend clock. The main loop calls it every frame with the real frame
    // time, not the scaled one: the game's time scale never changes audio.
    void update(float dt);

private:
    AudioEngine();
    std::string resolve(const std::string& filename) const;

    std::unique_ptr<AudioBackend> _backend;
    std::string _currentMusic;
    float _musicVolume = 1.0f;
    std::vector<std::string> _effectHistory;
};

}  // namespace engine
