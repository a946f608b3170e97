/*
 * Lays out labels with a bitmap font read from test files and with a fake outline font, then
 * checks their size, line count and glyphs. Drawing goes through a renderer that records quads, so
 * positions can be compared as plain rectangles, while the fake backend holds the pixels of
 * outline text. The expected numbers follow from the glyph advances noted above the tests. The
 * fixture hands its backends to shared singletons and takes those down after each test, so no font
 * or texture carries over.
 */
#include "FakeBackends.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"
#include "engine/text/FontCache.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::Label;
using engine::Rect;
using engine::Size;
using engine::TextHAlignment;
using engine::TextVAlignment;

// Keeps every quad a label submits, in content space (drawn with the identity transform).
class RecordingRenderer : public engine::Renderer {
public:
    // Stands in the order of submission, which the tests rely on when they take a glyph by its
    // index.
    std::vector<engine::QuadCommand> quads;
    void addQuad(const engine::QuadCommand& quad) override { quads.push_back(quad); }
    void addTriangles(const engine::TrianglesCommand&) override {}
    void beginStencil(float, bool) override {}
    void stencilDone() override {}
    void endStencil() override {}
    void pushScissor(const Rect&) override {}
    void popScissor() override {}
    void beginSectorMask(const engine::Vec2&, float, float) override {}
    void endSectorMask() override {}

    // Takes vertex 0 as the lower left corner and vertex 3 as the one opposite. That gives the
    // true rectangle just for quads that are not rotated, which holds here because labels are
    // drawn with the identity transform.
    static Rect rectOf(const engine::QuadCommand& q) {
        return Rect(q.vertices[0].position.x, q.vertices[0].position.y,
                    q.vertices[3].position.x - q.vertices[0].position.x,
                    q.vertices[3].position.y - q.vertices[0].position.y);
    }
};

int countLines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(TAVREL_TEST_DATA_DIR "/render/fonts");
        // The singletons get the addresses of fixture members, so TearDown has to destroy them
        // before the fixture itself goes.
        engine::TextureCache::getInstance()->setBackend(&backend);
        engine::FontCache::getInstance()->setFontBackend(&fonts);
    }
    void TearDown() override {
        engine::AutoreleasePool::getInstance()->clear();
        engine::FontCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::FileUtils::destroyInstance();
    }

    // Draws into a recorder that lives for this one call and returns a copy of its quads. Their
    // texture pointers still belong to the label, so read them while it is alive.
    std::vector<engine::QuadCommand> quadsOf(Label* label) {
        RecordingRenderer recorder;
        label->draw(&recorder, engine::AffineTransform::IDENTITY);
        return recorder.quads;
    }

    fake::RenderBackend backend;
    fake::FontBackend fonts;
};

// digits.fnt: "0" advances 12 (10 wide, 1 right, 2 down), "1" advances 8 (6 wide, 2 right),
// "." advances 6, " " 7; line height 24; "1" then "0" kerns by -2.

TEST_F(LabelTest, BitmapTextExtentIsTheContentSizeAndGlyphsComeFromThePage) {
    Label* label = Label::createWithBMFont("digits.fnt", "10.1");
    // The pen moves 8, then back 2 for the kerning, then 12, 6 and 8, which makes 32.
    EXPECT_EQ(label->getContentSize(), Size(32, 24));
    const auto quads = quadsOf(label);
    ASSERT_EQ(quads.size(), 4u);
    // The pen stands at 8 - 2 = 6 and the glyph lies 1 further right, so x is 7. With y pointing
    // up, 2 down from a line of 24 leaves 24 - 2 - 20 = 2 below the glyph.
    EXPECT_EQ(RecordingRenderer::rectOf(quads[1]), Rect(7, 2, 10, 20));  // "0" pulled 2 left by kerning
    // The "0" glyph sits at texels (0, 0, 10, 20) of the 128 x 64 page.
    EXPECT_FLOAT_EQ(quads[1].vertices[3].u, 10.0f / 128);
    // Vertex 0 is a lower corner, yet its v is the larger one: v grows downwards on the page,
    // against the y of the content.
    EXPECT_FLOAT_EQ(quads[1].vertices[0].v, 20.0f / 64);
}

