#include "Generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

// fontconfig keeps its font cache for the life of the process, and pango holds a font map
// per drawing thread; neither is ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libpango\n"; }

namespace {

using contentgen::Generator;
using contentgen::GeneratorOptions;
using contentgen::ImageRecipe;

// What a game point must show: something dark and opaque (the pan's iron, the plate under
// the header's seconds), something drawn, or nothing at all (so what the game lays behind
// the picture stays in sight).
enum class Shows {
    kDark,
    kDrawn,
    kClear
};

// A game point (design points, y up) looked up in a picture the way the game places it:
// anchor (ax, ay) of the picture at (px, py), drawn at a scale (negative: also turned by
// 180 degrees).
struct Case {
    const char* picture;
    float ax, ay, px, py, scale;
    float gx, gy;
    Shows shows;
    const char* why;
};

const Case kCases[] = {
    {"BG_closeup4@2x.png", 0.5f, 0.5f, 320, 568, 1, 340, 598, Shows::kDark, "the middle of the pan area"},
    {"BG_closeup4@2x.png", 0.5f, 0.5f, 320, 568, 1, 340, 500, Shows::kDark, "the pan area's lower edge"},
    {"BG_closeup4@2x.png", 0.5f, 0.5f, 320, 568, 1, 350, 453, Shows::kDark, "the fried egg's place"},
    {"BG@2x.png", 0, 0, 0, 0, 1, 1700, 473, Shows::kDark, "the room corner's fried egg"},
    {"backimage_1_1.png", 0, 0, 0, 0, 1, 320, 290, Shows::kClear, "the craft's shadow over the field"},
    {"backimage_1_1.png", 0, 0, 0, 0, 1, 100, 356, Shows::kClear, "the castle's fire balls"},
    {"c14_sun.png", 0.5f, 0, 320, -480, 1, 320, 400, Shows::kDrawn, "the risen sun above the mountains"},
    {"c9_chara1_1.png", 0, 0, -100, -115, 1, 250, 330, Shows::kDrawn, "the craft above the waves"},
    {"complete_text_base.png", 0.5f, 0.5f, 370, 1084, 0.86f, 370, 1135, Shows::kClear,
     "the failure detail's plate below the screen's top"},
    {"stage_balloon_1.png", 0.5f, 0.5f, 320, 700, 1, 320, 740, Shows::kClear, "the hard-mode caption"},
    // The stage select's arrows (at y 763, x 50 and, mirrored, 590) stay below the band of
    // the stage titles' plates (y 754 and up), which slide past them between pages.
    {"stage_left_botton.png", 0.5f, 0.5f, 50, 763, 1, 50, 756, Shows::kClear, "a sliding stage title"},
    {"stage_left_botton.png", 0.5f, 0.5f, 50, 763, 1, 50, 730, Shows::kDrawn, "the arrow itself"},
    // A description line of eleven characters at size 40 is 440 points wide, centred on the
    // game-over plate at (320, 260); at the failure detail the plate (scaled 0.86, centred
    // at x 370) reaches left to x 158, where the return button keeps its picture clear.
    {"complete_text_base.png", 0.5f, 0.5f, 320, 260, 1, 96, 240, Shows::kDrawn, "a long line's left end"},
    {"complete_text_base.png", 0.5f, 0.5f, 320, 260, 1, 544, 240, Shows::kDrawn, "a long line's right end"},
    {"log_return.png", 0.5f, 0.5f, 120, 1084, 1, 157, 1084, Shows::kClear, "the failure detail's plate"},
    // The header's seconds (screen x 500..626, y 1048..1124) show through a window in the
    // time bar onto whatever backdrop is open: each one is a dark plate there.
    {"BG@2x.png", 0, 0, 0, 0, 1, 500, 1086, Shows::kDark, "the seconds' plate, room scrolled to its left end"},
    {"BG@2x.png", 0, 0, -1920, 0, 1, 615, 1112, Shows::kDark, "the seconds' plate, room scrolled to its right end"},
    {"BG_closeup1@2x.png", 0.5f, 0.5f, 320, 568, 1, 560, 1086, Shows::kDark, "the seconds' plate"},
    {"BG_closeup2@2x.png", 0.5f, 0.5f, 320, 568, 1, 510, 1060, Shows::kDark, "the seconds' plate"},
    {"BG_closeup3@2x.png", 0.5f, 0.5f, 320, 568, 1, 615, 1112, Shows::kDark, "the seconds' plate"},
    {"BG_closeup4@2x.png", 0.5f, 0.5f, 320, 568, 1, 560, 1086, Shows::kDark, "the seconds' plate"},
    {"BG_closeup5@2x.png", 0.5f, 0.5f, 320, 568, 1, 560, 1086, Shows::kDark, "the seconds' plate"},
    {"BG_closeup7@2x.png", 0.5f, 0.5f, 320, 568, 1, 560, 1086, Shows::kDark, "the seconds' plate"},
    {"BG_closeup8@2x.png", 0.5f, 0.5f, 320, 568, 1, 560, 1086, Shows::kDark, "the seconds' plate"},
    {"BG_2F@2x.png", 1, 0, 640, 0, 1, 560, 1086, Shows::kDark, "the seconds' plate over the roof"},
    {"BG_2F@2x.png", 1, 0, 1280, 0, 1, 560, 1086, Shows::kDark, "the seconds' plate over the roof's shortcut"},
    {"escape_time_gauge.png", 0.5f, 0.5f, 319, 158, 1, 497, 158, Shows::kClear, "the seconds window's rim"},
    // The item list's slots and badges (second slot's badge at (290, 111), third icon from
    // x 340 up to y 121) stay in sight below what a close-up or the roof lays over them.
    {"escape_badge_gear.png", 0.5f, 0.5f, 290, 111, 1, 290, 134, Shows::kClear, "a return arrow above the badge"},
    {"escape_return_ arrow.png", 0.5f, 0.5f, 320, 144, 1, 300, 132, Shows::kClear, "the second slot's badge"},
    {"escape_return_ arrow.png", 0.5f, 0.5f, 320, 144, 1, 350, 122, Shows::kClear, "the third slot's icon"},
    {"up_arrow@2x.png", 0.5f, 0.5f, 210, 170, -0.9f, 275, 133, Shows::kClear, "the roof's down arrow, second badge"},
    {"roof_close@2x.png", 0.5f, 0.5f, 210, 145, 1, 140, 134, Shows::kClear, "the shut roof panel, first badge"},
    {"roof_close@2x.png", 0.5f, 0.5f, 210, 145, 1, 250, 122, Shows::kClear, "the shut roof panel, second icon"},
    {"roof_close@2x.png", 0.5f, 0.5f, 210, 145, 1, 210, 180, Shows::kDrawn, "the shut roof panel itself"},
    // A failure-log row (cell space, 170 high): the row above's titles, centred 5 points
    // above its bottom at size 22, reach down to about 163 in this row.
    {"log_thumbnail_base.png", 0, 0, -1, 31, 1, 95, 162, Shows::kClear, "the titles of the row above"},
    {"log_thumbnail_base.png", 0, 0, -1, 31, 1, 95, 153, Shows::kDrawn, "the row's frame below them"},
};

class PlacementTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        GeneratorOptions o{std::string(TAVREL_SOURCE_DIR) + "/Resources/art/images.txt",
                           std::string(TAVREL_SOURCE_DIR) + "/Resources/answerList.plist", "", 0};
        for (const auto& recipe : Generator(o).loadRecipes()) recipes_[recipe.name] = recipe;
    }
    static std::map<std::string, ImageRecipe> recipes_;
};

