// The content generator reads recipe texts by the game's rule: it takes exactly the texts
// the engine calls valid, and stops at any other.
#include "Utf8.h"

#include "engine/core/Utf8.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

TEST(ContentUtf8, TakesExactlyTheTextsTheEngineCallsValid) {
    const std::string texts[] = {
        "",
        "a\xc3\xa9\xe3\x81\x82\xf0\x9f\x98\x80",
        "\xef\xbf\xbd",
        "a\xc0\xaf",
        "\xe0\x80\x80",
        "\xed\xa0\x80",
        "\xf4\x90\x80\x80",
        "x\xe3\x81",
        "\xe3\x81z",
        "\x80",
        "\xff\xfe",
    };
    for (const std::string& text : texts) {
        bool taken = true;
        try {
            contentgen::utf8CodePoints(text);
        } catch (const std::runtime_error&) {
            taken = false;
        }
        EXPECT_EQ(taken, engine::Utf8::isValid(text)) << testing::PrintToString(text);
    }
}
