/*
 * Runs a test application on the headless platform and checks launching, the frame loop,
 * background handling and the ways a run ends. Time is virtual and advances by 1/60 second a
 * frame, so the tests can state exact times and frame counts. The platform steps the frames and
 * calls the hook, the application records its callbacks, and the Director singleton holds the
 * view, frame total and delta time.
 */
#include "LifecycleTestApp.h"

#include "headless/HeadlessPlatform.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/events/InputQueue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::Director;
using engine::Vec2;

using TestApp = LifecycleTestApp;

TEST(HeadlessPlatform, LaunchesTheApplicationOnADesignSizedView) {
    platform::HeadlessPlatform platform;
    TestApp app;
    ASSERT_TRUE(platform.launch(app));
    EXPECT_EQ(app.launched, 1);
    ASSERT_NE(Director::getInstance()->getOpenGLView(), nullptr);
    EXPECT_EQ(Director::getInstance()->getOpenGLView()->getFrameSize(), engine::Size(640, 1136));
    EXPECT_NE(dynamic_cast<engine::VirtualAudioBackend*>(engine::AudioEngine::getInstance()->getBackend()), nullptr);
}

TEST(HeadlessPlatform, SurfaceAttributesAreAskedOnceBeforeTheSurfaceWhenTheAppExists) {
    {
        TestApp app;
        platform::HeadlessPlatform platform;
        // With the application already there, the platform's constructor asks; launch must not ask
        // again.
        EXPECT_EQ(app.attributesAsked, 1);
        ASSERT_TRUE(platform.launch(app));
        EXPECT_EQ(app.attributesAsked, 1);
    }
    // In this order no application exists yet at construction, so the question has to wait for
    // launch.
    platform::HeadlessPlatform platform;
    TestApp app;
    ASSERT_TRUE(platform.launch(app));
    EXPECT_EQ(app.attributesAsked, 1);
}

TEST(HeadlessPlatform, AnApplicationThatCannotStartIsReported) {
    platform::HeadlessPlatform platform;
    TestApp refusing;
    refusing.launches = false;
    EXPECT_FALSE(platform.launch(refusing));
}

TEST(HeadlessPlatform, TheFrameHookSeesVirtualTimeAndItsInputLandsThatFrame) {
    platform::HeadlessPlatform platform;
    TestApp app;
    ASSERT_TRUE(platform.launch(app));
    std::vector<double> times;
    platform.setFrameHook([&](platform::HeadlessPlatform& p, double time) {
        times.push_back(time);
        // The size is 3 in the third frame, at 2/60 s. The touch arrives in that same frame
        // because the hook runs before the frame's input is handed out.
        if (times.size() == 3) p.getInputQueue().pushTouchBegan(0, Vec2(10, 20));
    });
    platform.runUntil(0.1);
    // Frames start at 0, 1/60 and so on to 5/60; the sixth ends at 0.1 and no seventh starts.
    ASSERT_EQ(times.size(), 6u);
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], double(i) / 60.0, 1e-12);
    EXPECT_NEAR(platform.getTime(), 0.1, 1e-9);
    ASSERT_EQ(app.touchFrames.size(), 1u);
    EXPECT_EQ(app.touchFrames[0], 2u);  // the third frame, counted from 0
    EXPECT_EQ(app.touches[0], Vec2(10, 20));
}

TEST(HeadlessPlatform, BackgroundCallsTheHooksOnceAndFreezesTime) {
    platform::HeadlessPlatform platform;
    TestApp app;
    ASSERT_TRUE(platform.launch(app));
    platform.runFrames(2);
    platform.enterBackground();
    platform.enterBackground();
    // Read after entering the background, so the five frames asked for next must leave it
    // unchanged.
    const uint64_t frames = Director::getInstance()->getTotalFrames();
    platform.runFrames(5);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), frames);
    platform.enterForeground();
    platform.enterForeground();
    platform.runFrames(1);
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_EQ(app.foregrounds, 1);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), frames + 1);
    // The first frame back has a zero delta, so the pause never reaches the game as a jump in
    // time.
    EXPECT_EQ(Director::getInstance()->getDeltaTime(), 0.0f);
}

TEST(HeadlessPlatform, RunEndsWhenTheGameEndsOrTheDriverStops) {
    {
        platform::HeadlessPlatform platform;
        TestApp app;
        ASSERT_TRUE(platform.launch(app));
        platform.setFrameHook([](platform::HeadlessPlatform&, double time) {
            if (time >= 0.5) Director::getInstance()->end();
        });
        platform.run(10.0);
        EXPECT_TRUE(platform.isFinished());
        // Far below the limit of 10, so it was end() that stopped the run.
        EXPECT_LT(platform.getTime(), 0.6);
    }
    {
        platform::HeadlessPlatform platform;
        TestApp app;
        ASSERT_TRUE(platform.launch(app));
        platform.setFrameHook([](platform::HeadlessPlatform& p, double time) {
            if (time >= 0.25) p.stop();
        });
        platform.run();
        // The frame whose hook calls stop still completes: it starts at 15/60 and leaves the time
        // at 16/60.
        EXPECT_NEAR(platform.getTime(), 0.25 + 1.0 / 60, 1e-9);
    }
}

}  // namespace