std::map<std::string, ImageRecipe> PlacementTest::recipes_;

TEST_F(PlacementTest, PicturesShowWhatTheGamesPlacesExpectThere) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.picture) + ": " + c.why);
        auto found = recipes_.find(c.picture);
        ASSERT_NE(found, recipes_.end());
        auto canvas = Generator::render(found->second);
        cairo_surface_flush(canvas->surface());
        const float w = static_cast<float>(canvas->width()), h = static_cast<float>(canvas->height());
        const int x = static_cast<int>((c.gx - c.px) / c.scale + c.ax * w);
        const int y = static_cast<int>(h - ((c.gy - c.py) / c.scale + c.ay * h));
        ASSERT_TRUE(x >= 0 && x < canvas->width() && y >= 0 && y < canvas->height()) << x << ", " << y;
        const unsigned char* px = cairo_image_surface_get_data(canvas->surface()) +
                                  y * cairo_image_surface_get_stride(canvas->surface()) + x * 4;
        // cairo's ARGB32 in memory order B, G, R, A.
        switch (c.shows) {
        case Shows::kDark:
            EXPECT_EQ(px[3], 255);
            EXPECT_LT(std::max({px[0], px[1], px[2]}), 0x60);
            break;
        case Shows::kDrawn: EXPECT_GT(px[3], 128); break;
        case Shows::kClear: EXPECT_EQ(px[3], 0); break;
        }
    }
}

}  // namespace
