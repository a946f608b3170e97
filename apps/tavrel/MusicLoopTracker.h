#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>

namespace tavrel {

// Passes everything to the real audio backend and remembers whether the current track was
// started looping, which the audio engine itself does not keep (the dump shows it).
class MusicLoopTracker : public engine::AudioBackend {
public:
    explicit MusicLoopTracker(std::unique_ptr<engine::AudioBackend> inner) : inner_(std::move(inner)) {}

    bool musicLoops() const { return loop_; }

    bool playMusic(const std::string& fullPath, bool loop) override {
        loop_ = loop;
        return inner_->playMusic(fullPath, loop);
    }
    void stopMusic(bool releaseData) override { inner_->stopMusic(releaseData); }
    bool isMusicPlaying() const override { return inner_->isMusicPlaying(); }
    void setMusicVolume(float volume) override { inner_->setMusicVolume(volume); }
    bool preloadEffect(const std::string& fullPath) override { return inner_->preloadEffect(fullPath); }
    void unloadEffect(const std::string& fullPath) override { inner_->unloadEffect(fullPath); }
    unsigned playEffect(const std::string& fullPath, bool loop, float pitch, float pan, float gain) override {
        return inner_->playEffect(fullPath, loop, pitch, pan, gain);
    }
    void stopEffect(unsigned effectId) override { inner_->stopEffect(effectId); }
    void stopAllEffects() override { inner_->stopAllEffects(); }
    void update(float dt) override { inner_->update(dt); }

private:
    std::unique_ptr<engine::AudioBackend> inner_;
    bool loop_ = false;
};

}  // namespace tavrel
