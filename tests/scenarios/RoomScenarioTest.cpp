// The room and its close-ups played with real touches on the scrolled room, as a player would.
#include "ScenarioRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using namespace scenario;

namespace {

// Two long strokes to the left bring the room's last screen (offset -1920) into view.
const char* const kToTheRightEnd =
    "+4 drag 0 600 500 50 500 0.3\n"
    "+1.5 drag 0 600 500 50 500 0.3\n"
    "+1.5 ";

// The dump keeps the items in the order they were taken, and the tests compare that order too: the
// witch's bread taken after the stone must read {10, 9}. picojson holds numbers as doubles, hence
// the cast to int.
std::vector<int> takenItems(const picojson::value& dump) {
    std::vector<int> result;
    for (const auto& value : member(member(dump, "items"), "taken").get<picojson::array>()) {
        result.push_back(static_cast<int>(value.get<double>()));
    }
    return result;
}

// The tests compare the whole list, so a wrong slot going up is noticed as well as the right one
// staying at 0. Item 1 alone gives {0, 0, 0, 1}, item 2 {0, 1, 0, 0} and item 3 {1, 0, 0, 0}.
std::vector<int> levels(const picojson::value& dump) {
    std::vector<int> result;
    for (const auto& value : member(member(dump, "items"), "levels").get<picojson::array>()) {
        result.push_back(static_cast<int>(value.get<double>()));
    }
    return result;
}

// Searches the whole tree at any depth, so a close-up is found wherever it hangs. 0 means that it
// is closed. member() records a failure for a node without "class", so this relies on the dump
// writing one for each node.
int nodesOfClass(const picojson::value& dump, const std::string& className) {
    return static_cast<int>(findNodes(member(dump, "tree"), [&className](const picojson::value& node) {
                                return member(node, "class").to_str() == className;
                            }).size());
}

// The key must name a boolean: get<bool> does not accept another type, nor the null that member()
// returns for a missing key.
bool roomFlag(const picojson::value& dump, const std::string& key) {
    return member(member(dump, "room"), key).get<bool>();
}

}  // namespace

TEST(RoomScenario, PhotoFrameIsSolvedByItsButtonsAndTheStoneFliesToTheList) {
    ScenarioRun run;
    run.seedTutorialDone();
    // kToTheRightEnd ends in "+1.5 " without a line break, so the piece after it must begin with a
    // command: here the line becomes "+1.5 tap 374 964". Heights count upwards from the bottom:
    // the frame's top button is at 758 and its bottom one at 413.
    const std::string script = toStage() + kToTheRightEnd +
                               "tap 374 964\n"  // the photo frame, area 1
                               "+0.5 shot frame.png\n"
                               "+0.1 dump open.json\n"
                               "+0.1 tap 320 758\n"  // top, bottom, left, top
                               "+0.1 tap 320 413\n"
                               "+0.1 tap 120 568\n"
                               "+0.1 tap 320 758\n"
                               "+1.2 shot solved.png\n"
                               "+0.1 tap 320 568\n"  // the stone behind the frame
                               "+1 dump taken.json\n"
                               "+0.1 tap 320 144\n"  // the return button
                               "+0.5 dump closed.json\n";
    // Stops here when the run fails, because the dumps read below may then not exist. The run's
    // stderr goes into the message.
    ASSERT_EQ(run.play(script), 0) << run.errors();
    EXPECT_TRUE(std::filesystem::exists(run.path("frame.png")));
    const auto open = run.json("open.json");
    EXPECT_EQ(nodesOfClass(open, "event1Layer"), 1);
    EXPECT_FALSE(roomFlag(open, "switchPressed"));
    // The tap positions in the script hold only for this scroll position, so it is checked
    // exactly. The dump gives as positive what the strokes' comment calls offset -1920.
    EXPECT_EQ(number(member(open, "room"), "scrollX"), 1920.0);

    const auto taken = run.json("taken.json");
    EXPECT_EQ(takenItems(taken), std::vector<int>{1});
    EXPECT_EQ(levels(taken), (std::vector<int>{0, 0, 0, 1}));

    const auto closed = run.json("closed.json");
    // The layer being gone does not prove that the room listens again, so the touch flag is
    // checked as well.
    EXPECT_EQ(nodesOfClass(closed, "event1Layer"), 0);
    EXPECT_TRUE(roomFlag(closed, "touchEnabled"));
}

