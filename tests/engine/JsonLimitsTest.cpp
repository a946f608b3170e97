// What a JSON text from outside must keep to before the reader sees it.
#include "engine/services/JsonLimits.h"

#include <gtest/gtest.h>

using engine::JsonLimits;

namespace {

std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

}  // namespace

TEST(JsonLimitsTest, ObjectsAndArraysCountAlikeAndStringsNotAtAll) {
    struct Case {
        const char* what;
        std::string text;
        int depth;
    };
    // The expected depth is the deepest point, not the number of brackets: "[[[1]],[2]]" opens
    // four arrays but nests three. Stray closers must not take the count below zero, or the "[1]"
    // after them would come out too low.
    const Case cases[] = {
        {"a number", "1", 0},
        {"objects only", "{\"a\":{\"b\":{}}}", 3},
        {"arrays only", "[[[1]],[2]]", 3},
        {"mixed", "[{\"a\":[{}]}]", 4},
        {"brackets inside strings", "{\"a\":\"[[[{{{\"}", 1},
        {"an escaped quote does not end a string", "[\"\\\"[[[\"]", 1},
        {"an escaped backslash does", "[\"\\\\\",[1]]", 2},
        {"closers without openers", "]]]}}}[1]", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonLimits::nestingDepth(c.text), c.depth) << c.what;
}

TEST(JsonLimitsTest, ATextIsRefusedPastTheDepthOrWhenNotUtf8) {
    // 32 objects around 32 arrays make 64 levels, which is still accepted; an empty answer means
    // no problem.
    EXPECT_EQ(
        JsonLimits::problemWith(repeated("{\"a\":", 32) + repeated("[", 32) + repeated("]", 32) + repeated("}", 32)),
        "");
    EXPECT_EQ(JsonLimits::problemWith(repeated("{\"a\":", 65) + "0" + repeated("}", 65)),
              "it nests deeper than 64 levels");
    // Counting stops just past the limit, whatever the text's real depth.
    EXPECT_EQ(JsonLimits::nestingDepth(repeated("{\"a\":", 60000)), JsonLimits::MAX_DEPTH + 1);
    // One level deep, so depth can't be the reason; the byte 0xFF occurs nowhere in valid UTF-8.
    EXPECT_EQ(JsonLimits::problemWith("{\"a\":\"\xff\xfe\"}"), "it is not valid UTF-8");
}
