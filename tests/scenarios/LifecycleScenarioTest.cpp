// Moving to the background and back, and the cancel button around time-up.
#include "ScenarioRun.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace scenario;

namespace {

// The class name in JNI form, with slashes, as the recorded Java calls carry it.
constexpr const char* kActivity = "com/velko/qid/AppActivity";
// Tags of direct children of the screen layer; the tests count them to tell whether the pause
// popup or the time-up overlay is there.
constexpr int kPauseTag = 8;
constexpr int kFinishOverlayTag = 7;
// The cancel button's middle: (60, 155) in the header, whose lower left is at (0, 931).
constexpr const char* kCancelButton = "60 1086";

// Seconds left of the countdown: 40.0 before it starts, 0.0 once the time is up.
double remaining(const picojson::value& dump) { return number(member(dump, "appCommon"), "remainingTime"); }

// Joins the method and its arguments with spaces, so a call compares as one string. Whole numbers
// print without decimals: 86400 gives "86400".
std::string callText(const picojson::value& call) {
    std::ostringstream text;
    text << member(call, "method").to_str();
    for (const auto& arg : member(call, "args").get<picojson::array>()) {
        text << " " << arg.to_str();
    }
    return text.str();
}

// A returning player: the tutorial is done, so the header has its cancel button.
void completeTutorial(ScenarioRun& run) { run.seedTutorialDone(); }

}  // namespace

TEST(LifecycleScenario, EveryMoveToTheBackgroundSchedulesBothReminders) {
    ScenarioRun run;
    // Two round trips, so that a reminder scheduled just once per run would show up as missing in
    // the second.
    ASSERT_EQ(run.play(toStage() + "+10 background\n+2 foreground\n"
                                   "+2 background\n+2 foreground\n",
                       {"--dump", run.path("end.json")}),
              0)
        << run.errors();
    const auto end = run.json("end.json");
    std::vector<std::string> notifications;
    for (const auto& call : member(end, "javaCalls").get<picojson::array>()) {
        // Other Java calls land in the same list and are passed over.
        if (member(call, "method").to_str() == "showLocalNotification") {
            EXPECT_EQ(member(call, "class").to_str(), kActivity);
            // One string and two ints, returning nothing: the text, then for example 86400 and 1.
            EXPECT_EQ(member(call, "signature").to_str(), "(Ljava/lang/String;II)V");
            notifications.push_back(callText(call));
        }
    }
    const std::string first = "showLocalNotification vod「とっとと支度しな！」 86400 1";
    const std::string second = "showLocalNotification vod「グズグズしてると置いてくよ！」 172800 2";
    // Comparing the whole list checks order and number too: both reminders at the first move, the
    // same two again at the second.
    EXPECT_EQ(notifications, (std::vector<std::string>{first, second, first, second}));
    // The desktop Java side keeps the same calls as JSON lines in the data folder.
    EXPECT_NE(run.text("data/java-calls.jsonl").find("showLocalNotification"), std::string::npos);
}

TEST(LifecycleScenario, TimeInTheBackgroundDoesNotCountDown) {
    ScenarioRun run;
    // "+0" sends the game away at the moment of the first dump, so the difference between the
    // dumps holds just the 0.1 s after the return, not the 10 s away.
    ASSERT_EQ(run.play(toStage() + "+10 dump before.json\n+0 background\n+10 foreground\n"
                                   "+0.1 dump after.json\n"),
              0)
        << run.errors();
    const double before = remaining(run.json("before.json"));
    const double after = remaining(run.json("after.json"));
    // The countdown starts from 40, so a smaller value proves it has begun; otherwise the
    // difference below would say nothing about the background.
    ASSERT_LT(before, 40.0) << "the countdown must be running by then";
    // Six frames ran after the return; the first of them may count at most one frame.
    EXPECT_GE(before - after, 5.0 / 60 - 1e-4);
    // Between 5/60 and 6/60 s, about 0.083 to 0.1, with 1e-4 for rounding. Counting the time away
    // would give about 10.
    EXPECT_LE(before - after, 6.0 / 60 + 1e-4);
}

TEST(LifecycleScenario, TheCancelButtonOpensThePausePopup) {
    ScenarioRun run;
    completeTutorial(run);
    ASSERT_EQ(run.play(toStage() + "+10 tap " + kCancelButton + "\n+0.5 dump paused.json\n"), 0) << run.errors();
    // Exactly one popup, so a tap that opened it twice fails as well.
    EXPECT_EQ(countChildrenWithTag(screenLayer(run.json("paused.json")), kPauseTag), 1);
}

