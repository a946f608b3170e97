// One rule for malformed UTF-8 wherever text is decoded: the engine's strict reader, the
// labels' layout and the Java side each read every case to the same code points.
#include "Utf8Text.h"

#include "engine/core/Utf8.h"
#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The loop has no step of its own: decodeAt moves at forward through its reference. It must
// consume at least one byte even on malformed input, or the loop would not end.
std::u32string throughTheEngine(const std::string& text) {
    std::u32string out;
    for (std::size_t at = 0; at < text.size();) out.push_back(engine::Utf8::decodeAt(text, at));
    return out;
}

std::u32string throughTheJavaSide(const std::string& text) {
    std::u32string out;
    for (std::size_t at = 0; at < text.size();) out.push_back(java::Utf8Text::decodeAt(text, at));
    return out;
}

// The expected texts give one U+FFFD per rejected byte, not one per sequence: e3 81 followed by z
// yields two marks and then the z itself.
TEST(Utf8RuleTest, EveryDecoderReadsMalformedTextTheSameWay) {
    struct Case {
        const char* what;
        std::string text;
        std::u32string codePoints;
    };
    // A \x escape takes in as many hex digits as follow it. A new case with a digit or a letter
    // from a to f right after such a byte needs its literal split in two.
    const Case cases[] = {
        {"well formed", "a\xc3\xa9\xe3\x81\x82\xf0\x9f\x98\x80", U"a\u00e9\u3042\U0001F600"},
        {"overlong slash", "a\xc0\xaf", U"a\uFFFD\uFFFD"},
        {"overlong three-byte NUL", "\xe0\x80\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"surrogate half", "\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"cut short at the end", "x\xe3\x81", U"x\uFFFD\uFFFD"},
        {"cut short before ASCII", "\xe3\x81z", U"\uFFFD\uFFFDz"},
        {"a lone continuation byte", "\x80", U"\uFFFD"},
        {"bytes no UTF-8 uses", "\xff\xfe", U"\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(throughTheEngine(c.text), c.codePoints);
        EXPECT_EQ(engine::TextLayout::decodeUtf8(c.text), c.codePoints);
        EXPECT_EQ(throughTheJavaSide(c.text), c.codePoints);
        // Compares the two repair functions with each other, without a fixed expected text.
        EXPECT_EQ(java::Utf8Text::repaired(c.text), engine::Utf8::repaired(c.text));
    }
}

}  // namespace
