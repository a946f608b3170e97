/*
 * Checks the JSON state dump from single values up to whole node trees. Values go through
 * toJsonText, which is compared byte for byte, so number format, key order, indentation and the
 * closing newline are all pinned. Named sections go through a StateDump that calls its builders
 * again for each dump. Node trees are built from real engine objects, turned into picojson values
 * and then read field by field. The scenes and nodes made here go unfreed by the test bodies, and
 * the fixture clears the autorelease pool after each test.
 */
#include "ClassName.h"
#include "JsonText.h"
#include "NodeTreeDump.h"
#include "StateDump.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/Utf8.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using tavrel::jsonNumber;
using tavrel::toJsonText;

// A game screen as the dump names it.
class sampleScreenLayer : public engine::Layer {};

namespace {

// picojson keeps an object in a std::map, so members come out sorted by key whatever order they
// are listed in: the case below lists b before a and expects a first.
picojson::value object(std::initializer_list<std::pair<const std::string, picojson::value>> members) {
    return picojson::value(picojson::object(members));
}

class StateDumpTest : public testing::Test {
protected:
    // Runs after each test, so objects handed to the pool in one test do not pile up into the
    // next.
    void TearDown() override { engine::AutoreleasePool::getInstance()->clear(); }
};

}  // namespace

TEST_F(StateDumpTest, JsonTextIsStableReadableAndValid) {
    struct Case {
        picojson::value value;
        const char* text;
    };
    // Widened to double, 0.1f is 0.10000000149011612, so the expected 0.1 needs the shortest
    // digits that still name the float. JSON has no NaN or infinity, hence null. 9007199254740993
    // is 2^53 + 1, which a double cannot hold, so the literal itself is already ...992. In the
    // malformed string each bad byte turns into its own U+FFFD.
    const Case cases[] = {
        {jsonNumber(0.1f), "0.1\n"},
        {jsonNumber(37.700035f), "37.700035\n"},
        {jsonNumber(std::numeric_limits<float>::quiet_NaN()), "null\n"},
        {jsonNumber(-std::numeric_limits<float>::infinity()), "null\n"},
        {picojson::value(1086.0), "1086\n"},
        {picojson::value(-0.0), "0\n"},
        // Whole numbers whose shortest form is an exponent (a frame count after a long run).
        {picojson::value(600000.0), "600000\n"},
        {picojson::value(-2.0e7), "-20000000\n"},
        {picojson::value(9007199254740993.0), "9007199254740992\n"},
        {picojson::value(1.5e6 + 0.25), "1500000.25\n"},
        {picojson::value(1e21), "1e+21\n"},
        {picojson::value("com/velko/qid \"a\"\n\x01"), "\"com/velko/qid \\\"a\\\"\\n\\u0001\"\n"},
        {picojson::value("アプリ起動"), "\"アプリ起動\"\n"},
        {picojson::value("\xff\xfe ok \xc0\xaf"), "\"\uFFFD\uFFFD ok \uFFFD\uFFFD\"\n"},
        {picojson::value(picojson::array{}), "[]\n"},
        {object({{"b", picojson::value(true)}, {"a", picojson::value(picojson::array{picojson::value()})}}),
         "{\n  \"a\": [\n    null\n  ],\n  \"b\": true\n}\n"},
    };
    for (const Case& c : cases) {
        const std::string text = toJsonText(c.value);
        EXPECT_EQ(text, c.text);
        picojson::value back;
        // picojson::parse returns its error message, so an empty string means the text was read
        // back as JSON.
        EXPECT_EQ(picojson::parse(back, text), "") << text;
        EXPECT_TRUE(engine::Utf8::isValid(text)) << text;
    }
}

TEST_F(StateDumpTest, SectionsAreAddedReplacedAndBuiltOnEveryCall) {
    tavrel::StateDump dump;
    int calls = 0;
    dump.add("frame", [&calls] { return picojson::value(static_cast<double>(++calls)); });
    dump.add("music", [] { return picojson::value("old"); });
    dump.add("music", [] { return picojson::value("new"); });
    EXPECT_EQ(dump.text(), "{\n  \"frame\": 1,\n  \"music\": \"new\"\n}\n");
    // The frame builder ran once for text() above and runs again here, which gives 2; a cached
    // section would still read 1.
    EXPECT_EQ(dump.build().get("frame").get<double>(), 2);
    // Not even root can create a directory under /proc, so this write fails on any account.
    EXPECT_FALSE(dump.write("/proc/no-dump-here/dump.json"));
}

TEST_F(StateDumpTest, TheTreeShowsEachNodesStateImageAndText) {
    auto* scene = engine::Scene::create();
    auto* sprite = engine::Sprite::create();
    sprite->setTag(5);
    sprite->setPosition(320.5f, 0.1f);
    sprite->setScaleX(0);
    sprite->setRotation(-45);
    sprite->setOpacity(130);
    sprite->setVisible(false);
    auto* label = engine::Label::create();
    label->setString("40.00");
    // The label hangs below the sprite and not the scene, so the dump has to go down two levels to
    // show it.
    sprite->addChild(label, 6, 3);
    scene->addChild(sprite, 2);

    const picojson::value tree = tavrel::nodeTreeToJson(*scene);
    EXPECT_EQ(tree.get("class").to_str(), "Scene");
    // A reference into tree, which has to outlive it; the same goes for text below.
    const auto& node = tree.get("children").get(0);
    EXPECT_EQ(node.get("class").to_str(), "Sprite");
    EXPECT_EQ(toJsonText(node.get("tag")), "5\n");
    EXPECT_EQ(toJsonText(node.get("z")), "2\n");
    EXPECT_EQ(toJsonText(node.get("x")), "320.5\n");
    // Compared as text because 0.1f has no short double form; the whole numbers below are exact
    // and compare as doubles.
    EXPECT_EQ(toJsonText(node.get("y")), "0.1\n");
    EXPECT_EQ(node.get("scaleX").get<double>(), 0);
    EXPECT_EQ(node.get("scaleY").get<double>(), 1);
    EXPECT_EQ(node.get("rotation").get<double>(), -45);
    EXPECT_EQ(node.get("opacity").get<double>(), 130);
    EXPECT_FALSE(node.get("visible").get<bool>());
    EXPECT_FALSE(node.contains("image")) << "an empty sprite shows no image";
    const auto& text = node.get("children").get(0);
    EXPECT_EQ(text.get("class").to_str(), "Label");
    EXPECT_EQ(text.get("text").to_str(), "40.00");
    // A leaf still carries its children key, holding an empty array.
    EXPECT_TRUE(text.get("children").get<picojson::array>().empty());
}

TEST_F(StateDumpTest, ScenesAreNamedAfterTheirScreenLayer) {
    auto* plain = engine::Scene::create();
    EXPECT_EQ(tavrel::screenClassOf(*plain), "Scene");

    auto* withSprite = engine::Scene::create();
    withSprite->addChild(engine::Sprite::create());
    EXPECT_EQ(tavrel::screenClassOf(*withSprite), "Sprite");

    auto* screen = engine::Scene::create();
    // The sprite is added first and has the higher z, yet the layer's class is the one that names
    // the screen.
    screen->addChild(engine::Sprite::create(), 5);
    // Made with new, so the test itself must call init() and hand the object to the pool that
    // TearDown clears.
    auto* layer = new sampleScreenLayer();
    layer->init();
    layer->autorelease();
    screen->addChild(layer, 1);
    EXPECT_EQ(tavrel::screenClassOf(*screen), "sampleScreenLayer");
    EXPECT_EQ(tavrel::readableClassName(typeid(engine::Layer)), "Layer");
}
