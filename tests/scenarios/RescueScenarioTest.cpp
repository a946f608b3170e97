// Whole runs into the rescue flight: the outcome decided from the items taken, the header's
// buttons, the game-over screen after a skip and the way back to the stage select.
#include "ScenarioRun.h"

#include "app/AppCommon.h"

#include <gtest/gtest.h>

#include <string>

using namespace scenario;

namespace {

// Tags that lead from the relief layer to the failure layer, and from there to its picture.
constexpr int kFailureLayerTag = 17;
constexpr int kPictureTag = 4;
// Each position is an "x y" text spliced into a script's tap line, so the text before it must end
// in a space and a newline must follow it.
const char* const kSpeedButton = "578 1030";
const char* const kSkipButton = "420 1030";
const char* const kReturnButton = "112 155";  // the bundled configuration has the ads on

// Hands out a reference, so the dump has to outlive it; the tests keep each dump in a local of its
// own.
const picojson::value& rescue(const picojson::value& dump) { return member(dump, "rescue"); }

// The relief layer: the only child of the rescue's screen layer.
const picojson::value& reliefLayer(const picojson::value& dump) {
    // front() needs a child to be there, so call this only with a dump taken while the rescue is
    // on screen.
    return member(screenLayer(dump), "children").get<picojson::array>().front();
}

}  // namespace

TEST(RescueScenario, TheItemsDecideTheFlightAndTheSpeedButtonSpeedsItUp) {
    ScenarioRun run;
    // One item for each slot: 6 for slot 0, 2 for slot 1, 4 for slot 2 and 10 for slot 3. Adding 9
    // would raise slot 2 to level 2 and give pattern 9 instead. The waits add up from line to
    // line, and @scene holds the script until the flight has begun, so the taps cannot land on the
    // stage.
    const std::string script = toStage() +
                               "+4 item 6\n"
                               "+0.1 item 2\n"
                               "+0.1 item 4\n"
                               "+0.1 item 10\n"
                               "@scene ReliefScene\n"
                               "+0.5 dump rescue.json\n"
                               "+0.1 tap " +
                               kSpeedButton +
                               "\n"
                               "+0.1 dump fast.json\n"
                               "+0.1 tap " +
                               kSpeedButton +
                               "\n"
                               "+0.1 dump normal.json\n";
    ASSERT_EQ(run.play(script), 0) << run.errors();

    const auto start = run.json("rescue.json");
    EXPECT_EQ(number(rescue(start), "pattern"), 8.0);  // no slot empty, slot 2 at level 1
    EXPECT_EQ(member(rescue(start), "cutIn").to_str(), "cutInLayer0");
    EXPECT_FALSE(member(rescue(start), "skipShown").get<bool>()) << "pattern 8 is reached for the first time";
    EXPECT_FALSE(member(rescue(start), "speedChanged").get<bool>());
    EXPECT_EQ(number(rescue(start), "progress"), 1.0);
    EXPECT_EQ(member(member(start, "music"), "file").to_str(), "Rescue_BGM.mp3");
    EXPECT_EQ(number(member(start, "store"), "RECUE_COUNT"), 1.0);
    const auto& javaCalls = member(start, "javaCalls").get<picojson::array>();
    // back() and the indexes further down need these entries, hence ASSERT and not EXPECT.
    ASSERT_FALSE(javaCalls.empty());
    // Reported with the pattern's title from the configuration.
    const auto& args = member(javaCalls.back(), "args").get<picojson::array>();
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[0].to_str(), "fail");
    EXPECT_EQ(args[1].to_str(), "normal");
    // The word means "error". Neither it nor an empty text may pass for a title.
    EXPECT_NE(args[2].to_str(), "エラー");
    EXPECT_NE(args[2].to_str(), "");

    const auto fast = run.json("fast.json");
    EXPECT_EQ(number(fast, "timeScale"), 3.0);
    EXPECT_TRUE(member(rescue(fast), "fastForward").get<bool>());
    const auto normal = run.json("normal.json");
    EXPECT_EQ(number(normal, "timeScale"), 1.0);
    EXPECT_FALSE(member(rescue(normal), "fastForward").get<bool>());
    // fastForward follows the button's present state, while speedChanged stays set once the button
    // has been used, even after the speed is back at 1.
    EXPECT_TRUE(member(rescue(normal), "speedChanged").get<bool>());
}

