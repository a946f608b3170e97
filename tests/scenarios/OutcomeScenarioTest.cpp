// Every outcome the rules allow, reached from launch with a fresh data folder by a player's
// touches, drags, fingers and device readings alone: the scripts under outcomes/ play the
// tutorial run a first-time player gets, for hard mode the normal clear that opens the hard
// page, and then the stage that gives the outcome. Each run is checked in its dumps: the
// outcome, the cut-ins the flight showed, the failure record and the analytics calls.
#include "ScenarioRun.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace scenario;

namespace {

constexpr int kClear = 13;
constexpr int kFailureLayerTag = 17;
constexpr int kFailurePictureTag = 4;
constexpr int kTutorialPattern = 1;  // the tutorial run fills no slot

struct Outcome {
    const char* script;  // under outcomes/
    bool hardMode;
    int pattern;
    std::vector<int> levels;  // the four slots when the time is up
};

// Slot 0 holds items 6, 7 (and 3 in hard mode); slot 1 items 2, 12 (5); slot 2 items 4, 9
// (8); slot 3 items 1, 10 (11).
const std::vector<Outcome>& outcomes() {
    static const std::vector<Outcome> all = {
        {"normal-1.txt", false, 1, {0, 1, 1, 1}},
        {"normal-4.txt", false, 4, {1, 0, 0, 0}},
        {"normal-5.txt", false, 5, {1, 1, 0, 0}},
        {"normal-6.txt", false, 6, {1, 1, 0, 1}},
        {"normal-8.txt", false, 8, {1, 1, 1, 1}},
        {"normal-9.txt", false, 9, {1, 1, 2, 1}},
        {"normal-10.txt", false, 10, {1, 2, 2, 1}},
        {"normal-11.txt", false, 11, {2, 2, 2, 1}},
        {"normal-clear.txt", false, kClear, {2, 2, 2, 2}},
        {"hard-1.txt", true, 1, {0, 1, 0, 1}},
        {"hard-2.txt", true, 2, {1, 0, 0, 0}},
        {"hard-3.txt", true, 3, {1, 0, 0, 1}},
        {"hard-4.txt", true, 4, {1, 0, 1, 1}},
        {"hard-5.txt", true, 5, {1, 1, 1, 1}},
        {"hard-6.txt", true, 6, {1, 1, 1, 2}},
        {"hard-7.txt", true, 7, {1, 1, 2, 2}},
        {"hard-8.txt", true, 8, {2, 1, 2, 2}},
        {"hard-9.txt", true, 9, {2, 2, 2, 2}},
        {"hard-10.txt", true, 10, {2, 3, 2, 2}},
        {"hard-11.txt", true, 11, {3, 3, 2, 2}},
        {"hard-12.txt", true, 12, {3, 3, 3, 2}},
        {"hard-clear.txt", true, kClear, {3, 3, 3, 3}},
    };
    return all;
}

// The cut-ins a flight shows before it stops, by outcome.
std::vector<std::string> course(int pattern) {
    const std::vector<std::string> all = {"cutInLayer0", "cutInLayer1", "cutInLayer2", "cutInLayer2_1", "cutInLayer3",
                                          "cutInLayer4", "cutInLayer5", "cutInLayer6", "cutInLayer7",   "cutInLayer8"};
    const int shown[] = {0, 1, 1, 1, 2, 2, 3, 4, 5, 5, 8, 9, 9, 10};
    return {all.begin(), all.begin() + shown[pattern]};
}

std::vector<std::string> strings(const picojson::value& array) {
    std::vector<std::string> result;
    for (const auto& value : array.get<picojson::array>()) result.push_back(value.to_str());
    return result;
}

std::vector<int> numbers(const picojson::value& array) {
    std::vector<int> result;
    for (const auto& value : array.get<picojson::array>()) result.push_back(static_cast<int>(value.get<double>()));
    return result;
}

const picojson::value& reliefLayer(const picojson::value& dump) {
    return member(screenLayer(dump), "children").get<picojson::array>().front();
}

// The failure titles of the configuration the run used, for the analytics labels.
std::vector<std::string> failTitles(const picojson::value& dump) {
    picojson::value document;
    const std::string error = picojson::parse(document, member(member(dump, "store"), "init_json").to_str());
    EXPECT_EQ(error, "");
    return strings(member(document, "fail_title"));
}

using Event = std::vector<std::string>;

std::vector<Event> analyticsEvents(const picojson::value& dump) {
    std::vector<Event> events;
    for (const auto& call : member(dump, "javaCalls").get<picojson::array>()) {
        if (member(call, "method").to_str() == "sendTracker") events.push_back(strings(member(call, "args")));
    }
    return events;
}

// What every run of the script reports, in order: the tutorial run, the run after it (which
// ends the tutorial and, as the second rescue, reports itself once more), and in hard mode
// the normal clear before the hard run.
std::vector<Event> expectedEvents(const Outcome& outcome, const std::vector<std::string>& titles) {
    const auto outcomeEvent = [&](const char* mode, int pattern) -> Event {
        if (pattern == kClear) return {"clear", mode, ""};
        return {"fail", mode, titles.at(pattern - 1)};
    };
    const int secondPattern = outcome.hardMode ? kClear : outcome.pattern;
    const Event second = outcomeEvent("normal", secondPattern);
    std::vector<Event> events = {
        {"playcount", "normal", "1"},
        outcomeEvent("normal", kTutorialPattern),
        {"playcount", "normal", "2"},
        {"tutorial", "end", ""},
        second,
        {"tutorial", "next_fail", second[0] == "clear" ? "クリア" : second[2]},
    };
    if (outcome.hardMode) {
        events.push_back({"playcount", "hard", "1"});
        events.push_back(outcomeEvent("hard", outcome.pattern));
    }
    return events;
}

// The failure record: "2" (reached, not yet opened in the log) for the tutorial run's
// pattern and this outcome's.
std::string expectedRecord(int pattern) {
    std::string record(12, '0');
    record[kTutorialPattern - 1] = '2';
    if (pattern != kClear) record[pattern - 1] = '2';
    return record;
}

void PrintTo(const Outcome& outcome, std::ostream* out) { *out << outcome.script; }

class OutcomeScript : public ::testing::TestWithParam<Outcome> {};

TEST_P(OutcomeScript, ReachesItsOutcomeFromLaunchWithItsCourseRecordAndAnalytics) {
    const Outcome& outcome = GetParam();
    ScenarioRun run;
    ASSERT_EQ(run.play("@include " + (outcomeScripts() / outcome.script).string() + "\n"), 0) << run.errors();

    const auto start = run.json("rescue.json");
    const auto& rescue = member(start, "rescue");
    ASSERT_EQ(number(rescue, "pattern"), outcome.pattern);
    EXPECT_EQ(number(member(start, "appCommon"), "hardMode"), outcome.hardMode ? 1 : 0);
    EXPECT_EQ(numbers(member(member(start, "items"), "levels")), outcome.levels);
    EXPECT_EQ(strings(member(rescue, "cutIns")), std::vector<std::string>{"cutInLayer0"});
    // A pattern reached in an earlier run may be skipped; a first one and a clear may not.
    EXPECT_EQ(member(rescue, "skipShown").get<bool>(), outcome.pattern == kTutorialPattern);

    const std::string endName = outcome.pattern == kClear ? "ending.json" : "over.json";
    const auto end = run.json(endName);
    const auto& store = member(end, "store");
    EXPECT_EQ(strings(member(member(end, "rescue"), "cutIns")), course(outcome.pattern));
    EXPECT_EQ(member(store, "IS_FAILURE_PATTERN").to_str(), expectedRecord(outcome.pattern));
    EXPECT_EQ(number(store, "RECUE_COUNT"), outcome.hardMode ? 3 : 2);
    const auto* failure = childWithTag(reliefLayer(end), kFailureLayerTag);
    if (outcome.pattern == kClear) {
        EXPECT_EQ(member(member(end, "rescue"), "cutIn").to_str(), "cutInLayer8");
        EXPECT_EQ(failure, nullptr);
        EXPECT_EQ(number(store, outcome.hardMode ? "CLEARED_HARD_MODE" : "CLEARED_NORMAL_MODE"), 1);
    } else {
        EXPECT_TRUE(member(member(end, "rescue"), "cutIn").is<picojson::null>());
        ASSERT_NE(failure, nullptr);
        const auto* picture = childWithTag(*failure, kFailurePictureTag);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(member(*picture, "image").to_str(), "failure_" + std::to_string(outcome.pattern) + ".png");
        EXPECT_NE(member(member(end, "appCommon"), "hintText").to_str(), "");
    }

    const auto back = run.json("back.json");
    EXPECT_EQ(member(back, "running").to_str(), "StageSelectScene");
    EXPECT_EQ(number(member(back, "appCommon"), "failurePatternNo"), 1);
    EXPECT_EQ(analyticsEvents(back), expectedEvents(outcome, failTitles(back)));
}

INSTANTIATE_TEST_SUITE_P(EveryOutcome, OutcomeScript, ::testing::ValuesIn(outcomes()),
                         [](const ::testing::TestParamInfo<Outcome>& info) {
                             std::string name = info.param.script;
                             name = name.substr(0, name.find('.'));
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
