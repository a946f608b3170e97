/*
 * Feeds hand-made SDL events to the input mapper and checks the touches, keys and accelerometer
 * readings it reports. The fixture's mapper passes each input to a callback that appends it to a
 * list, and the tests read that list by position, so an input too many or too few shifts what
 * follows. Two more callbacks turn window pixels and touch-screen fractions into design points
 * with y pointing up. Ctrl and Shift are set through SDL's global modifier state before a mouse
 * press, while other keys arrive as events.
 */
#include "sdl/SdlInputMapper.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::TouchPhase;
using engine::Vec2;
using platform::WindowInput;

SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // Motion and button events use different members of the SDL_Event union, so the position must
    // go into the one that matches the type.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Touch positions are fractions of the screen from 0 to 1, not pixels as for the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event mouseFromTouch(Uint32 type, int x, int y) {
    SDL_Event e = mouse(type, x, y);
    if (type == SDL_MOUSEMOTION) {
        // SDL marks the mouse events it makes from touches with this id, the one thing that tells
        // them from a real mouse here.
        e.motion.which = SDL_TOUCH_MOUSEID;
    } else {
        e.button.which = SDL_TOUCH_MOUSEID;
    }
    return e;
}

class SdlInputMapperTest : public ::testing::Test {
protected:
    // The modifier state is global to SDL, so a Ctrl or Shift left set would leak into the next
    // test.
    void TearDown() override { SDL_SetModState(KMOD_NONE); }

    // Declared before the mapper, whose callback writes here, so it is built first and destroyed
    // last.
    std::vector<WindowInput> seen;
    // Window pixels are design points here, y turned over.
    platform::SdlInputMapper mapper{[this](WindowInput& input) { seen.push_back(input); },
                                    [](int x, int y) { return Vec2(float(x), float(1136 - y)); },
                                    // The touch screen's 0..1 across the 640 x 1136 window.
                                    [](float x, float y) { return Vec2(x * 640.0f, (1.0f - y) * 1136.0f); }};

    // Gives one pair per touch, not per input: an input that carries two touches adds two pairs
    // with the same phase.
    std::vector<std::pair<TouchPhase, int>> phasesAndIds() const {
        std::vector<std::pair<TouchPhase, int>> result;
        for (const WindowInput& input : seen)
            for (const auto& touch : input.touches) result.emplace_back(input.phase, touch.id);
        return result;
    }
};

TEST_F(SdlInputMapperTest, ScreenFingersAreNumberedInTheOrderTheyLandAndKeepTheirIds) {
    mapper.handle(finger(SDL_FINGERDOWN, 7001, 0.25f, 0.5f));
    mapper.handle(mouseFromTouch(SDL_MOUSEBUTTONDOWN, 160, 568));  // SDL's copy of the first finger
    mapper.handle(finger(SDL_FINGERDOWN, 42, 0.75f, 0.25f));
    mapper.handle(finger(SDL_FINGERMOTION, 7001, 0.5f, 0.5f));
    mapper.handle(mouseFromTouch(SDL_MOUSEMOTION, 320, 568));
    mapper.handle(finger(SDL_FINGERUP, 7001, 0.5f, 0.5f));
    mapper.handle(finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f));      // the freed id 0 is taken again
    mapper.handle(finger(SDL_FINGERMOTION, 123, 0.1f, 0.1f));  // never landed: nothing
    // Eight events give five inputs: both mouse copies and the motion of the unknown finger 123
    // add nothing.
    const std::vector<std::pair<TouchPhase, int>> expected = {{TouchPhase::BEGAN, 0},
                                                              {TouchPhase::BEGAN, 1},
                                                              {TouchPhase::MOVED, 0},
                                                              {TouchPhase::ENDED, 0},
                                                              {TouchPhase::BEGAN, 0}};
    EXPECT_EQ(phasesAndIds(), expected);
    EXPECT_EQ(seen[0].touches[0].location, Vec2(160, 568));
    // Finger 42 landed at (0.75, 0.25): 0.75 * 640 = 480 and (1 - 0.25) * 1136 = 852.
    EXPECT_EQ(seen[1].touches[0].location, Vec2(480, 852));
    EXPECT_EQ(seen[2].touches[0].location, Vec2(320, 568));
    // Fingers 42 and 9 are still down; losing the focus cancels both in a single input.
    EXPECT_EQ(mapper.activeFingers(), 2u);
    SDL_Event focusLost{};
    focusLost.type = SDL_WINDOWEVENT;
    focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    mapper.handle(focusLost);
    EXPECT_EQ(mapper.activeFingers(), 0u);
    EXPECT_EQ(seen.back().phase, TouchPhase::CANCELLED);
    EXPECT_EQ(seen.back().touches.size(), 2u);
}

