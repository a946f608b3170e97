// A first-time player's way through the tutorial in the stage and on the game-over screen,
// and the hint popup unlocked by a video ad.
#include "ScenarioRun.h"

#include "app/AppCommon.h"

#include <gtest/gtest.h>

using namespace scenario;

namespace {

// Each place is an "x y" pair pasted into a script line, with y growing upwards from the bottom of
// the screen, so 1030 is near the top.
const char* const kSkipButton = "420 1030";
const char* const kTutorialNext = "534 384";
const char* const kTutorialClose = "600 848";
const char* const kHintButton = "320 155";  // the bundled configuration has the ads on
// The popup's two buttons share a height and lie 130 to either side of x = 320: 190 and 450.
const char* const kVideoButton = "190 421";
const char* const kShareButton = "450 421";
// Level with the hint button; the desktop test taps here to show that nothing answers.
const char* const kMoreGamesPlace = "528 155";

// The result is a reference into the dump, so the tests keep each dump in a local for as long as
// they read from it.
const picojson::value& section(const picojson::value& dump, const char* key) { return member(dump, key); }

}  // namespace

// One run covers the whole way, so each dump freezes a state that the next tap changes; the checks
// below compare neighbouring dumps.
TEST(HintScenario, AFirstTimePlayerMeetsBothTutorialsAndUnlocksTheHintWithAVideo) {
    ScenarioRun run;
    // Every pattern reached before, so the rescue offers its skip at once.
    run.seedStore([] {
        // Seeding comes before play, because the game must find these values in its store when it
        // starts.
        AppCommon::shareAppCommon()->setFirstfailure(true);
        // One digit for each of the twelve failure patterns, pattern n at index n - 1; '2' marks a
        // pattern as reached. With all twelve set, the skip does not depend on which pattern this
        // run ends in.
        AppCommon::shareAppCommon()->setFailurePattern("222222222222");
    });
    // A "+" time counts from the line before it, and @scene holds the script until that scene
    // runs. The order matters: the game-over tutorial has to be closed before the hint button is
    // tapped, and the popup must be open before the video button is.
    const std::string script = toStage() +
                               "+4 dump stage.json\n"
                               "+0.1 tap " +
                               kTutorialNext +
                               "\n"
                               "+0.3 dump line2.json\n"
                               "@scene ReliefScene\n"
                               "+0.5 tap " +
                               kSkipButton +
                               "\n"
                               "+2.5 dump over.json\n"
                               "+0.1 tap " +
                               kTutorialClose +
                               "\n"
                               "+0.5 tap " +
                               kHintButton +
                               "\n"
                               "+0.5 dump hint.json\n"
                               "+0.1 tap " +
                               kVideoButton +
                               "\n"
                               "+0.3 dump unlocked.json\n";
    // The option makes a video available; the desktop test below leaves it out and gets no unlock
    // from the same button. A failed play stops the test here, since the dumps might not exist.
    ASSERT_EQ(run.play(script, {"--video-ads", "available"}), 0) << run.errors();

    const auto stage = run.json("stage.json");
    EXPECT_EQ(member(section(stage, "tutorial"), "mode").to_str(), "escape");
    // The line number starts at 1; the single tap on kTutorialNext between the two dumps makes it
    // 2.
    EXPECT_EQ(number(section(stage, "tutorial"), "line"), 1.0);
    const auto line2 = run.json("line2.json");
    EXPECT_EQ(number(section(line2, "tutorial"), "line"), 2.0);
    EXPECT_TRUE(member(section(line2, "tutorial"), "iconRow").get<bool>());

    const auto over = run.json("over.json");
    EXPECT_EQ(member(section(over, "tutorial"), "mode").to_str(), "failure");
    // The key must be absent altogether, not merely 0, so the test asks contains() instead of
    // reading a number.
    EXPECT_FALSE(section(over, "store").contains("IS_CHECKED_TUTORIAL")) << "set only when it closes";
    const auto& views = member(section(over, "ads"), "views").get<picojson::array>();
    // An assertion rather than an expectation, because the lines below index views[0] and
    // views[1].
    ASSERT_EQ(views.size(), 2u) << "the rescue's icon page and banner";
    EXPECT_EQ(number(views[0], "type"), 3.0);
    EXPECT_EQ(number(views[1], "type"), 1.0);
    EXPECT_EQ(number(views[1], "width"), 640.0);
    // Searching for the path leaves the host in front of it and anything behind it open.
    EXPECT_NE(member(views[1], "url").to_str().find("/gr_ads/ads/and_tavrel/rescue_banner.html"), std::string::npos);

    const auto hint = run.json("hint.json");
    // The tap on kTutorialClose lies between over.json and this dump: the tutorial is gone and its
    // key is now stored as 1.
    EXPECT_TRUE(section(hint, "tutorial").is<picojson::null>());
    EXPECT_EQ(number(section(hint, "store"), "IS_CHECKED_TUTORIAL"), 1.0);
    EXPECT_TRUE(member(section(hint, "hint"), "popupOpen").get<bool>());
    // Opening the popup does not unlock the hint by itself.
    EXPECT_FALSE(member(section(hint, "hint"), "unlocked").get<bool>());

    const auto unlocked = run.json("unlocked.json");
    EXPECT_TRUE(member(section(unlocked, "hint"), "unlocked").get<bool>());
    EXPECT_FALSE(member(section(unlocked, "music"), "playing").get<bool>()) << "the video stopped the music";
    EXPECT_TRUE(section(unlocked, "modal").is<picojson::null>());
}

