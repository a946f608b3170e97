// The window platform on SDL's dummy video driver: no display needed.

#include "LifecycleTestApp.h"

#include "sdl/SdlPlatform.h"

#include "engine/core/Director.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

using engine::Director;
using engine::Vec2;

using WindowApp = LifecycleTestApp;

void push(const SDL_Event& event) {
    SDL_Event copy = event;
    SDL_PushEvent(&copy);
}

SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    return e;
}

class SdlPlatformTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 1); }
};

TEST_F(SdlPlatformTest, MouseClicksLandOnDesignPointsInAHalfSizeWindow) {
    WindowApp app;
    platform::SdlPlatform window(platform::WindowConfig{"test", 320, 568, false});
    ASSERT_TRUE(window.isReady());
    ASSERT_TRUE(window.launch(app));
    std::vector<platform::WindowInput> recorded;
    window.setInputHook([&](const platform::WindowInput& input) { recorded.push_back(input); });

    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 160;
    down.button.y = 468;
    push(down);
    window.step();

    ASSERT_EQ(app.touches.size(), 1u);
    EXPECT_NEAR(app.touches[0].x, 320, 0.01);
    EXPECT_NEAR(app.touches[0].y, 200, 0.01);
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].touches[0].location, app.touches[0]);
}

TEST_F(SdlPlatformTest, MinimiseRestoreAndCloseFollowTheAppLifecycle) {
    WindowApp app;
    platform::SdlPlatform window(platform::WindowConfig{"test", 320, 568, false});
    ASSERT_TRUE(window.launch(app));
    window.step();
    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    window.step();
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    push(windowEvent(SDL_WINDOWEVENT_RESTORED));
    window.step();
    EXPECT_EQ(app.foregrounds, 1);
    EXPECT_TRUE(Director::getInstance()->isAnimating());
    EXPECT_FALSE(window.isFinished());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    window.step();
    EXPECT_EQ(app.backgrounds, 2);  // the kill path hears "background" first
    EXPECT_TRUE(window.isFinished());
}

TEST_F(SdlPlatformTest, SavesTheCurrentFrame) {
    WindowApp app;
    platform::SdlPlatform window(platform::WindowConfig{"test", 320, 568, false});
    ASSERT_TRUE(window.launch(app));
    window.step();
    const std::string path = testing::TempDir() + std::to_string(getpid()) + "_tavrel_window_frame.png";
    EXPECT_TRUE(window.saveFrame(path));
    EXPECT_EQ(std::remove(path.c_str()), 0);
}

}  // namespace
