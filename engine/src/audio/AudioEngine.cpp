/*
 * Forwards music and effect calls to a replaceable backend after turning file names into full
 * paths and limiting volume, pan and gain. The music volume and the current music's name are kept
 * here, so they outlast a change of backend. A file that can't be found never reaches the backend.
 * The single instance is made on first use, and update has to be called for the backend to
 * advance.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/VirtualAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/services/FileUtils.h"

#include <algorithm>

namespace engine {

namespace {

std::unique_ptr<AudioEngine>& instanceSlot() {
    static std::unique_ptr<AudioEngine> instance;
    return instance;
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    auto& instance = instanceSlot();
    if (!instance) instance.reset(new AudioEngine());
    return instance.get();
}

void AudioEngine::destroyInstance() { instanceSlot().reset(); }

AudioEngine::AudioEngine() : _backend(std::make_unique<VirtualAudioBackend>()) {}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // The outgoing backend is silenced before it is destroyed. Passing null puts the virtual
    // backend in, so _backend is set afterwards and the other methods can use it unchecked.
    if (_backend) {
        _backend->stopMusic(true);
        _backend->stopAllEffects();
    }
    _backend = backend ? std::move(backend) : std::make_unique<VirtualAudioBackend>();
    _backend->setMusicVolume(_musicVolume);
}

std::string AudioEngine::resolve(const std::string& filename) const {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(filename);
    if (path.empty()) log("AudioEngine: sound file not found: %s", filename.c_str());
    return path;
}

void AudioEngine::playBackgroundMusic(const std::string& filename, bool loop) {
    _backend->stopMusic(false);
    // Set before the lookup, so the name is remembered even if the file is missing; the old music
    // has been stopped by then too.
    _currentMusic = filename;
    const std::string path = resolve(filename);
    if (path.empty()) return;
    _backend->setMusicVolume(_musicVolume);
    if (!_backend->playMusic(path, loop)) log("AudioEngine: could not play music %s", filename.c_str());
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    _backend->stopMusic(releaseData);
    if (releaseData) _currentMusic.clear();
}

bool AudioEngine::isBackgroundMusicPlaying() const { return _backend->isMusicPlaying(); }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // NaN compares false both ways; keep the old volume rather than store it.
    if (!(volume == volume)) return;
    _musicVolume = std::clamp(volume, 0.0f, 1.0f);
    _backend->setMusicVolume(_musicVolume);
}

void AudioEngine::preloadEffect(const std::string& filename) {
    const std::string path = resolve(filename);
    if (!path.empty() && !_backend->preloadEffect(path)) log("AudioEngine: could not load effect %s", filename.c_str());
}

void AudioEngine::unloadEffect(const std::string& filename) {
    // Looked up directly rather than through resolve, so a missing file is not logged here.
    const std::string path = FileUtils::getInstance()->fullPathForFilename(filename);
    if (!path.empty()) _backend->unloadEffect(path);
}

unsigned AudioEngine::playEffect(const std::string& filename, bool loop, float pitch, float pan, float gain) {
    _effectHistory.push_back(filename);
    const std::string path = resolve(filename);
    // 0 stands for no effect, and stopEffect ignores it.
    if (path.empty()) return 0;
    return _backend->playEffect(path, loop, pitch, std::clamp(pan, -1.0f, 1.0f), std::clamp(gain, 0.0f, 1.0f));
}

void AudioEngine::stopEffect(unsigned effectId) {
    if (effectId != 0) _backend->stopEffect(effectId);
}

void AudioEngine::stopAllEffects() { _backend->stopAllEffects(); }

void AudioEngine::update(float dt) { _backend->update(dt); }

}  // namespace engine
