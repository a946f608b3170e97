/*
 * Drives the audio engine on a virtual clock: playback moves on when a test calls advance, which
 * feeds update with fixed frame steps. The fixture rebuilds the file and audio singletons around
 * each test, so tracks, volume and effect history do not leak from one to the next. Most
 * expectations use the engine's own getters; effect counts and the volume that reaches the output
 * are read from its backend.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>

using engine::AudioEngine;

namespace {

constexpr const char* kTone = "tone_half_second.mp3";

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::destroyInstance();
        auto* files = engine::FileUtils::getInstance();
        files->setDefaultResourceRootPath(TAVREL_TEST_DATA_DIR "/services");
        files->setSearchPaths({"sounds"});
        // The search path is in place before the engine is made, so a bare name such as the tone's
        // resolves from the first call.
        AudioEngine::destroyInstance();
        audio = AudioEngine::getInstance();
    }
    void TearDown() override {
        AudioEngine::destroyInstance();
        engine::FileUtils::destroyInstance();
    }

    // Advances the virtual clock in 60 fps frames.
    void advance(double seconds) {
        // The tolerance keeps rounding in the summed steps from adding a frame: 0.45 s gives 27
        // updates and 1.0 s gives 60.
        for (double t = 0.0; t < seconds - 1e-9; t += 1.0 / 60.0) audio->update(1.0f / 60.0f);
    }

    AudioEngine* audio = nullptr;
};

TEST_F(AudioEngineTest, VirtualBackendMeasuresTheRealLengthOfAnMp3) {
    engine::VirtualAudioBackend backend;
    const std::string tone = engine::FileUtils::getInstance()->fullPathForFilename(kTone);
    // Half a second of sound plus the encoder's padding frames.
    EXPECT_NEAR(backend.lengthOfFile(tone), 0.55, 0.06);
    const std::string notMp3 = engine::FileUtils::getInstance()->fullPathForFilename("not_an_mp3.mp3");
    // A negative length is the failure answer, so zero or more means the file was measured.
    EXPECT_LT(backend.lengthOfFile(notMp3), 0.0);
}

TEST_F(AudioEngineTest, NonLoopingTrackStopsPlayingAfterItsLength) {
    audio->playBackgroundMusic(kTone, false);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // The measured length lies between 0.49 and 0.61 s, so 0.45 s is still inside the track and
    // the total of 0.65 s below is past its end.
    advance(0.45);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    advance(0.2);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // The channel still names the track that ended by itself.
    EXPECT_EQ(audio->getCurrentBackgroundMusic(), kTone);
}

TEST_F(AudioEngineTest, LoopingTrackPlaysUntilStopped) {
    audio->playBackgroundMusic(kTone, true);
    advance(3.0);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    audio->stopBackgroundMusic(false);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getCurrentBackgroundMusic(), kTone);

    audio->playBackgroundMusic(kTone, true);
    // The flag decides whether the name survives the stop: false above kept it, true clears it.
    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getCurrentBackgroundMusic(), "");
}

TEST_F(AudioEngineTest, MissingOrUndecodableMusicPlaysNothingAndReplacesTheTrack) {
    for (const char* name : {"missing.mp3", "not_an_mp3.mp3"}) {
        SCOPED_TRACE(name);
        audio->playBackgroundMusic(kTone, true);
        // The tone is looping at this point, so silence afterwards proves that the failed request
        // ended it.
        audio->playBackgroundMusic(name, true);
        EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    }
}

TEST_F(AudioEngineTest, VolumeIsClampedAndCarriesOverToTheNextTrack) {
    const std::pair<float, float> cases[] = {{0.4f, 0.4f}, {-0.5f, 0.0f}, {1.7f, 1.0f}};
    for (const auto& [asked, kept] : cases) {
        audio->setBackgroundMusicVolume(asked);
        EXPECT_EQ(audio->getBackgroundMusicVolume(), kept);
    }
    audio->setBackgroundMusicVolume(0.25f);
    audio->playBackgroundMusic(kTone, false);
    audio->stopBackgroundMusic(true);
    audio->playBackgroundMusic(kTone, true);
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.25f);
    // The cast is unchecked and relies on the engine running on the virtual backend in this test
    // program.
    auto* backend = static_cast<engine::VirtualAudioBackend*>(audio->getBackend());
    EXPECT_EQ(backend->getMusicVolume(), 0.25f);
}

TEST_F(AudioEngineTest, EffectsOverlapEndByThemselvesAndAreAllRecorded) {
    audio->preloadEffect(kTone);
    const unsigned first = audio->playEffect(kTone);
    const unsigned second = audio->playEffect(kTone, false, 1.0f, 0.0f, 1.0f);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    // Zero is the id of an effect that did not start, which is why both real ids are compared with
    // it above.
    EXPECT_EQ(audio->playEffect("missing.mp3"), 0u);

    auto* backend = static_cast<engine::VirtualAudioBackend*>(audio->getBackend());
    EXPECT_EQ(backend->getPlayingEffectCount(), 2u);
    advance(1.0);
    EXPECT_EQ(backend->getPlayingEffectCount(), 0u);

    // The history lists requests in call order, the failed one included; the preload adds no
    // entry.
    const std::vector<std::string> expected = {kTone, kTone, "missing.mp3"};
    EXPECT_EQ(audio->getEffectHistory(), expected);
}

}  // namespace
