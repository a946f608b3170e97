// The built bitmap fonts as the engine reads them: every character the game prints into them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "BitmapFontBuilder.h"
#include "Utf8.h"
#include "engine/text/BMFont.h"

namespace {

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Width and height from a PNG's header.
std::pair<int, int> pngSize(const std::filesystem::path& path) {
    std::string bytes = readText(path);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be32 = [&](std::size_t at) {
        return (uint8_t(bytes[at]) << 24) | (uint8_t(bytes[at + 1]) << 16) | (uint8_t(bytes[at + 2]) << 8) |
               uint8_t(bytes[at + 3]);
    };
    return {int(be32(16)), int(be32(20))};
}

struct Font {
    const char* file;
    const char* characters;  // what the game formats into it
};

// The seconds ("%.2f"), the frying time ("%2.f" gives a leading space), the mouse count
// ("%d匹") and the log's counts; the slot box dials show single digits.
const Font kFonts[] = {{"ui_escape/font/escape_timeFont.fnt", " 0123456789.匹"},
                       {"ui_escape/font/escape_Event5.fnt", "0123456789"}};

void PrintTo(const Font& value, std::ostream* os) { *os << value.file; }

}  // namespace

class BitmapFont : public ::testing::TestWithParam<Font> {};

TEST_P(BitmapFont, HoldsEveryCharacterTheGamePrintsOnItsPage) {
    std::filesystem::path fnt = std::filesystem::path(TAVREL_RESOURCES_DIR) / GetParam().file;
    engine::BMFont font;
    std::string error;
    ASSERT_TRUE(engine::BMFont::parse(readText(fnt), font, error)) << error;
    ASSERT_EQ(font.pages().size(), 1u);

    auto [width, height] = pngSize(fnt.parent_path() / font.pages()[0]);
    EXPECT_EQ(width, font.textureWidth());
    EXPECT_EQ(height, font.textureHeight());

    for (uint32_t cp : contentgen::utf8CodePoints(GetParam().characters)) {
        const engine::BMFontGlyph* g = font.glyph(cp);
        ASSERT_NE(g, nullptr) << "U+" << std::hex << cp;
        EXPECT_GT(g->xAdvance, 0);
        EXPECT_LE(g->x + g->width, width);
        EXPECT_LE(g->y + g->height, height);
        if (cp != ' ') {
            EXPECT_GT(g->width * g->height, 0) << "U+" << std::hex << cp;
        }
    }
    // Digits share one advance, so a running countdown does not shift sideways.
    EXPECT_EQ(font.glyph('0')->xAdvance, font.glyph('1')->xAdvance);
    EXPECT_EQ(font.glyph('0')->xAdvance, font.glyph('8')->xAdvance);
}

INSTANTIATE_TEST_SUITE_P(Built, BitmapFont, ::testing::ValuesIn(kFonts), [](const auto& info) {
    std::string name = std::filesystem::path(info.param.file).stem().string();
    return name.substr(name.find('_') + 1);
});

// Labels wrap at their box width, so the widest texts must fit on one line: the header's and
// the frying and trap timers' box of 140 and the mouse count's box of 100.
TEST(BitmapFont, WidestTimeTextsFitTheirBoxes) {
    std::filesystem::path fnt = std::filesystem::path(TAVREL_RESOURCES_DIR) / kFonts[0].file;
    engine::BMFont font;
    std::string error;
    ASSERT_TRUE(engine::BMFont::parse(readText(fnt), font, error)) << error;
    struct Case {
        const char* text;
        int box;
    } cases[] = {{"40.00", 140}, {"20.00", 140}, {"39.99", 140}, {"99匹", 100}};
    for (const auto& c : cases) {
        int width = 0;
        for (uint32_t cp : contentgen::utf8CodePoints(c.text)) width += font.glyph(cp)->xAdvance;
        EXPECT_LE(width, c.box) << c.text;
    }
}

TEST(BitmapFontBuilder, NamesACharacterTheFontLacks) {
    contentgen::BitmapFontBuilder::Style style;
    style.characters = "1\xF0\x9F\x98\x80";  // an emoji, which the font does not draw
    std::string out = (std::filesystem::temp_directory_path() / "contentgen_missing.fnt").string();
    try {
        contentgen::BitmapFontBuilder::build(TAVREL_UI_FONT, style, out);
        FAIL() << "no error for a missing glyph";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("U+128512"), std::string::npos) << e.what();
    }
}
