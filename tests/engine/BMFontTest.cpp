/*
 * Checks the parser of text font descriptors from both sides. One well-formed sample is parsed and
 * read back through the font's getters, covering metrics, pages, glyphs and kerning. A table of
 * broken inputs then has to be refused, each with a message. Both tests go through the same static
 * parse call, which fills a font and an error string and returns success.
 */
#include "engine/text/BMFont.h"

#include <gtest/gtest.h>

using engine::BMFont;

namespace {

// The sample mixes forms the parser must accept: a quoted page name with a space, an unquoted one,
// a line ending in CRLF and extra blanks between fields. Ids are decimal code points, so 48 is '0'
// and 21305 is U+5339.
const char* kFont =
    "info face=\"Time Font\" size=32 bold=0 italic=0 charset=\"\" unicode=1 padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=38 base=30 scaleW=256 scaleH=128 pages=2 packed=0\r\n"
    "page id=0 file=\"time font_0.png\"\n"
    "page id=1 file=time_1.png\n"
    "chars count=3\n"
    "char id=48   x=2 y=4 width=20 height=28 xoffset=1 yoffset=6 xadvance=22 page=0 chnl=15\n"
    "char id=21305 x=30 y=0 width=32 height=32 xoffset=0 yoffset=3 xadvance=33 page=1 chnl=15\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=9 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=48 second=21305 amount=-3\n";

TEST(BMFont, ReadsMetricsPagesGlyphsAndKerning) {
    BMFont font;
    std::string error;
    // Fatal on failure, because the checks below index into the parsed pages.
    ASSERT_TRUE(BMFont::parse(kFont, font, error)) << error;
    EXPECT_EQ(font.lineHeight(), 38);
    EXPECT_EQ(font.base(), 30);
    EXPECT_EQ(font.textureWidth(), 256);
    EXPECT_EQ(font.textureHeight(), 128);
    ASSERT_EQ(font.pages().size(), 2u);
    EXPECT_EQ(font.pages()[0], "time font_0.png");
    EXPECT_EQ(font.pages()[1], "time_1.png");
    EXPECT_EQ(font.glyphCount(), 3u);

    const engine::BMFontGlyph* zero = font.glyph(U'0');
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->x, 2);
    EXPECT_EQ(zero->y, 4);
    EXPECT_EQ(zero->width, 20);
    EXPECT_EQ(zero->height, 28);
    EXPECT_EQ(zero->xOffset, 1);
    EXPECT_EQ(zero->yOffset, 6);
    EXPECT_EQ(zero->xAdvance, 22);

    const engine::BMFontGlyph* hiki = font.glyph(U'匹');
    ASSERT_NE(hiki, nullptr);
    EXPECT_EQ(hiki->page, 1);
    EXPECT_EQ(font.glyph(U'9'), nullptr);

    EXPECT_EQ(font.kerning(U'0', U'匹'), -3);
    // Kerning belongs to an ordered pair: the reversed pair has no entry and gives 0.
    EXPECT_EQ(font.kerning(U'匹', U'0'), 0);
}

TEST(BMFont, RejectsMalformedFilesWithAReason) {
    // Several rows sit just past a limit. A glyph at x=10 with width 10 ends at 20 on a page 16
    // wide, and 1114112 is 0x110000, one past the last code point. The xadvance of 2000000000
    // still fits a 32-bit int, so a range check has to refuse it, while 99999999999 does not fit
    // at all.
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"empty", ""},
        {"no common line", "page id=0 file=\"a.png\"\nchar id=48 x=0 y=0 width=1 height=1\n"},
        {"no page", "common lineHeight=10 base=8\nchar id=48 x=0 y=0 width=1 height=1\n"},
        {"bad number", "common lineHeight=10 base=8\npage id=0 file=a.png\nchar id=48 x=zz y=0\n"},
        {"missing line height", "common base=8\npage id=0 file=a.png\n"},
        {"char on a missing page", "common lineHeight=10\npage id=0 file=a.png\nchar id=48 page=3\n"},
        {"negative size", "common lineHeight=10\npage id=0 file=a.png\nchar id=48 width=-4\n"},
        {"page id out of range", "common lineHeight=10\npage id=900 file=a.png\n"},
        {"not a font at all", "\x89PNG\r\n\x1a\n binary junk"},
        {"glyph outside its page",
         "common lineHeight=10 scaleW=16 scaleH=16\npage id=0 file=a.png\nchar id=48 x=10 width=10\n"},
        {"value past any page", "common lineHeight=10\npage id=0 file=a.png\nchar id=48 xadvance=2000000000\n"},
        {"number past int", "common lineHeight=99999999999\npage id=0 file=a.png\n"},
        {"code point past Unicode", "common lineHeight=10\npage id=0 file=a.png\nchar id=1114112\n"},
    };
    for (const auto& c : cases) {
        BMFont font;
        std::string error;
        EXPECT_FALSE(BMFont::parse(c.text, font, error)) << c.name;
        // A refusal without a reason fails too, since the caller would have nothing to report.
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

}  // namespace