TEST_F(SdlInputMapperTest, AnEleventhFingerIsLeftOutUntilItLifts) {
    for (int i = 0; i < platform::SdlInputMapper::kMaxFingers + 1; ++i)
        mapper.handle(finger(SDL_FINGERDOWN, 100 + i, 0.5f, 0.5f));
    // Ids start at 100, so 110 is the finger left out only while kMaxFingers is 10. A change to
    // that constant needs a change here.
    mapper.handle(finger(SDL_FINGERMOTION, 110, 0.6f, 0.6f));
    mapper.handle(finger(SDL_FINGERUP, 110, 0.6f, 0.6f));
    // Only the accepted presses were reported: the extra finger's press, motion and lift all stay
    // silent.
    EXPECT_EQ(seen.size(), std::size_t(platform::SdlInputMapper::kMaxFingers));
    EXPECT_EQ(seen.back().touches[0].id, platform::SdlInputMapper::kMaxFingers - 1);
    EXPECT_EQ(mapper.activeFingers(), std::size_t(platform::SdlInputMapper::kMaxFingers));
}

TEST_F(SdlInputMapperTest, TheMouseIsFingerZero) {
    mapper.handle(mouse(SDL_MOUSEMOTION, 5, 5));  // not pressed: nothing
    mapper.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 136));
    mapper.handle(mouse(SDL_MOUSEMOTION, 110, 140));
    mapper.handle(mouse(SDL_MOUSEBUTTONUP, 120, 150));
    mapper.handle(mouse(SDL_MOUSEMOTION, 5, 5));
    ASSERT_EQ(seen.size(), 3u);
    const TouchPhase phases[] = {TouchPhase::BEGAN, TouchPhase::MOVED, TouchPhase::ENDED};
    // The y values are turned over: 1136 - 136 = 1000, 1136 - 140 = 996 and 1136 - 150 = 986.
    const Vec2 points[] = {Vec2(100, 1000), Vec2(110, 996), Vec2(120, 986)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(seen[i].kind, WindowInput::Kind::Touches);
        EXPECT_EQ(seen[i].phase, phases[i]);
        ASSERT_EQ(seen[i].touches.size(), 1u);
        EXPECT_EQ(seen[i].touches[0].id, 0);
        EXPECT_EQ(seen[i].touches[0].location, points[i]);
    }
}

TEST_F(SdlInputMapperTest, CtrlClicksPinFingersUntilCtrlIsReleased) {
    // Set directly because events handed straight to the mapper do not pass through SDL's keyboard
    // state.
    SDL_SetModState(KMOD_LCTRL);
    mapper.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    // Releasing the button reports nothing here: the finger pressed with Ctrl stays down.
    mapper.handle(mouse(SDL_MOUSEBUTTONUP, 10, 10));
    mapper.handle(mouse(SDL_MOUSEBUTTONDOWN, 20, 20));
    mapper.handle(mouse(SDL_MOUSEBUTTONUP, 20, 20));
    EXPECT_EQ(mapper.activeFingers(), 2u);
    SDL_SetModState(KMOD_NONE);
    mapper.handle(mouse(SDL_MOUSEBUTTONDOWN, 30, 30));  // the moving finger joins them
    // The key-up event, not the modifier state cleared above, is what lifts the held fingers.
    mapper.handle(key(SDL_KEYUP, SDLK_LCTRL));
    mapper.handle(mouse(SDL_MOUSEBUTTONUP, 30, 30));

    // In order: the held fingers 1 and 2 begin, the moving finger 0 begins, the held pair ends,
    // finger 0 ends. Id 0 stays free for the moving finger even when held ones come first.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].touches[0].id, 1);
    EXPECT_EQ(seen[1].touches[0].id, 2);
    EXPECT_EQ(seen[2].touches[0].id, 0);
    EXPECT_EQ(seen[3].phase, TouchPhase::ENDED);
    ASSERT_EQ(seen[3].touches.size(), 2u);  // both held fingers lift together
    EXPECT_EQ(seen[3].touches[1].location, Vec2(20, 1116));
    EXPECT_EQ(seen[4].touches[0].id, 0);
    EXPECT_EQ(mapper.activeFingers(), 0u);
}

TEST_F(SdlInputMapperTest, ArrowsTiltAndSShakesInG) {
    mapper.handle(key(SDL_KEYDOWN, SDLK_LEFT));
    mapper.handle(key(SDL_KEYDOWN, SDLK_LEFT, true));  // auto-repeat changes nothing
    mapper.handle(key(SDL_KEYDOWN, SDLK_UP));
    mapper.handle(key(SDL_KEYUP, SDLK_LEFT));
    mapper.handle(key(SDL_KEYUP, SDLK_UP));
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_DOUBLE_EQ(seen[0].acceleration.x, -0.5);
    // Gravity keeps a length of 1 g: with x at -0.5, z is -sqrt(1 - 0.25), about -0.866.
    EXPECT_NEAR(seen[0].acceleration.z, -std::sqrt(0.75), 1e-12);
    // Up was pressed while Left was still held; each change of a held arrow gives one reading.
    EXPECT_DOUBLE_EQ(seen[1].acceleration.y, 0.5);
    EXPECT_DOUBLE_EQ(seen[3].acceleration.z, -1.0);

    seen.clear();
    mapper.handle(key(SDL_KEYDOWN, SDLK_s));
    // The shake advances with frame(), and forty frames are enough for it to end, so the last
    // reading is the one at rest.
    for (int i = 0; i < 40; ++i) mapper.frame();
    ASSERT_GE(seen.size(), 20u);
    EXPECT_DOUBLE_EQ(std::abs(seen[0].acceleration.x), 1.5);
    // The direction flips from one reading to the next.
    EXPECT_DOUBLE_EQ(seen[0].acceleration.x, -seen[1].acceleration.x);
    // A shake moves the device on both flat axes, so a game that reads either one feels it.
    EXPECT_DOUBLE_EQ(seen[0].acceleration.y, seen[0].acceleration.x);
    EXPECT_DOUBLE_EQ(seen.back().acceleration.x, 0.0);  // back at rest
    EXPECT_DOUBLE_EQ(seen.back().acceleration.y, 0.0);
    EXPECT_DOUBLE_EQ(seen.back().acceleration.z, -1.0);
}

