/*
 * Checks reading of property lists through FileUtils and the conversions of the Value type they
 * produce. Files and in-memory text both become nested maps and vectors of Value, and input that
 * cannot be read, or whose root is of the wrong kind, becomes an empty container instead of an
 * error. The fixture rebuilds the FileUtils singleton for its tests, while the plain Value tests
 * need no files and run without it.
 */
#include "engine/core/Value.h"
#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

class PlistTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Destroyed first in case an earlier test left an instance behind, whose search paths
        // would otherwise decide where the names below are looked up.
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(TAVREL_TEST_DATA_DIR "/services/resources");
    }
    void TearDown() override { engine::FileUtils::destroyInstance(); }
};

TEST_F(PlistTest, ReadsADictionaryWithTypedValues) {
    const ValueMap map = engine::FileUtils::getInstance()->getValueMapFromFile("answers.plist");

    // at() throws on a missing key, so a lost entry fails the test here and is not silently
    // created, as operator[] would do on a mutable map.
    const ValueVector& sequences = map.at("Mystery1").asValueVector();
    ASSERT_EQ(sequences.size(), 2u);
    ASSERT_EQ(sequences[0].asValueVector().size(), 3u);
    EXPECT_EQ(sequences[0].asValueVector()[2].asInt(), 2);
    EXPECT_EQ(sequences[1].asValueVector()[0].getType(), Value::Type::INTEGER);

    EXPECT_EQ(map.at("name").asString(), "部屋 & room");
    EXPECT_DOUBLE_EQ(map.at("ratio").asDouble(), 0.75);
    EXPECT_TRUE(map.at("on").asBool());
    EXPECT_EQ(map.at("off").getType(), Value::Type::BOOLEAN);
    EXPECT_FALSE(map.at("off").asBool());
    EXPECT_EQ(map.at("nested").asValueMap().at("inner").asInt(), -7);
    // A key at the end of a dictionary with no value after it is kept as a null value.
    EXPECT_TRUE(map.at("nested").asValueMap().at("dangling").isNull());
    EXPECT_EQ(map.at("empty").getType(), Value::Type::VECTOR);
    EXPECT_TRUE(map.at("empty").asValueVector().empty());
}

TEST_F(PlistTest, ReadsAnArrayRoot) {
    const ValueVector list = engine::FileUtils::getInstance()->getValueVectorFromFile("list.plist");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].asString(), "a");
    EXPECT_EQ(list[1].asInt(), 2);
}

