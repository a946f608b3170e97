// Every outcome flown headless from the stage: the items taken decide it, the cut-in scenes
// come up one after the other on their own, and the flight stops where the outcome says,
// on the game-over screen or, for a clear, on the ending and then back at the stage select.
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
// The longest failure course (pattern 12) is over about 33 s after the rescue begins; the
// ending's touch works from about 41.6 s.
constexpr const char* kAfterEveryFailure = "+37";
constexpr const char* kEndingTouchable = "+43";

struct Outcome {
    int pattern;
    bool hardMode;
    std::vector<int> items;
    std::vector<std::string> cutIns;
};

std::vector<std::string> upTo(const std::string& last) {
    const std::vector<std::string> all = {"cutInLayer0", "cutInLayer1", "cutInLayer2", "cutInLayer2_1", "cutInLayer3",
                                          "cutInLayer4", "cutInLayer5", "cutInLayer6", "cutInLayer7",   "cutInLayer8"};
    std::vector<std::string> course;
    for (const std::string& name : all) {
        course.push_back(name);
        if (name == last) break;
    }
    return course;
}

// Slot 0 holds items 6, 7, 3; slot 1 12, 2, 5; slot 2 4, 9, 8; slot 3 10, 1, 11 (the third
// of each only in hard mode). Patterns 2, 3, 7 and 12 are hard mode's alone.
const std::vector<Outcome>& outcomes() {
    static const std::vector<Outcome> all = {
        {1, false, {}, upTo("cutInLayer0")},
        {2, true, {6}, upTo("cutInLayer0")},
        {3, true, {6, 10}, upTo("cutInLayer0")},
        {4, false, {6}, upTo("cutInLayer1")},
        {5, false, {6, 12}, upTo("cutInLayer1")},
        {6, false, {6, 12, 10}, upTo("cutInLayer2")},
        {7, true, {6, 12, 4, 9, 10, 1}, upTo("cutInLayer2_1")},
        {8, false, {6, 12, 4, 10}, upTo("cutInLayer3")},
        {9, false, {6, 12, 4, 9, 10}, upTo("cutInLayer3")},
        {10, false, {6, 12, 2, 4, 9, 10}, upTo("cutInLayer6")},
        {11, false, {6, 7, 12, 2, 4, 9, 10}, upTo("cutInLayer7")},
        {12, true, {6, 7, 3, 12, 2, 5, 4, 9, 8, 10, 1}, upTo("cutInLayer7")},
        {kClear, false, {6, 7, 12, 2, 4, 9, 10, 1}, upTo("cutInLayer8")},
    };
    return all;
}

std::string takingItems(const std::vector<int>& items) {
    // After the start overlay, while the countdown runs.
    std::string script;
    const char* wait = "+4";
    for (int item : items) {
        script += std::string(wait) + " item " + std::to_string(item) + "\n";
        wait = "+0.1";
    }
    return script;
}

std::vector<std::string> strings(const picojson::value& array) {
    std::vector<std::string> result;
    for (const auto& value : array.get<picojson::array>()) result.push_back(value.to_str());
    return result;
}

const picojson::value& reliefLayer(const picojson::value& dump) {
    return member(screenLayer(dump), "children").get<picojson::array>().front();
}

// Names the outcome in failure messages instead of its bytes.
void PrintTo(const Outcome& outcome, std::ostream* out) {
    *out << "pattern " << outcome.pattern << (outcome.hardMode ? " (hard)" : " (normal)");
}

class RescueCourse : public ::testing::TestWithParam<Outcome> {};

