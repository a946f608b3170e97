/*
 * Calls the sound manager and reads back what reached the audio engine, either its effect history
 * or its music volume. Both objects are shared by the whole process, so SetUp clears the history
 * and restores full volume before each test.
 */
#include "app/SEManager.h"

#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }

class SEManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio()->clearEffectHistory();
        audio()->setBackgroundMusicVolume(1.0f);
    }
};

TEST_F(SEManagerTest, EachOperationPlaysItsOwnEffectOnce) {
    auto* se = SEManager::shareSEManager();
    se->playButton();
    se->playCutRope();
    se->playStartEscape();
    se->playFinishEscape();
    se->playGetItem();
    se->playFailure();
    // Comparing the whole history also catches a wrong order or an effect played twice.
    EXPECT_EQ(audio()->getEffectHistory(),
              (std::vector<std::string>{"SE_button.mp3", "SE_CutRope.mp3", "SE_StartEscape.mp3", "SE_FinishEscape.mp3",
                                        "SE_GetItem.mp3", "SE_Failure.mp3"}));
}

TEST_F(SEManagerTest, FadeStepLowersTheVolumeByTheElapsedTime) {
    struct Case {
        float volume;
        float dt;
        bool ends;
        float volumeAfter;
    };
    const std::vector<Case> cases = {
        {1.0f, 0.25f, false, 0.75f},
        {0.3f, 0.3f, false, 0.0f},   // exactly 0 is not below 0: the fade goes on once more
        {0.0f, 0.016f, true, 0.0f},  // already silent: ends on the first run
        {0.2f, 0.5f, true, 0.2f},    // a long frame ends at once and never sets below 0
    };
    for (const Case& c : cases) {
        // The step works from the volume the engine has now, so each row sets its own start.
        audio()->setBackgroundMusicVolume(c.volume);
        EXPECT_EQ(SEManager::shareSEManager()->fadeOutStep(c.dt), c.ends) << c.volume << " - " << c.dt;
        EXPECT_NEAR(audio()->getBackgroundMusicVolume(), c.volumeAfter, 1e-6f) << c.volume << " - " << c.dt;
    }
}

TEST_F(SEManagerTest, FadeFromFullVolumeTakesAboutOneSecond) {
    audio()->setBackgroundMusicVolume(1.0f);
    // Starts at 1 to count the last call, which returns true and ends the loop. Sixty steps of
    // 1/60 bring the volume to about 0 and one more ends the fade; float rounding can shift that
    // by one, hence the tolerance.
    int steps = 1;
    while (!SEManager::shareSEManager()->fadeOutStep(1.0f / 60.0f)) ++steps;
    EXPECT_NEAR(steps, 61, 1);
}

}  // namespace