TEST_F(PlistTest, BadFilesYieldEmptyContainers) {
    auto* files = engine::FileUtils::getInstance();
    // The last name is a well-formed file with an array as its root, so asking for a dictionary
    // gives an empty one. The check after the loop covers the opposite mismatch.
    for (const char* name : {"truncated.plist", "wrong_root.plist", "empty.plist", "missing.plist", "list.plist"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(files->getValueMapFromFile(name).empty());
    }
    EXPECT_TRUE(files->getValueVectorFromFile("answers.plist").empty());
    const std::string garbage = "\x01\x02 not xml at all <<<";
    EXPECT_TRUE(engine::FileUtils::getValueMapFromData(garbage.data(), garbage.size()).empty());
}

TEST(ValueTest, ScalarConversions) {
    struct Case {
        Value value;
        int asInt;
        double asDouble;
        bool asBool;
        std::string asString;
    };
    // Fractions are cut towards zero, so 2.9 gives 2, and -0.5 gives 0 yet still counts as true.
    // Text is read up to its first non-numeric character, and only "0", "false" and the empty text
    // among these rows are false. 0.1f prints as "0.1", although its double value is that of the
    // float. Null and containers give zero, false and empty text.
    const Case cases[] = {
        {Value(42), 42, 42.0, true, "42"},
        {Value(2.9), 2, 2.9, true, "2.9"},
        {Value(-0.5f), 0, -0.5, true, "-0.5"},
        {Value(0.1f), 0, double(0.1f), true, "0.1"},
        {Value(true), 1, 1.0, true, "true"},
        {Value("12abc"), 12, 12.0, true, "12abc"},
        {Value("0"), 0, 0.0, false, "0"},
        {Value("false"), 0, 0.0, false, "false"},
        {Value(""), 0, 0.0, false, ""},
        {Value(), 0, 0.0, false, ""},
        {Value(ValueVector{Value(1)}), 0, 0.0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

TEST(ValueTest, NumbersPastTheRangeOfIntGiveItsNearestEnd) {
    // Converting an out-of-range double to int is undefined in C++, so the limit has to be applied
    // before the cast. NaN has no nearest end and gives 0. The last row shows cutting, not
    // rounding: 2147483646.9 stays one below the maximum.
    const std::pair<Value, int> cases[] = {
        {Value(1e300), std::numeric_limits<int>::max()},
        {Value(-1e300), std::numeric_limits<int>::min()},
        {Value(3e9f), std::numeric_limits<int>::max()},
        {Value(std::nan("")), 0},
        {Value(std::numeric_limits<double>::infinity()), std::numeric_limits<int>::max()},
        {Value("99999999999"), std::numeric_limits<int>::max()},
        {Value("-99999999999999999999999"), std::numeric_limits<int>::min()},
        {Value(-2147483648.0), std::numeric_limits<int>::min()},
        {Value(2147483646.9), 2147483646},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value.asString());
        EXPECT_EQ(value.asInt(), expected);
    }
}

// Builds arrays each holding just the next one: a depth of 2 gives two opening tags, then two
// closing ones. The innermost array is empty.
std::string nestedArrays(int depth) {
    std::string text = "<plist>";
    for (int i = 0; i < depth; ++i) text += "<array>";
    for (int i = 0; i < depth; ++i) text += "</array>";
    return text + "</plist>";
}

TEST_F(PlistTest, NestingPastTheDepthLimitIsRefusedWithOneLine) {
    // 64 levels is the deepest input accepted. The root then holds one element, the second array,
    // hence a size of 1; a refused text would give 0.
    const std::string fine = nestedArrays(64);
    EXPECT_EQ(engine::FileUtils::getValueVectorFromData(fine.data(), fine.size()).size(), 1u);
    // 65 is the first depth past the limit. 50000 shows that the refusal is reported once and not
    // again for the levels below it.
    for (int depth : {65, 50000}) {
        SCOPED_TRACE(depth);
        const std::string deep = nestedArrays(depth);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(engine::FileUtils::getValueVectorFromData(deep.data(), deep.size()).empty());
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_NE(log.find("nested deeper than 64"), std::string::npos) << log;
    }
}

TEST_F(PlistTest, IntegersTooWideForAnIntKeepTheirMagnitude) {
    // The first number fits 64 bits but not an int, and the second fits neither. Both are still
    // readable, and only asInt() limits them to the ends of int, while 12 remains an ordinary
    // integer.
    const std::string text =
        "<plist><array><integer>99999999999</integer>"
        "<integer>-99999999999999999999999</integer><integer>12</integer></array></plist>";
    const ValueVector list = engine::FileUtils::getValueVectorFromData(text.data(), text.size());
    ASSERT_EQ(list.size(), 3u);
    EXPECT_DOUBLE_EQ(list[0].asDouble(), 99999999999.0);
    EXPECT_EQ(list[0].asInt(), std::numeric_limits<int>::max());
    EXPECT_EQ(list[1].asInt(), std::numeric_limits<int>::min());
    EXPECT_EQ(list[2].getType(), Value::Type::INTEGER);
}

TEST(ValueTest, ContainersCopyDeeplyAndCompareByContent) {
    Value original(ValueMap{{"list", Value(ValueVector{Value(1), Value("two")})}});
    Value copy = original;
    // Changes a vector two levels down, which would show in the original if the copy shared any of
    // its containers.
    copy.asValueMap()["list"].asValueVector().push_back(Value(3));
    EXPECT_EQ(original.asValueMap().at("list").asValueVector().size(), 2u);
    EXPECT_NE(copy, original);
    // Undoing the change makes the two equal again although they are separate objects, so equality
    // rests on content alone.
    copy.asValueMap()["list"].asValueVector().pop_back();
    EXPECT_EQ(copy, original);

    Value moved = std::move(copy);
    EXPECT_EQ(moved, original);
    // Asking a scalar for a container gives an empty one without changing the scalar.
    const Value number(5);
    EXPECT_TRUE(number.asValueMap().empty());
    EXPECT_EQ(number.asInt(), 5);
}

}  // namespace
