// Items recorded by script through a whole stage, as a close-up would hand them out.
#include "ScenarioRun.h"

#include <gtest/gtest.h>

#include <vector>

using namespace scenario;

namespace {

std::vector<int> numbers(const picojson::value& items, const std::string& key) {
    std::vector<int> result;
    for (const auto& value : member(items, key).get<picojson::array>())
        result.push_back(static_cast<int>(value.get<double>()));
    return result;
}

const picojson::value* itemList(const picojson::value& dump) {
    const auto found = findNodes(member(dump, "tree"), [](const picojson::value& node) {
        return member(node, "class").to_str() == "itemListLayer";
    });
    return found.empty() ? nullptr : found.front();
}

// The flying pictures are children of the item list (tag 0 there) while they fly.
int flyingPictures(const picojson::value& dump) {
    const auto* list = itemList(dump);
    return list ? countChildrenWithTag(*list, 0) : 0;
}

}  // namespace

TEST(ItemsScenario, ScriptedItemsFillTheirSlotsAndLastUntilTimeUp) {
    ScenarioRun run;
    const std::string script = toStage() +
                               "+4 item 6\n"
                               "+0.05 item 7\n"
                               "+0.05 dump flying.json\n"
                               "+0.5 item 2\n"
                               "+0.5 item 4\n"
                               "+0.5 item 10\n"
                               "+0.1 item 42\n"
                               "+1 dump taken.json\n"
                               "+45 dump end.json\n";
    ASSERT_EQ(run.play(script), 0) << run.errors();
    EXPECT_NE(run.errors().find("there is no item 42"), std::string::npos) << run.errors();

    const auto flying = run.json("flying.json");
    EXPECT_EQ(numbers(member(flying, "items"), "levels"), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(flyingPictures(flying), 2);

    const auto taken = run.json("taken.json");
    EXPECT_EQ(numbers(member(taken, "items"), "taken"), (std::vector<int>{6, 7, 2, 4, 10}));
    EXPECT_EQ(numbers(member(taken, "items"), "levels"), (std::vector<int>{2, 1, 1, 1}));
    EXPECT_EQ(flyingPictures(taken), 0);
    int getItemSounds = 0;
    for (const auto& effect : member(taken, "effects").get<picojson::array>()) {
        getItemSounds += effect.to_str() == "SE_GetItem.mp3" ? 1 : 0;
    }
    EXPECT_EQ(getItemSounds, 5);

    // The levels last through the time-up into the rescue, which decides the outcome from
    // them: no slot empty and slot 2 at level 1 is failure pattern 8.
    const auto end = run.json("end.json");
    EXPECT_EQ(member(end, "running").to_str(), "ReliefScene");
    EXPECT_EQ(number(member(end, "appCommon"), "remainingTime"), 0.0);
    EXPECT_EQ(number(member(end, "appCommon"), "failurePatternNo"), 8.0);
    EXPECT_EQ(numbers(member(end, "items"), "levels"), (std::vector<int>{2, 1, 1, 1}));
}

TEST(ItemsScenario, AnItemNumberMustBeWhole) {
    ScenarioRun run;
    EXPECT_EQ(run.play("1 item 1.5\n"), 2);
    EXPECT_NE(run.errors().find("line 1: an item number is a whole number"), std::string::npos) << run.errors();
}