// The desktop's Java side reaches no ad network: the game-over screen keeps its way back
// and its hint, the more-games place stays empty, and the hint popup offers the share alone,
// which unlocks the hint.
TEST(HintScenario, OnTheDesktopNoButtonOnlyFailsAndTheShareUnlocksTheHint) {
    ScenarioRun run;
    run.seedStore([] {
        AppCommon::shareAppCommon()->setFirstfailure(true);
        AppCommon::shareAppCommon()->setFailurePattern("222222222222");
    });
    // The hint popup is opened once and then gets both taps, first the video, then the share. The
    // dump between them separates what each one did.
    const std::string script = toStage() +
                               "@scene ReliefScene\n"
                               "+0.5 tap " +
                               kSkipButton +
                               "\n"
                               "+2.5 tap " +
                               kTutorialClose +
                               "\n"
                               "+0.5 tap " +
                               kMoreGamesPlace +
                               "\n"
                               "+0.5 tap " +
                               kHintButton +
                               "\n"
                               "+0.5 tap " +
                               kVideoButton +
                               "\n"
                               "+0.3 dump locked.json\n"
                               "+0.1 tap " +
                               kShareButton +
                               "\n"
                               "+0.3 dump unlocked.json\n";
    ASSERT_EQ(run.play(script), 0) << run.errors();

    const auto locked = run.json("locked.json");
    // The list may hold other requests, or none at all; what counts is that no entry is a "wall".
    for (const auto& request : member(section(locked, "ads"), "requests").get<picojson::array>())
        EXPECT_NE(member(request, "request").to_str(), "wall") << "the empty place asks for no offer wall";
    // The popup has to survive the video tap, or the share tap that follows would miss its button.
    EXPECT_TRUE(member(section(locked, "hint"), "popupOpen").get<bool>());
    EXPECT_TRUE(section(locked, "modal").is<picojson::null>()) << "no message that no video can be watched";
    EXPECT_FALSE(member(section(locked, "hint"), "unlocked").get<bool>());

    const auto unlocked = run.json("unlocked.json");
    // The share is the one tap between the two dumps, so the unlock comes from it.
    EXPECT_TRUE(member(section(unlocked, "hint"), "unlocked").get<bool>());
}
