// The picture's box in a window of any shape, and where a pixel of the window lands in it.

#include "sdl/Letterbox.h"

#include <gtest/gtest.h>

namespace {

using platform::Letterbox;

TEST(Letterbox, TheWindowsShapeDecidesWhereTheBarsGo) {
    struct Case {
        const char* name;
        int width, height;
        Letterbox box;
    };
    const Case cases[] = {
        {"the design size itself", 640, 1136, {0, 0, 640, 1136}},
        {"half the design size", 320, 568, {0, 0, 320, 568}},
        {"a square: bars at the sides", 1136, 1136, {248, 0, 640, 1136}},
        {"wider than the picture", 640, 568, {160, 0, 320, 568}},
        {"taller than the picture", 640, 2272, {0, 568, 640, 1136}},
        {"a full-HD screen, rounded", 1920, 1080, {656, 0, 608, 1080}},
        {"an odd bar width leaves the extra pixel on the right", 641, 1136, {0, 0, 640, 1136}},
        {"a screen in portrait", 1080, 1920, {0, 1, 1080, 1917}},
        {"a one-pixel window", 1, 1, {0, 0, 1, 1}},
        {"a window that reports no size", 0, 0, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Letterbox box = Letterbox::fit(c.width, c.height);
        EXPECT_EQ(box, c.box) << box.x << "," << box.y << " " << box.width << "x" << box.height;
    }
}

TEST(Letterbox, APixelOfTheWindowIsMeasuredFromThePicturesCorner) {
    const Letterbox wide = Letterbox::fit(1136, 1136);
    struct Case {
        engine::Vec2 window, picture;
    };
    const Case cases[] = {
        {{248, 0}, {0, 0}},          // the picture's top-left corner
        {{888, 1136}, {640, 1136}},  // its bottom-right corner
        {{568, 568}, {320, 568}},    // the middle of both
        {{10, 100}, {-238, 100}},    // on the left bar: outside the picture
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wide.toPicture(c.window), c.picture) << c.window.x << "," << c.window.y;
    }
}

}  // namespace