TEST(RoomScenario, ModelAircraftOpensForItsSquaresAndASwipeClosesIt) {
    ScenarioRun run;
    run.seedTutorialDone();
    // The three squares lie on a diagonal of a three by three grid numbered row by row: each tap
    // is 68 further right and 68 lower than the one before. The closing swipe runs 200 downwards,
    // from 900 to 700 at x 560.
    const std::string script = toStage() + kToTheRightEnd +
                               "tap 280 830\n"       // the model aircraft, area 2
                               "+0.5 tap 140 460\n"  // squares 0, 4 and 8
                               "+0.1 tap 208 392\n"
                               "+0.1 tap 276 324\n"
                               "+0.1 shot squares.png\n"
                               "+0.1 tap 380 388\n"  // ON
                               "+0.6 shot opened.png\n"
                               "+0.1 tap 320 578\n"  // the aircraft
                               "+1 dump taken.json\n"
                               "+0.1 drag 0 560 900 560 700 0.2\n"
                               "+0.6 dump closed.json\n"
                               "+0.1 shot room.png\n";
    ASSERT_EQ(run.play(script), 0) << run.errors();
    const auto taken = run.json("taken.json");
    // The close-up is still open after the aircraft is taken, so its absence in closed.json comes
    // after the swipe and not from the taking.
    EXPECT_EQ(nodesOfClass(taken, "event2Layer"), 1);
    EXPECT_EQ(takenItems(taken), std::vector<int>{2});
    EXPECT_EQ(levels(taken), (std::vector<int>{0, 1, 0, 0}));

    const auto closed = run.json("closed.json");
    EXPECT_EQ(nodesOfClass(closed, "event2Layer"), 0);
    // The room's own aircraft case stands empty now.
    const auto empty = findNodes(member(closed, "tree"), [](const picojson::value& node) {
        // The key is tested first because member() would record a failure for a node that has no
        // image.
        return node.contains("image") && member(node, "image").to_str() == "model_aircraft_empty@2x.png";
    });
    EXPECT_EQ(empty.size(), 1u);
}

// This play depends on the clock: the switch is touched late in the countdown, and the bread is
// taken before the time runs out. Changing one wait moves everything after it, since the times are
// relative to the line before.
TEST(RoomScenario, TheSwitchLateAndTheWitchsBreadFillTheirSlots) {
    ScenarioRun run;
    run.seedTutorialDone();
    // A still finger at the end of a stroke leaves the room where it was dragged to.
    const std::string script = toStage() +
                               "+4 down 0 100 500\n"
                               "+0.05 move 0 300 500\n"
                               "+0.05 move 0 500 500\n"
                               "+0.05 move 0 500 500\n"
                               "+0.05 up 0 500 500\n"  // offset -880: the switch and the airship
                               "+29 tap 350 540\n"     // about 9 seconds left
                               "+1.2 tap 167 919\n"    // the stone behind the turned picture
                               "+1 dump switch.json\n"
                               "+1.5 drag 0 100 500 600 500 0.3\n"  // back to the room's first screen
                               "+1 shot witch.png\n"
                               "+0.1 dump witch.json\n"
                               "+0.1 tap 285 863\n"  // the witch's bread at the door
                               "+1 dump end.json\n";
    ASSERT_EQ(run.play(script), 0) << run.errors();
    const auto atSwitch = run.json("switch.json");
    EXPECT_TRUE(roomFlag(atSwitch, "switchPressed"));
    // The stone must be the only item so far, which fixes the order expected at the end.
    EXPECT_EQ(takenItems(atSwitch), std::vector<int>{10});

    const auto witch = run.json("witch.json");
    EXPECT_TRUE(roomFlag(witch, "witchShown"));
    // From about 9 seconds at the switch, the waits of 1.2, 1, 1.5, 1 and 0.1 leave roughly 4,
    // well under the limit of 7. About 3 are left at the last dump, so the stage is still running
    // there.
    EXPECT_LT(number(member(witch, "appCommon"), "remainingTime"), 7.0);

    const auto end = run.json("end.json");
    EXPECT_EQ(takenItems(end), (std::vector<int>{10, 9}));
    EXPECT_EQ(levels(end), (std::vector<int>{0, 0, 1, 1}));
    EXPECT_FALSE(roomFlag(end, "breadSteaming"));
}

// Both seeds go into the same store, one after the other: the first keeps the tutorial from
// covering the room, the second opens the hard page that toStage(true) goes through.
TEST(RoomScenario, BookGivesItsGogglesAfterFifteenPagesInHardMode) {
    ScenarioRun run;
    run.seedTutorialDone();
    run.seedNormalModeCleared();
    std::string script = toStage(true) + kToTheRightEnd + "tap 45 545\n";  // the book, area 3
    script += "+0.5 shot book.png\n";
    // The taps land at x 150, away from the goggles at x 320, so turning pages cannot take them by
    // accident. Fifteen taps 0.1 s apart use up 1.5 s of the countdown.
    for (int page = 1; page <= 15; ++page) script += "+0.1 tap 150 568\n";  // the book beside the goggles
    script +=
        "+0.3 shot goggles.png\n"
        "+0.1 dump pages.json\n"
        "+0.1 tap 320 568\n"  // the goggles
        "+1 dump taken.json\n";
    ASSERT_EQ(run.play(script), 0) << run.errors();
    const auto pages = run.json("pages.json");
    // Shows that the way in really led to a hard stage, and not to a normal one that happens to
    // play alike.
    EXPECT_EQ(number(member(pages, "appCommon"), "hardMode"), 1);
    EXPECT_EQ(nodesOfClass(pages, "event3Layer"), 1);
    // The goggles may be showing by now but must not count as taken until they are touched
    // themselves.
    EXPECT_TRUE(takenItems(pages).empty());
    const auto taken = run.json("taken.json");
    EXPECT_EQ(takenItems(taken), std::vector<int>{3});
    EXPECT_EQ(levels(taken), (std::vector<int>{1, 0, 0, 0}));
}
