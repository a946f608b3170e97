/*
 * Sends each named sound effect through one shared set of playback settings and steps the engine's
 * background music volume down for whoever runs a fade.
 */
#include "app/SEManager.h"

#include "engine/audio/AudioEngine.h"

namespace {
engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }
}  // namespace

SEManager* SEManager::shareSEManager() {
    static SEManager* instance = new SEManager();
    return instance;
}

void SEManager::preloadEffects() {
    for (const char* file : {kButton, kCutRope, kFailure, kFinishEscape, kGetItem, kStartEscape}) {
        audio()->preloadEffect(file);
    }
}

void SEManager::playOnce(const char* file) { audio()->playEffect(file, false, 1.0f, 0.0f, 1.0f); }

void SEManager::playButton() { playOnce(kButton); }
void SEManager::playCutRope() { playOnce(kCutRope); }
void SEManager::playFailure() { playOnce(kFailure); }
void SEManager::playFinishEscape() { playOnce(kFinishEscape); }
void SEManager::playGetItem() { playOnce(kGetItem); }
void SEManager::playStartEscape() { playOnce(kStartEscape); }

// The owner calls this repeatedly until it returns true. With dt 0.25 and volume 0.5, two calls
// set 0.25 and then 0, both returning false; the third computes -0.25 and returns true.
bool SEManager::fadeOutStep(float dt) {
    const float volume = audio()->getBackgroundMusicVolume() - dt;
    if (volume < 0.0f) return true;
    audio()->setBackgroundMusicVolume(volume);
    return false;
}