TEST(LifecycleScenario, AfterTimeUpTheCancelButtonDoesNothing) {
    // When does the countdown end (counted from the stage's first frame)? It runs in fixed
    // steps from the end of the start scene.
    ScenarioRun probe;
    ASSERT_EQ(probe.play(toStage() + "+10 dump probe.json\n"), 0) << probe.errors();
    // The probe was dumped 10 s into the stage: if it showed 33.5 s left, time-up would come at
    // 43.5 s.
    const double timeUp = 10 + remaining(probe.json("probe.json"));

    ScenarioRun run;
    completeTutorial(run);
    std::ostringstream script;
    // The finger goes down 0.3 s before time-up and lifts 0.3 s after it, so the press starts on a
    // working button and ends on one that must no longer act. A plain tap could not straddle that
    // moment.
    script << toStage() << "+" << timeUp - 0.3 << " down 1 " << kCancelButton << "\n"
           << "+0.6 up 1 " << kCancelButton << "\n"
           << "+0.5 dump end.json\n";
    ASSERT_EQ(run.play(script.str()), 0) << run.errors();
    const auto end = run.json("end.json");
    EXPECT_EQ(remaining(end), 0.0);
    // The overlay proves that the time-up really came before the dump, so the missing popup is not
    // just a matter of timing.
    EXPECT_EQ(countChildrenWithTag(screenLayer(end), kFinishOverlayTag), 1);
    EXPECT_EQ(countChildrenWithTag(screenLayer(end), kPauseTag), 0);
}

TEST(LifecycleScenario, ThePausePopupGoesBackToTheRunOrLeavesItForTheStageSelect) {
    // The popup's two buttons, one above the other in the middle of the screen.
    constexpr const char* kLeaveButton = "320 568";
    constexpr const char* kPlayButton = "320 452";
    ScenarioRun run;
    completeTutorial(run);
    // Item 6 gives the run something to lose. The popup is then opened twice, once to play on and
    // once to leave, so both buttons are tried in the same run.
    const std::string script = toStage() +
                               "+6 item 6\n"
                               "+1 tap " +
                               kCancelButton +
                               "\n+0.4 dump paused.json\n"
                               "+0.1 tap " +
                               kPlayButton +
                               "\n+0.5 dump resumed.json\n"
                               "+0.5 tap " +
                               kCancelButton + "\n+0.5 tap " + kLeaveButton +
                               "\n"
                               "@scene StageSelectScene 5\n"
                               "+0.5 dump left.json\n";
    ASSERT_EQ(run.play(script), 0) << run.errors();

    const auto paused = run.json("paused.json");
    const auto resumed = run.json("resumed.json");
    EXPECT_EQ(countChildrenWithTag(screenLayer(paused), kPauseTag), 1);
    EXPECT_EQ(member(resumed, "running").to_str(), "stageScene");
    EXPECT_EQ(countChildrenWithTag(screenLayer(resumed), kPauseTag), 0);
    // Item 6 belongs to the first slot, and its level is still there after the popup closes.
    EXPECT_EQ(member(member(resumed, "items"), "levels").serialize(), "[1,0,0,0]");
    // The dumps lie 0.1 + 0.5 s apart, and the countdown loses all of it; 0.05 allows for three
    // frames.
    EXPECT_NEAR(remaining(paused) - remaining(resumed), 0.6, 0.05) << "the countdown runs on, popup or not";

    const auto left = run.json("left.json");
    // The stage is gone from the list of scenes, and the stage select is there once, not a second
    // time on top.
    EXPECT_EQ(member(left, "scenes").serialize(), "[\"initScene\",\"StageSelectScene\"]");
    // Time and items are back at their starting values, so nothing of the abandoned run reaches
    // the next one.
    EXPECT_EQ(remaining(left), 40.0);
    EXPECT_EQ(member(member(left, "items"), "levels").serialize(), "[0,0,0,0]");
    EXPECT_TRUE(member(left, "rescue").is<picojson::null>()) << "leaving is no time-up";
    EXPECT_EQ(member(member(left, "music"), "file").to_str(), "Title_BGM.mp3");
    EXPECT_TRUE(member(member(left, "music"), "playing").get<bool>());
}
