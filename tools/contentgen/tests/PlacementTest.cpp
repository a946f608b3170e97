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

// What a game point must show: the pan's dark iron, something drawn, or nothing at all
// (so what the game lays behind the picture stays in sight).
enum class Shows {
    kIron,
    kDrawn,
    kClear
};

// A game point (design points, y up) looked up in a picture the way the game places it:
// anchor (ax, ay) of the picture at (px, py), drawn at a scale.
struct Case {
    const char* picture;
    float ax, ay, px, py, scale;
    float gx, gy;
    Shows shows;
    const char* why;
};

const Case kCases[] = {
    {"BG_closeup4@2x.png", 0.5f, 0.5f, 320, 568, 1, 340, 598, Shows::kIron, "the middle of the pan area"},
    {"BG_closeup4@2x.png", 0.5f, 0.5f, 320, 568, 1, 340, 500, Shows::kIron, "the pan area's lower edge"},
    {"BG_closeup4@2x.png", 0.5f, 0.5f, 320, 568, 1, 350, 453, Shows::kIron, "the fried egg's place"},
    {"BG@2x.png", 0, 0, 0, 0, 1, 1700, 473, Shows::kIron, "the room corner's fried egg"},
    {"backimage_1_1.png", 0, 0, 0, 0, 1, 320, 290, Shows::kClear, "the craft's shadow over the field"},
    {"backimage_1_1.png", 0, 0, 0, 0, 1, 100, 356, Shows::kClear, "the castle's fire balls"},
    {"c14_sun.png", 0.5f, 0, 320, -480, 1, 320, 400, Shows::kDrawn, "the risen sun above the mountains"},
    {"c9_chara1_1.png", 0, 0, -100, -115, 1, 250, 330, Shows::kDrawn, "the craft above the waves"},
    {"complete_text_base.png", 0.5f, 0.5f, 370, 1084, 0.86f, 370, 1135, Shows::kClear,
     "the failure detail's plate below the screen's top"},
    {"stage_balloon_1.png", 0.5f, 0.5f, 320, 700, 1, 320, 740, Shows::kClear, "the hard-mode caption"},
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
        case Shows::kIron:
            EXPECT_EQ(px[3], 255);
            EXPECT_LT(std::max({px[0], px[1], px[2]}), 0x60);
            break;
        case Shows::kDrawn: EXPECT_GT(px[3], 128); break;
        case Shows::kClear: EXPECT_EQ(px[3], 0); break;
        }
    }
}

}  // namespace
