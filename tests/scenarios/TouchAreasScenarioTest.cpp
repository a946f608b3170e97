// The touch-area view: it draws over the picture and changes nothing else.
#include "ScenarioRun.h"

#include "sdl/PngDecoder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace scenario;

namespace {

// The stove's close-up, opened from the room scrolled to offset -1480, a moment after it
// has opened.
std::string toStoveCloseUp() {
    return toStage() +
           "@gone escapeStartLayer 10\n"
           "+0.2 drag 0 580 800 380 800 0.5 0.1\n"
           "+0.5 tap 200 450\n"
           "@node event4Layer 5\n"
           "+0.5 shot stove.png\n"
           "+0.1 dump end.json\n";
}

std::vector<uint8_t> bytesOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

engine::backend::Image pictureOf(const std::string& file) {
    engine::backend::Image image;
    EXPECT_TRUE(platform::PngDecoder::decode(bytesOf(file), image)) << file;
    return image;
}

// The colour at a design point (y up) of a 640 x 1136 shot.
std::vector<int> colourAt(const engine::backend::Image& image, int x, int y) {
    const uint8_t* pixel = image.at(x, image.height - 1 - y);
    return {pixel[0], pixel[1], pixel[2]};
}

}  // namespace

TEST(TouchAreasScenario, TheViewOutlinesThePanAndLeavesTheDumpAndTheLogAlone) {
    ScenarioRun plain;
    plain.seedTutorialDone();
    ASSERT_EQ(plain.play(toStoveCloseUp()), 0) << plain.errors();
    ScenarioRun shown;
    shown.seedTutorialDone();
    ASSERT_EQ(shown.play(toStoveCloseUp(), {"--touch-areas"}), 0) << shown.errors();

    EXPECT_EQ(shown.text("end.json"), plain.text("end.json"));
    EXPECT_EQ(shown.errors(), plain.errors());
    EXPECT_EQ(shown.text("stdout.txt"), plain.text("stdout.txt"));

    const auto withView = pictureOf(shown.path("stove.png"));
    const auto without = pictureOf(plain.path("stove.png"));
    ASSERT_EQ(withView.width, 640);
    ASSERT_EQ(withView.height, 1136);
    // The pan's drop area (280, 498, 120 x 200) in orange: its left edge, its top edge.
    const std::vector<int> orange = colourAt(withView, 280, 600);
    EXPECT_EQ(orange, colourAt(withView, 340, 698));
    EXPECT_EQ(orange[0], 255);
    EXPECT_GT(orange[1], 100);
    EXPECT_LT(orange[2], 30);
    EXPECT_NE(colourAt(without, 280, 600), orange);
    // Away from every area the two pictures agree.
    EXPECT_EQ(colourAt(withView, 340, 610), colourAt(without, 340, 610));
}
