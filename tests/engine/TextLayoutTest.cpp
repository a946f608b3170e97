/*
 * Checks line breaking, pen positions, UTF-8 decoding and alignment against tables of cases. The
 * glyph widths are round numbers, so expected breaks and positions can be added up by hand. Text
 * is decoded into code points and broken into lines of positioned glyphs; a helper turns those
 * lines back into strings where just the breaks matter, and the kerning test reads the positions
 * themselves.
 */
#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::TextHAlignment;
using engine::TextLayout;
using engine::TextVAlignment;

// Latin letters and spaces are 10 wide, everything else 20; "#" is missing; the pair
// "AV" kerns by -4.
class FixedMetrics : public TextLayout::Metrics {
public:
    float advance(char32_t cp) const override {
        // A negative advance marks the glyph as missing, and the layout then drops it.
        if (cp == U'#') return -1.0f;
        return cp < 0x80 ? 10.0f : 20.0f;
    }
    float kerning(char32_t left, char32_t right) const override { return left == U'A' && right == U'V' ? -4.0f : 0.0f; }
};

// Turns a line's glyphs back into UTF-8 so that it compares with a plain literal. It writes one to
// three bytes per code point, which covers the kana in the tables: U+3042 becomes E3 81 82.
std::string encode(const TextLayout::Line& line) {
    std::string text;
    for (const TextLayout::Glyph& g : line) {
        const char32_t cp = g.codePoint;
        if (cp < 0x80) {
            text += char(cp);
        } else if (cp < 0x800) {
            text += char(0xC0 | (cp >> 6));
            text += char(0x80 | (cp & 0x3F));
        } else {
            text += char(0xE0 | (cp >> 12));
            text += char(0x80 | ((cp >> 6) & 0x3F));
            text += char(0x80 | (cp & 0x3F));
        }
    }
    return text;
}

// Returns the text of each line. With a boxWidth of 0 the width sets no limit and only newlines
// break.
std::vector<std::string> layOut(const std::string& text, float boxWidth, float kerning = 0) {
    std::vector<std::string> lines;
    for (const auto& line : TextLayout::breakLines(TextLayout::decodeUtf8(text), FixedMetrics(), boxWidth, kerning))
        lines.push_back(encode(line));
    return lines;
}

TEST(TextLayout, LinesBreakAtNewlinesSpacesAndBetweenJapaneseCharacters) {
    struct Case {
        const char* text;
        float boxWidth;
        std::vector<std::string> lines;
    };
    // Empty text gives no lines, but a lone newline gives two empty ones. "hello world" is 11
    // glyphs of 10, so it fits 110 and breaks at 60. Where a character may not start a line, the
    // one before it moves down too: in a box of 40, two kana fill the line, the full stop would
    // overflow, and the second kana goes with it.
    const Case cases[] = {
        {"", 0, {}},
        {"\n", 0, {"", ""}},
        {"ab\r\ncd", 0, {"ab", "cd"}},
        {"a#b", 0, {"ab"}},  // a glyph the font lacks is left out
        {"hello world", 0, {"hello world"}},
        {"hello world", 60, {"hello", "world"}},  // the space at the break goes
        {"hello   world", 60, {"hello", "world"}},
        {"hello world", 110, {"hello world"}},   // exactly the box width still fits
        {"abcdefgh", 30, {"abc", "def", "gh"}},  // no break point: cut where it overflows
        {"a b c d", 30, {"a b", "c d"}},
        {"あいうえお", 40, {"あい", "うえ", "お"}},
        {"あい。う", 40, {"あ", "い。", "う"}},  // a full stop never starts a line
        {"あいっう", 40, {"あ", "いっ", "う"}},  // nor a small kana
        {"あーい", 40, {"あー", "い"}},
        {"「あい」", 60, {"「あ", "い」"}},
        {"abあ", 30, {"ab", "あ"}},  // Latin meets Japanese: a break point
        {"ab\nあいう", 40, {"ab", "あい", "う"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layOut(c.text, c.boxWidth), c.lines) << '"' << c.text << "\" in " << c.boxWidth;
}

TEST(TextLayout, PenPositionsCountKerningAndStartAgainOnACarriedLine) {
    struct Case {
        const char* text;
        float boxWidth;
        float additionalKerning;
        std::vector<std::vector<float>> xs;
        float width;
    };
    // In "AVA" the V sits at 10 - 4 = 6 and the last A at 6 + 10 = 16, so the width is 26.
    // Additional kerning goes between glyphs and not after the last: "abc" with 2 ends at 24 + 10
    // = 34. A carried line starts again at 0, and the width is that of the widest line.
    const Case cases[] = {
        {"AVA", 0, 0, {{0, 6, 16}}, 26},          {"abc", 0, 2, {{0, 12, 24}}, 34},
        {"ab cd", 40, 0, {{0, 10}, {0, 10}}, 20}, {"ab cd", 0, -2, {{0, 8, 16, 24, 32}}, 42},
        {"あいう", 50, 0, {{0, 20}, {0}}, 40},
    };
    for (const auto& c : cases) {
        const auto lines =
            TextLayout::breakLines(TextLayout::decodeUtf8(c.text), FixedMetrics(), c.boxWidth, c.additionalKerning);
        std::vector<std::vector<float>> xs;
        for (const auto& line : lines) {
            xs.emplace_back();
            for (const auto& g : line) xs.back().push_back(g.x);
        }
        EXPECT_EQ(xs, c.xs) << c.text;
        EXPECT_EQ(TextLayout::textWidth(lines), c.width) << c.text;
    }
}

TEST(TextLayout, Utf8DecodesEveryLengthAndReplacesMalformedBytes) {
    struct Case {
        std::string text;
        std::u32string codePoints;
    };
    // Decoding resumes one byte after a malformed one: E3 81 without its third byte gives two
    // replacements, and the "(" after a lone C3 is kept. The stray 80 and the "a" are separate
    // literals because "\x80a" would be read as a single hex escape.
    const Case cases[] = {
        {"A", U"A"},
        {"\xC3\xA9", U"\u00E9"},
        {"\xE3\x81\x82", U"\u3042"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xE3\x81", U"\uFFFD\uFFFD"},  // cut short at the end
        {"\xC3(", U"\uFFFD("},          // a continuation byte missing
        {"\x80"
         "a",
         U"\uFFFDa"},  // a stray continuation byte
        {"\xFF", U"\uFFFD"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextLayout::decodeUtf8(c.text), c.codePoints) << c.text;
}

TEST(TextLayout, AlignmentPlacesLinesInTheirBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float left;
        float top;
    };
    // A line 40 wide in a box 100 wide; text 30 high in a box 90 high (y up).
    const Case cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, 0, 90},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, 30, 60},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 60, 30},
    };
    for (const auto& c : cases) {
        // Centred, the left edge is half the spare width: (100 - 40) / 2 = 30. The top is measured
        // up from the bottom of the box, so bottom-aligned text has its top at its own height, 30,
        // and centred text at 30 + (90 - 30) / 2 = 60.
        EXPECT_EQ(TextLayout::lineLeft(c.h, 100, 40), c.left);
        EXPECT_EQ(TextLayout::textTop(c.v, 90, 30), c.top);
    }
}

}  // namespace