TEST(RescueScenario, ASkippedRescueEndsOnTheGameOverScreenAndTheWayBackLeadsToTheStageSelect) {
    ScenarioRun run;
    // The store is filled before the run starts. The pattern text has one character for each of
    // twelve patterns, counted from 1: only the eleventh is not 0, and pattern 11 is the one flown
    // below. That is what gets the skip button shown, unlike in the test above, which starts
    // without such a mark.
    run.seedStore([] {
        AppCommon::shareAppCommon()->setFirstfailure(true);
        AppCommon::shareAppCommon()->setFailurePattern("000000000020");
        AppCommon::shareAppCommon()->setCheckedTutorial(true);
    });
    // Pattern 11: slots 0 to 2 full, slot 3 at level 1.
    const std::string script = toStage() +
                               "+4 item 6\n"
                               "+0.1 item 7\n"
                               "+0.1 item 2\n"
                               "+0.1 item 12\n"
                               "+0.1 item 4\n"
                               "+0.1 item 9\n"
                               "+0.1 item 10\n"
                               "@scene ReliefScene\n"
                               "+0.5 dump offered.json\n"
                               "+0.1 tap " +
                               kSkipButton +
                               "\n"
                               "+2 dump over.json\n"
                               "+0.1 tap " +
                               kReturnButton +
                               "\n"
                               "+0.5 dump back.json\n";
    ASSERT_EQ(run.play(script), 0) << run.errors();

    const auto offered = run.json("offered.json");
    EXPECT_EQ(number(rescue(offered), "pattern"), 11.0);
    EXPECT_TRUE(member(rescue(offered), "skipShown").get<bool>());

    const auto over = run.json("over.json");
    EXPECT_TRUE(member(member(over, "appCommon"), "skipUsed").get<bool>());
    EXPECT_TRUE(member(rescue(over), "cutIn").is<picojson::null>());
    EXPECT_FALSE(member(rescue(over), "skipShown").get<bool>());
    const auto* failure = childWithTag(reliefLayer(over), kFailureLayerTag);
    // Checked with ASSERT because the pointer is dereferenced next; the same goes for the picture
    // below.
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(member(*failure, "class").to_str(), "FailureLayer");
    const auto* picture = childWithTag(*failure, kPictureTag);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(member(*picture, "image").to_str(), "failure_11.png");
    const auto descriptions =
        findNodes(*failure, [](const picojson::value& node) { return member(node, "class").to_str() == "Label"; });
    // Exactly one label may be found anywhere under the failure layer, and the index below relies
    // on it.
    ASSERT_EQ(descriptions.size(), 1u);
    EXPECT_NE(member(*descriptions[0], "text").to_str(), "");
    EXPECT_EQ(member(member(over, "music"), "file").to_str(), "Title_BGM.mp3");
    EXPECT_TRUE(member(member(over, "music"), "loop").get<bool>());
    // The skipped flight leaves the seeded mark as it was.
    EXPECT_EQ(member(member(over, "store"), "IS_FAILURE_PATTERN").to_str(), "000000000020");

    const auto back = run.json("back.json");
    EXPECT_EQ(member(back, "running").to_str(), "StageSelectScene");
    EXPECT_TRUE(member(back, "rescue").is<picojson::null>());
    // Pattern 11 was just flown, so 1 here shows that the way back resets the outcome. The skip
    // flag, true on the game-over screen, is cleared too.
    EXPECT_EQ(number(member(back, "appCommon"), "failurePatternNo"), 1.0);
    EXPECT_FALSE(member(member(back, "appCommon"), "skipUsed").get<bool>());
    // The seven items had brought the slots to levels 2, 2, 2 and 1; all four must be back at 0 so
    // that the next stage starts with nothing taken.
    EXPECT_EQ(member(member(back, "items"), "levels").serialize(), "[0,0,0,0]");
    EXPECT_EQ(member(member(back, "music"), "file").to_str(), "Title_BGM.mp3");
}