TEST_F(LabelTest, ABoxWidthFixesTheWidthAndKeepsTheTextHeight) {
    Label* label = Label::createWithBMFont("digits.fnt", "40.00", TextHAlignment::LEFT);
    // Only the width is fixed, so the height still comes from the text: one line of 24.
    label->setWidth(140);
    EXPECT_EQ(label->getContentSize(), Size(140, 24));
    label->setString("9.5");
    // The same width is set once more after the new text, and the size must come out unchanged.
    label->setWidth(140);
    EXPECT_EQ(label->getContentSize(), Size(140, 24));
}

TEST_F(LabelTest, GlyphsTheFontLacksAndBrokenUtf8AreSkipped) {
    Label* label = Label::createWithBMFont("digits.fnt", "1匹0\xff");
    EXPECT_EQ(label->getGlyphCount(), 2u);
    // 8 - 2 + 12 = 18: the skipped character adds no width, and the "1" and "0" on either side of
    // it still kern as neighbours.
    EXPECT_EQ(label->getContentSize(), Size(18, 24));
}

TEST_F(LabelTest, LinesAlignInsideTheBox) {
    // Line one is 8 wide and line two 24, with 48 for both heights. Centred, "1" starts at (100 -
    // 8) / 2 + 2 = 48 and its bottom lies at 100 - 26 - 2 - 20 = 52. Aligned right, line two
    // starts at 100 - 24 + 1 = 77.
    const struct {
        TextHAlignment h;
        TextVAlignment v;
        Rect firstGlyph;    // "1" of line one
        float secondLineX;  // first "0" of line two
    } cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, Rect(2, 78, 6, 20), 1},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, Rect(48, 52, 6, 20), 39},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, Rect(94, 26, 6, 20), 77},
    };
    for (const auto& c : cases) {
        Label* label = Label::createWithBMFont("digits.fnt", "1\n00", c.h);
        label->setDimensions(100, 100);
        label->setVerticalAlignment(c.v);
        const auto quads = quadsOf(label);
        ASSERT_EQ(quads.size(), 3u);
        EXPECT_EQ(RecordingRenderer::rectOf(quads[0]), c.firstGlyph) << int(c.h);
        EXPECT_FLOAT_EQ(RecordingRenderer::rectOf(quads[1]).origin.x, c.secondLineX) << int(c.h);
        EXPECT_EQ(label->getContentSize(), Size(100, 100));
    }
}

TEST_F(LabelTest, WithoutABoxLinesAlignWithinTheirOwnExtent) {
    Label* label = Label::createWithBMFont("digits.fnt", "1\n00", TextHAlignment::RIGHT);
    EXPECT_EQ(label->getContentSize(), Size(24, 48));
    // The longest line sets the width of 24, so the line of 8 moves right by 16; the last 2 are
    // the glyph's own offset.
    EXPECT_FLOAT_EQ(RecordingRenderer::rectOf(quadsOf(label)[0]).origin.x, 16 + 2);
}

TEST_F(LabelTest, WrapsAtSpacesInsideTheBoxWidth) {
    Label* label = Label::createWithBMFont("digits.fnt", "10 10 10");
    // "10" is 18 wide and "10 10" is 18 + 7 + 18 = 43, so a second word never fits into 40. The
    // content keeps the box's 40 though each line is narrower.
    label->setWidth(40);
    EXPECT_EQ(label->getStringNumLines(), 3);
    EXPECT_EQ(label->getContentSize(), Size(40, 72));
}

// The fake outline font: glyphs advance 10 ("W" 20), line skip 12, "AV" kerns by -2.