TEST_F(SdlInputMapperTest, TurningTheSensorOnReportsTheCurrentReadingAtOnce) {
    mapper.sensorStarted();
    mapper.handle(key(SDL_KEYDOWN, SDLK_DOWN));
    mapper.sensorStarted();
    // One reading from each sensorStarted() and one from the key between them; the last repeats
    // the tilt still held.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_DOUBLE_EQ(seen[0].acceleration.y, 0.0);
    EXPECT_DOUBLE_EQ(seen[0].acceleration.z, -1.0);
    EXPECT_DOUBLE_EQ(seen[2].acceleration.y, -0.5);
}

TEST_F(SdlInputMapperTest, AShiftDragIsTwoFingersSideBySide) {
    SDL_SetModState(KMOD_LSHIFT);
    mapper.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 536));  // design (100, 600)
    SDL_SetModState(KMOD_NONE);                           // letting Shift go keeps the pair
    mapper.handle(mouse(SDL_MOUSEMOTION, 300, 536));
    EXPECT_EQ(mapper.activeFingers(), 2u);
    mapper.handle(mouse(SDL_MOUSEBUTTONUP, 300, 536));
    // Design y is 1136 - 1100 = 36. Without Shift there is no twin, even just after a paired drag.
    mapper.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 1100));  // a plain press near the bottom
    mapper.handle(mouse(SDL_MOUSEBUTTONUP, 10, 1100));

    ASSERT_EQ(seen.size(), 5u);
    const TouchPhase phases[] = {TouchPhase::BEGAN, TouchPhase::MOVED, TouchPhase::ENDED};
    const float xs[] = {100.0f, 300.0f, 300.0f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(seen[i].phase, phases[i]);
        ASSERT_EQ(seen[i].touches.size(), 2u);
        EXPECT_EQ(seen[i].touches[0].id, 0);
        EXPECT_EQ(seen[i].touches[0].location, Vec2(xs[i], 600));
        EXPECT_EQ(seen[i].touches[1].id, platform::SdlInputMapper::kTwinFingerId);
        // The twin sits 150 points below the mouse at the same x: 600 - 150 = 450.
        EXPECT_EQ(seen[i].touches[1].location, Vec2(xs[i], 450));
    }
    EXPECT_EQ(seen[3].touches.size(), 1u);
    EXPECT_EQ(mapper.activeFingers(), 0u);

    // Near the bottom edge the twin rests above the mouse.
    seen.clear();
    SDL_SetModState(KMOD_LSHIFT);
    mapper.handle(mouse(SDL_MOUSEBUTTONDOWN, 50, 1086));  // design (50, 50)
    ASSERT_EQ(seen.at(0).touches.size(), 2u);
    // Below would be 50 - 150 = -100, off the design area, so the twin goes to 50 + 150 = 200.
    EXPECT_EQ(seen[0].touches[1].location, Vec2(50, 200));
}

TEST_F(SdlInputMapperTest, EscapeIsBackAndLosingFocusCancelsFingers) {
    mapper.handle(key(SDL_KEYDOWN, SDLK_ESCAPE));
    mapper.handle(key(SDL_KEYUP, SDLK_BACKSPACE));
    mapper.handle(mouse(SDL_MOUSEBUTTONDOWN, 50, 50));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    mapper.handle(focus);
    mapper.handle(mouse(SDL_MOUSEBUTTONUP, 50, 50));  // already cancelled

    // Two keys, the press and its cancellation; the button's release after that adds no fourth
    // touch phase or second end.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].key, engine::KeyCode::KEY_BACK);
    EXPECT_TRUE(seen[0].pressed);
    EXPECT_FALSE(seen[1].pressed);
    EXPECT_EQ(seen[3].phase, TouchPhase::CANCELLED);
}

TEST_F(SdlInputMapperTest, EnterAndTheKeypadsEnterAreEnter) {
    mapper.handle(key(SDL_KEYDOWN, SDLK_RETURN));
    mapper.handle(key(SDL_KEYDOWN, SDLK_KP_ENTER));

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].key, engine::KeyCode::KEY_ENTER);
    EXPECT_EQ(seen[1].key, engine::KeyCode::KEY_ENTER);
}

}  // namespace