TEST_P(RescueCourse, PlaysItsCutInsInOrderAndStopsWhereTheOutcomeSays) {
    const Outcome& outcome = GetParam();
    ScenarioRun run;
    if (outcome.hardMode) run.seedNormalModeCleared();  // the hard mode opens after a clear
    std::string script = toStage(outcome.hardMode) + takingItems(outcome.items);
    // The stage lasts 40 s after its start overlay.
    script += "@scene ReliefScene 60\n";
    script += "+0.1 dump start.json\n";
    if (outcome.pattern == kClear) {
        script += std::string(kEndingTouchable) + " dump ending.json\n";
        script += "+0.1 tap 320 568\n+1 dump back.json\n";
    } else {
        script += std::string(kAfterEveryFailure) + " dump over.json\n";
    }
    ASSERT_EQ(run.play(script), 0) << run.errors();

    const auto start = run.json("start.json");
    ASSERT_EQ(number(member(start, "rescue"), "pattern"), outcome.pattern);
    EXPECT_EQ(strings(member(member(start, "rescue"), "cutIns")), std::vector<std::string>{"cutInLayer0"});

    if (outcome.pattern == kClear) {
        const auto ending = run.json("ending.json");
        EXPECT_EQ(strings(member(member(ending, "rescue"), "cutIns")), outcome.cutIns);
        EXPECT_EQ(member(member(ending, "rescue"), "cutIn").to_str(), "cutInLayer8");
        EXPECT_EQ(childWithTag(reliefLayer(ending), kFailureLayerTag), nullptr);
        EXPECT_EQ(number(ending, "timeScale"), 1.0);
        // The rescue track ran out before the ending and the clear music took over.
        EXPECT_EQ(member(member(ending, "music"), "file").to_str(), "Clear_BGM.mp3");
        EXPECT_TRUE(member(member(ending, "music"), "playing").get<bool>());

        const auto back = run.json("back.json");
        EXPECT_EQ(member(back, "running").to_str(), "StageSelectScene");
        EXPECT_TRUE(member(back, "rescue").is<picojson::null>());
        EXPECT_EQ(number(member(back, "appCommon"), "failurePatternNo"), 1.0);
        EXPECT_EQ(number(member(back, "store"), "CLEARED_NORMAL_MODE"), 1.0);
        return;
    }

    const auto over = run.json("over.json");
    EXPECT_EQ(strings(member(member(over, "rescue"), "cutIns")), outcome.cutIns);
    EXPECT_TRUE(member(member(over, "rescue"), "cutIn").is<picojson::null>()) << "no cut-in after the game-over screen";
    const auto* failure = childWithTag(reliefLayer(over), kFailureLayerTag);
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(member(*failure, "class").to_str(), "FailureLayer");
    const auto* picture = childWithTag(*failure, kFailurePictureTag);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(member(*picture, "image").to_str(), "failure_" + std::to_string(outcome.pattern) + ".png");
}

// With the speed button on from the start, the whole clear course runs three times as fast
// (the fixed per-frame steps aside); the ending is back at normal speed and, as the rescue
// track is still playing then, fades it out before the clear music.
TEST(RescueCourseSpedUp, AClearReachesTheEndingInAThirdOfTheTimeAndFadesTheRescueTrack) {
    const Outcome& clear = outcomes().back();
    ScenarioRun run;
    const std::string script = toStage() + takingItems(clear.items) +
                               "@scene ReliefScene 60\n"
                               "+0.1 tap 578 1030\n"  // the speed button
                               // about 12 s instead of 34 s to the ending
                               "+12.4 dump ending.json\n"
                               // the celebration starts 3 s into the ending; the fade lasts 1 s
                               "+3.1 dump celebration.json\n"
                               "+1 dump clear.json\n";
    ASSERT_EQ(run.play(script), 0) << run.errors();

    const auto ending = run.json("ending.json");
    EXPECT_EQ(strings(member(member(ending, "rescue"), "cutIns")), clear.cutIns);
    EXPECT_EQ(number(ending, "timeScale"), 1.0);
    EXPECT_TRUE(member(member(ending, "rescue"), "speedChanged").get<bool>());
    EXPECT_EQ(member(member(ending, "music"), "file").to_str(), "Rescue_BGM.mp3");
    EXPECT_EQ(number(member(ending, "music"), "volume"), 1.0);

    const auto celebration = run.json("celebration.json");
    EXPECT_EQ(member(member(celebration, "music"), "file").to_str(), "Rescue_BGM.mp3");
    EXPECT_LT(number(member(celebration, "music"), "volume"), 1.0) << "the fade has begun";

    const auto music = member(run.json("clear.json"), "music");
    EXPECT_EQ(member(music, "file").to_str(), "Clear_BGM.mp3");
    EXPECT_EQ(number(music, "volume"), 1.0);
}

INSTANTIATE_TEST_SUITE_P(EveryOutcome, RescueCourse, ::testing::ValuesIn(outcomes()),
                         [](const ::testing::TestParamInfo<Outcome>& info) {
                             return info.param.pattern == kClear ? std::string("Clear")
                                                                 : "Pattern" + std::to_string(info.param.pattern);
                         });

}  // namespace