TEST_F(LabelTest, JapaneseWrapsBetweenCharactersWithLineHeightAndKerning) {
    // A zero leaves that setting out: no wrapping for the box width, the font's own line skip of
    // 12 for the line height. Extra kerning goes between glyphs and not after the last, so five
    // glyphs at -1 give 50 - 4 = 46 and six at -4 give 60 - 20 = 40.
    const struct {
        const char* text;
        float boxWidth, lineHeight, kerning;
        int lines;
        Size size;
    } cases[] = {
        {"あいうえお", 25, 0, 0, 3, Size(25, 36)},
        {"あいうえお", 25, 30, 0, 3, Size(25, 90)},
        {"あいうえお", 0, 0, -1, 1, Size(46, 12)},
        {"あいう\nえお", 0, 40, 0, 2, Size(30, 80)},
        {"あ…しまっ…", 0, 0, -4, 1, Size(40, 12)},
        {"AV", 0, 0, 0, 1, Size(18, 12)},
        // "。" may not start a line: "う" goes down with it (else two lines).
        {"あいう。えお", 30, 0, 0, 3, Size(30, 36)},
        {"WWWWW", 30, 0, 0, 5, Size(30, 60)},  // no break anywhere: cut where it overflows
    };
    for (const auto& c : cases) {
        // The box height of 0 lets the content height follow the lines, so three lines give 36.
        Label* label = Label::createWithTTF(c.text, "fake.ttf", 30, Size(c.boxWidth, 0));
        label->setLineHeight(c.lineHeight);
        label->setAdditionalKerning(c.kerning);
        EXPECT_EQ(label->getStringNumLines(), c.lines) << c.text;
        EXPECT_EQ(label->getContentSize(), c.size) << c.text;
    }
}

TEST_F(LabelTest, OutlineTextIsOneTextureCoveringItsGlyphs) {
    Label* label = Label::createWithTTF("AB", "fake.ttf", 30);
    label->setTextColor(engine::Color4B(153, 76, 0, 255));
    const auto quads = quadsOf(label);
    ASSERT_EQ(quads.size(), 1u);
    // The second glyph starts at 10 and its ink is 8 wide, so the texture ends at 18 and not at
    // the full advance of 20.
    EXPECT_EQ(RecordingRenderer::rectOf(quads[0]), Rect(0, 2, 18, 10));
    EXPECT_EQ(quads[0].vertices[0].color, engine::Color4B(153, 76, 0, 255));
    // The quad carries the texture, and its handle leads to the pixels the fake backend stored;
    // at() throws if the backend doesn't know the handle.
    const fake::Image& image = backend.textures.at(quads[0].texture->getBackendHandle());
    ASSERT_EQ(image.width, 18);
    EXPECT_EQ(image.at(3, 5)[3], 255);  // inside "A"
    EXPECT_EQ(image.at(9, 5)[3], 0);    // the gap between the letters

    label->setString("ABC");
    // A new text needs a new texture: the third glyph starts at 20 and ends at 28.
    EXPECT_EQ(RecordingRenderer::rectOf(quadsOf(label)[0]).size.width, 28);
}

TEST_F(LabelTest, ABoxTallerThanTheTextOrShorterNeverBreaksLayout) {
    Label* label = Label::createWithTTF("あいうえおかきくけこ", "fake.ttf", 25, Size(20, 15), TextHAlignment::LEFT,
                                        TextVAlignment::TOP);
    // Two glyphs of 10 fit into a width of 20, so ten make five lines, 60 high in all. The box
    // still sets the content size to 15, and the lines that don't fit are counted all the same.
    EXPECT_EQ(label->getContentSize(), Size(20, 15));
    EXPECT_EQ(label->getStringNumLines(), 5);
    EXPECT_EQ(quadsOf(label).size(), 1u);
}

TEST_F(LabelTest, FontsThatCannotLoadGiveAnEmptyLabelAndOneLogLine) {
    // Each name is a different way to fail, and the outcome must be the same: a label that exists,
    // keeps its string and draws nothing. Callers therefore get no null to handle.
    const struct {
        const char* name;
        bool outline;
    } cases[] = {{"absent.fnt", false},
                 {"pageless.fnt", false},
                 {"lost_page.fnt", false},
                 {"past_its_page.fnt", false},
                 {"absent.ttf", true}};
    for (const auto& c : cases) {
        auto make = [&] {
            return c.outline ? Label::createWithTTF("10", c.name, 20) : Label::createWithBMFont(c.name, "10");
        };
        testing::internal::CaptureStderr();
        Label* label = make();
        make();  // a font that failed is not tried again
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_NE(label, nullptr) << c.name;
        EXPECT_EQ(label->getGlyphCount(), 0u) << c.name;
        EXPECT_TRUE(quadsOf(label).empty()) << c.name;
        EXPECT_EQ(label->getString(), "10") << c.name;
        EXPECT_EQ(countLines(log), 1) << c.name << ": " << log;
    }
}

}  // namespace

