// The window platform on SDL's dummy video driver: no display needed.

#include "LifecycleTestApp.h"

#include "sdl/SdlPlatform.h"

#include "engine/core/Director.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using engine::Director;
using engine::Vec2;

using WindowApp = LifecycleTestApp;

void push(const SDL_Event& event) {
    // SDL_PushEvent takes a pointer to a non-const event, hence the copy. The event waits in SDL's
    // queue until window.step() handles it.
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
    // Must be in place before a test creates its window, as SDL picks the video driver when video
    // starts.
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
    // The 320 x 568 window shows the 640 x 1136 design at half size, so the click lands at 160 * 2
    // = 320 and (568 - 468) * 2 = 200.
    down.button.y = 468;
    push(down);
    window.step();

    ASSERT_EQ(app.touches.size(), 1u);
    EXPECT_NEAR(app.touches[0].x, 320, 0.01);
    EXPECT_NEAR(app.touches[0].y, 200, 0.01);
    ASSERT_EQ(recorded.size(), 1u);
    // The hook gets the same design point as the app, not window pixels.
    EXPECT_EQ(recorded[0].touches[0].location, app.touches[0]);
}

SDL_Event mouseDown(int x, int y) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = x;
    down.button.y = y;
    return down;
}

// The modifiers travel inside the event, so SDL's global modifier state stays untouched.
SDL_Event keyDown(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = modifiers;
    return e;
}

// The size of a PNG file, read from its header.
std::pair<int, int> pngSize(const std::string& path) {
    // A PNG opens with an 8-byte signature, then the header chunk's 4-byte length and 4-byte type,
    // so the width is at byte 16 and the height at 20. Both are big-endian. A missing or shorter
    // file gives {0, 0}, which matches no real picture.
    unsigned char header[24] = {};
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return {0, 0};
    const size_t got = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    if (got != sizeof header) return {0, 0};
    const auto word = [&](int at) {
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    return {word(16), word(20)};
}

// A window wider than the picture: bars at both sides, the picture in the middle half, and
// a click lands where it is on the picture; a click on a bar lies outside the design area.
TEST_F(SdlPlatformTest, AWideWindowLetterboxesThePictureAndItsClicks) {
    WindowApp app;
    platform::SdlPlatform window(platform::WindowConfig{"test", 640, 568, false});
    ASSERT_TRUE(window.launch(app));
    // At full height the picture is 320 wide, which leaves (640 - 320) / 2 = 160 for each bar.
    EXPECT_EQ(window.pictureArea(), (platform::Letterbox{160, 0, 320, 568}));
    EXPECT_EQ(Director::getInstance()->getOpenGLView()->getFrameSize(), engine::Size(320, 568));
    push(mouseDown(320, 468));
    window.step();
    ASSERT_EQ(app.touches.size(), 1u);
    // The bar comes off before scaling: (320 - 160) * 2 = 320.
    EXPECT_NEAR(app.touches[0].x, 320, 0.01);
    EXPECT_NEAR(app.touches[0].y, 200, 0.01);

    // The process id keeps test runs going at the same time from sharing a file.
    const std::string path = testing::TempDir() + std::to_string(getpid()) + "_tavrel_letterboxed.png";
    ASSERT_TRUE(window.saveFrame(path));
    EXPECT_EQ(pngSize(path), std::make_pair(320, 568)) << "a shot is the picture, not the bars";
    std::remove(path.c_str());
}

TEST_F(SdlPlatformTest, AResizedWindowKeepsThePicturesShape) {
    WindowApp app;
    platform::SdlPlatform window(platform::WindowConfig{"test", 320, 568, false});
    ASSERT_TRUE(window.launch(app));
    SDL_SetWindowSize(window.getWindow(), 568, 568);
    // The new picture area is checked only after a step, which gives the window its turn to handle
    // the resize.
    window.step();
    // The height still sets the scale, so the bars are (568 - 320) / 2 = 124 wide.
    EXPECT_EQ(window.pictureArea(), (platform::Letterbox{124, 0, 320, 568}));
    push(mouseDown(130, 0));
    window.step();
    ASSERT_EQ(app.touches.size(), 1u);
    // The click is 6 pixels into the picture, (130 - 124) * 2 = 12, and on its top row, which is
    // design y 1136.
    EXPECT_NEAR(app.touches[0].x, 12, 0.01);
    EXPECT_NEAR(app.touches[0].y, 1136, 0.01);
}

TEST_F(SdlPlatformTest, F11AndAltEnterSwitchTheWholeScreenAndReachNoGame) {
    WindowApp app;
    platform::SdlPlatform window(platform::WindowConfig{"test", 320, 568, false});
    ASSERT_TRUE(window.launch(app));
    std::vector<platform::WindowInput> recorded;
    window.setInputHook([&](const platform::WindowInput& input) { recorded.push_back(input); });
    ASSERT_FALSE(window.isFullscreen());
    push(keyDown(SDLK_F11));
    window.step();
    EXPECT_TRUE(window.isFullscreen());
    // Either shortcut undoes the other: F11 went to the whole screen and Alt+Enter comes back.
    push(keyDown(SDLK_RETURN, KMOD_LALT));
    window.step();
    EXPECT_FALSE(window.isFullscreen());
    push(keyDown(SDLK_RETURN));
    window.step();
    EXPECT_FALSE(window.isFullscreen()) << "Enter alone is no switch";
    // The window keeps F11 and Alt+Enter; Enter alone is the game's (a dialog's first button).
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].kind, platform::WindowInput::Kind::Key);
    EXPECT_EQ(recorded[0].key, engine::KeyCode::KEY_ENTER);
}

TEST_F(SdlPlatformTest, MinimiseRestoreAndCloseFollowTheAppLifecycle) {
    WindowApp app;
    platform::SdlPlatform window(platform::WindowConfig{"test", 320, 568, false});
    ASSERT_TRUE(window.launch(app));
    window.step();
    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    window.step();
    EXPECT_EQ(app.backgrounds, 1);
    // A minimised window also stops the director's animation, and restoring it starts that again.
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
    // This is the second background call, after the one for minimising.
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
    // std::remove returns 0 only if it deleted something, so this proves the file was written as
    // well as cleaning up.
    EXPECT_EQ(std::remove(path.c_str()), 0);
}

}  // namespace
