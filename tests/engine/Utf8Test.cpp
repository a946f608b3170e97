// Strict UTF-8: what is valid, and what a repaired text keeps.
#include "engine/core/Utf8.h"

#include <gtest/gtest.h>

using engine::Utf8;

TEST(Utf8Test, OnlyShortestFormsOfRealCodePointsAreValid) {
    struct Case {
        const char* what;
        std::string text;
        bool valid;
        std::string repaired;
    };
    const Case cases[] = {
        {"empty", "", true, ""},
        {"ASCII with a NUL", std::string("a\0b", 3), true, std::string("a\0b", 3)},
        {"two, three and four bytes", "\xc3\xa9\xe3\x81\x82\xf0\x9f\x98\x80", true,
         "\xc3\xa9\xe3\x81\x82\xf0\x9f\x98\x80"},
        {"U+FFFD itself", "\xef\xbf\xbd", true, "\xef\xbf\xbd"},
        {"a byte-order mark pair", "\xff\xfe", false, "\xef\xbf\xbd\xef\xbf\xbd"},
        {"overlong slash", "a\xc0\xaf", false, "a\xef\xbf\xbd\xef\xbf\xbd"},
        {"overlong three-byte NUL", "\xe0\x80\x80", false, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"surrogate half", "\xed\xa0\x80", false, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", false, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"cut short before the end", "x\xe3\x81", false, "x\xef\xbf\xbd\xef\xbf\xbd"},
        {"a lead byte before ASCII keeps the ASCII", "\xe3z", false, "\xef\xbf\xbdz"},
        {"a lone continuation byte", "\x80", false, "\xef\xbf\xbd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Utf8::isValid(c.text), c.valid);
        EXPECT_EQ(Utf8::repaired(c.text), c.repaired);
        EXPECT_TRUE(Utf8::isValid(Utf8::repaired(c.text)));
    }
}

// A text that ends inside a larger buffer ends there: the bytes after it, which here would
// complete the sequence, are not read (a std::string's own terminator would hide the slip).
TEST(Utf8Test, ATextCutShortInsideItsBufferEndsAtItsOwnEnd) {
    const std::string buffer = "x\xe3\x81\x82";
    const std::string_view cut(buffer.data(), 3);
    EXPECT_FALSE(Utf8::isValid(cut));
    EXPECT_EQ(Utf8::repaired(cut), "x\xef\xbf\xbd\xef\xbf\xbd");
    std::size_t at = 1;
    EXPECT_EQ(Utf8::decodeAt(cut, at), U'\uFFFD');
    EXPECT_EQ(at, 2u);
}