// A text from outside may be any length: what one label lays out and draws is bounded, the
// cut shows as an ellipsis and is said once per text.
TEST_F(LabelTest, WhatALabelDrawsIsCutToItsLimitsWithAnEllipsisAndOneLine) {
    // Reaches the fixture although the unnamed namespace has closed: its names stay visible to the
    // end of the file.
    auto repeated = [](const std::string& piece, std::size_t times) {
        std::string out;
        for (std::size_t i = 0; i < times; ++i) out += piece;
        return out;
    };
    const std::size_t lines = Label::MAX_LINES;
    const struct {
        const char* what;
        std::string text;
        float boxWidth;
        std::size_t glyphs;  // drawn, with the ellipsis
        int lines;
        // The first row is 15 x 256 + 256 = 4096 characters with the breaks, but 4081 glyphs, as a
        // break draws nothing. In the last row "ab" takes 20 of 25, so each line holds one word;
        // the spaces at the breaks aren't counted, and the ellipsis makes the one extra glyph.
        bool cut;
    } cases[] = {
        // 16 lines of 256 characters, counting the line breaks.
        {"characters at the limit", repeated(std::string(255, 'a') + "\n", 15) + std::string(256, 'a'), 0,
         15 * 255 + 256, 16, false},
        {"330000 characters", std::string(330000, 'a'), 0, Label::MAX_CHARACTERS + 1, 1, true},
        {"lines at the limit", repeated("a\n", lines - 1) + "a", 0, lines, int(lines), false},
        {"300000 lines", repeated("a\n", 300000), 0, lines + 1, int(lines), true},
        {"words wrapped into too many lines", repeated("ab ", 1000), 25, 2 * lines + 1, int(lines), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The capture spans creating, drawing and the second layout, so a repeated message from
        // any of them would show up in the count.
        testing::internal::CaptureStderr();
        Label* label = Label::createWithTTF(c.text, "fake.ttf", 20, Size(c.boxWidth, 0));
        const auto quads = quadsOf(label);
        label->setDimensions(c.boxWidth, 1);  // a new layout of the same text says nothing again
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(label->getString(), c.text) << "the label keeps the whole text";
        EXPECT_EQ(label->getGlyphCount(), c.glyphs);
        EXPECT_EQ(label->getStringNumLines(), c.lines);
        // The text of 330000 characters is also far too wide for one texture, and even so one line
        // is all it may log.
        EXPECT_EQ(countLines(log), c.cut ? 1 : 0) << log;
        ASSERT_EQ(quads.size(), 1u);
        const fake::Image& image = backend.textures.at(quads[0].texture->getBackendHandle());
        EXPECT_LE(image.width, Label::MAX_TEXTURE_SIDE);
        EXPECT_LE(image.height, Label::MAX_TEXTURE_SIDE);
    }
}

TEST_F(LabelTest, ALongTextEndsInAnEllipsisAndAWideTextureKeepsItsStart) {
    testing::internal::CaptureStderr();
    Label* label = Label::createWithTTF(std::string(500, 'a'), "fake.ttf", 20);
    // 500 glyphs of 10 are 4998 pixels: the texture keeps the first 4096, from the left.
    const auto quads = quadsOf(label);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(quads.size(), 1u);
    // The glyphs don't shrink to fit: the quad is as wide as the shortened texture, and what lies
    // to the right of it isn't drawn.
    EXPECT_EQ(RecordingRenderer::rectOf(quads[0]), Rect(0, 2, Label::MAX_TEXTURE_SIDE, 10));
    EXPECT_EQ(countLines(log), 1) << log;
    EXPECT_NE(log.find("more than 4096 a side"), std::string::npos) << log;

    testing::internal::CaptureStderr();
    // The last character, three bytes in UTF-8, lies past the limit and is cut with the extra "b".
    // What remains is MAX_CHARACTERS glyphs and the ellipsis.
    label->setString(std::string(Label::MAX_CHARACTERS + 1, 'b') + "\u2603");
    // Nothing has drawn the label since, so the line comes from setting the text and doesn't wait
    // for a draw.
    EXPECT_EQ(countLines(testing::internal::GetCapturedStderr()), 1) << "a new text is said again";
    EXPECT_EQ(label->getGlyphCount(), Label::MAX_CHARACTERS + 1);
}
