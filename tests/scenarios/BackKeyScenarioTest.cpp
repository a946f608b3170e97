// The back key on every screen, pressed once per screen as a player meets them: the title,
// the stage select, the failure log and its detail, a first play (the tutorial, the finish,
// the flight, the game-over screen with its tutorial and hint popup) and a
// second stage (the start overlay, the pause popup, a close-up, the roof). Each press does
// what the screen's own way back does, with its sound, or nothing where the screen has none.
#include "ScenarioRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using namespace scenario;

namespace {

const char* const kTitleTouch = "320 568";
const char* const kLogButton = "138 218";
const char* const kFirstTile = "134 905";  // pattern 1 in the failure log
const char* const kStartButton = "320 563";
const char* const kHintButton = "320 155";  // the bundled configuration has the ads on
const char* const kReturnButton = "112 155";
const char* const kRoofArrow = "214 981";  // the room at offset -1480
const char* const kCage = "195 600";

// Each press between the dumps NAME-before.json and NAME-after.json.
std::string press(const std::string& name, const char* settle = "0.3") {
    return "+0.2 dump " + name + "-before.json\n+0.1 back\n+" + settle + " dump " + name + "-after.json\n";
}

std::string tap(const char* point, const char* after = "0.5") {
    return "+" + std::string(after) + " tap " + point + "\n";
}

// A fresh installation, from launch to the quit question's yes.
std::string wholeWalk() {
    return "@scene initScene\n" + press("title") + press("question") + tap(kTitleTouch, "0.1") +
           "@scene StageSelectScene\n" + press("select") + tap(kTitleTouch, "0.1") + "@scene StageSelectScene\n" +
           tap(kLogButton) + "@scene logScene\n" + press("emptyLog") + tap(kStartButton) +
           // The first play: the tutorial overlay, time up, pattern 1's flight and game-over.
           "@scene stageScene\n@gone escapeStartLayer 10\n+1 wait\n" + press("tutorial") +
           "@node escapeFinishLayer 60\n" + press("firstFinish", "0.2") + "@scene ReliefScene 50\n" +
           press("flight", "0.2") + "@node FailureLayer 40\n@node tutorialLayer 5\n" + press("failureTutorial", "0.5") +
           tap(kHintButton) + press("hint") + press("gameOver", "0.6") + "@scene StageSelectScene 10\n" +
           tap(kLogButton) + "@scene logScene\n" + tap(kFirstTile) + "@scene logDetailScene\n" + press("detail") +
           press("log") + "@scene StageSelectScene\n" + tap(kStartButton) +
           // The second stage, the tutorial done: the header's cancel button is there.
           "@scene stageScene\n+0.8 wait\n" + press("startOverlay", "0.2") + "@gone escapeStartLayer 10\n" +
           press("stage") + press("pause") + "+0.2 drag 0 630 640 430 640 0.25 0.1\n+0.5 tap 200 450\n" +
           press("closeUp") + press("hiddenCloseUp") + press("resume") + tap(kRoofArrow, "0.3") + press("roof") +
           tap(kRoofArrow, "0.3") + tap(kCage) + press("roofWithoutArrow") + press("resumeOnRoof") +
           "@node escapeFinishLayer 60\n" + press("finish", "0.2") + "@node FailureLayer 40\n+2.5 wait\n" +
           tap(kReturnButton, "0.1") + "@scene StageSelectScene 10\n" + press("toTitle") +
           "+0.2 back\n+0.2 dump quit.json\n+0.1 alert 0\n+2 dump never.json\n";
}

bool shown(const picojson::value& node) {
    return member(node, "visible").get<bool>() && number(node, "scaleX") != 0.0 && number(node, "scaleY") != 0.0;
}

// Whether the running scene shows a node of that class (it and every node above it shown).
bool showsNode(const picojson::value& node, const std::string& className) {
    if (node.is<picojson::null>() || !shown(node)) return false;
    if (member(node, "class").to_str() == className) return true;
    const auto& children = member(node, "children").get<picojson::array>();
    return std::any_of(children.begin(), children.end(),
                       [&](const picojson::value& child) { return showsNode(child, className); });
}

long buttonSounds(const picojson::value& dump) {
    const auto& effects = member(dump, "effects").get<picojson::array>();
    return std::count_if(effects.begin(), effects.end(),
                         [](const picojson::value& file) { return file.to_str() == "SE_button.mp3"; });
}

struct BackPress {
    const char* name;    // the dumps around the press
    const char* screen;  // what is on top before the press: a node class shown
    const char* runningAfter;
    const char* shownAfter;  // a node class still shown after it, or ""
    const char* goneAfter;   // a node class no longer shown after it, or ""
    bool dialogAfter;        // the engine's dialog is open after it
    bool sound;              // the button sound played
};

}  // namespace

TEST(BackKeyScenario, EveryScreenAnswersOneBackWithItsOwnWayBack) {
    ScenarioRun run;
    ASSERT_EQ(run.play(wholeWalk()), 0) << run.errors();

    const BackPress presses[] = {
        {"title", "initScene", "initScene", "", "", true, false},
        // An open dialog answers first: the screen under it never hears that press. (The
        // hint popup's video button, whose dialog this also was, is not on the desktop.)
        {"question", "MessageBox", "initScene", "", "", false, false},
        {"select", "StageSelectScene", "initScene", "", "", false, true},
        {"emptyLog", "logScene", "StageSelectScene", "", "", false, true},
        {"tutorial", "tutorialLayer", "stageScene", "tutorialLayer", "", false, false},
        {"firstFinish", "escapeFinishLayer", "stageScene", "escapeFinishLayer", "", false, false},
        {"flight", "cutInLayer0", "ReliefScene", "cutInLayer0", "", false, false},
        {"failureTutorial", "tutorialLayer", "ReliefScene", "FailureLayer", "tutorialLayer", false, false},
        {"hint", "escapeHintLayer", "ReliefScene", "FailureLayer", "escapeHintLayer", false, true},
        {"gameOver", "FailureLayer", "StageSelectScene", "", "", false, true},
        {"detail", "logDetailScene", "logScene", "", "", false, true},
        {"log", "logScene", "StageSelectScene", "", "", false, true},
        {"startOverlay", "escapeStartLayer", "stageScene", "escapeStartLayer", "pauseLayer", false, false},
        {"stage", "stageScene", "stageScene", "pauseLayer", "", false, true},
        {"pause", "pauseLayer", "stageScene", "", "pauseLayer", false, true},
        {"closeUp", "event4Layer", "stageScene", "", "event4Layer", false, true},
        {"hiddenCloseUp", "stageScene", "stageScene", "pauseLayer", "event4Layer", false, true},
        {"resume", "pauseLayer", "stageScene", "", "pauseLayer", false, true},
        {"roof", "event7Layer", "stageScene", "", "event7Layer", false, true},
        // With the pigeon out the roof's arrow is gone: the header's cancel button is next.
        {"roofWithoutArrow", "event7Layer", "stageScene", "pauseLayer", "", false, true},
        {"resumeOnRoof", "pauseLayer", "stageScene", "event7Layer", "pauseLayer", false, true},
        {"finish", "escapeFinishLayer", "stageScene", "escapeFinishLayer", "pauseLayer", false, false},
        {"toTitle", "StageSelectScene", "initScene", "", "", false, true},
    };
    for (const BackPress& expected : presses) {
        SCOPED_TRACE(expected.name);
        const auto before = run.json(std::string(expected.name) + "-before.json");
        const auto after = run.json(std::string(expected.name) + "-after.json");
        const bool dialogBefore = !member(before, "modal").is<picojson::null>();
        if (std::string(expected.screen) == "MessageBox") {
            EXPECT_TRUE(dialogBefore);
        } else {
            EXPECT_TRUE(showsNode(member(before, "tree"), expected.screen) ||
                        member(before, "running").to_str() == expected.screen);
        }
        EXPECT_EQ(member(after, "running").to_str(), expected.runningAfter);
        if (*expected.shownAfter) {
            EXPECT_TRUE(showsNode(member(after, "tree"), expected.shownAfter)) << expected.shownAfter;
        }
        if (*expected.goneAfter) {
            EXPECT_FALSE(showsNode(member(after, "tree"), expected.goneAfter)) << expected.goneAfter;
        }
        EXPECT_EQ(!member(after, "modal").is<picojson::null>(), expected.dialogAfter);
        EXPECT_EQ(buttonSounds(after) - buttonSounds(before), expected.sound ? 1 : 0);
    }

    // The question's yes ends the game as closing the window does: the app hears
    // "background" (its two reminders) before the loop ends.
    const auto quit = run.json("quit.json");
    const auto& question = member(quit, "modal");
    EXPECT_EQ(member(question, "message").to_str(), "ゲームを終了しますか？");
    const auto& buttons = member(question, "buttons").get<picojson::array>();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(member(buttons[0], "label").to_str(), "はい");
    EXPECT_EQ(member(buttons[1], "label").to_str(), "いいえ");
    EXPECT_FALSE(std::filesystem::exists(run.path("never.json"))) << "yes ends the run";
    EXPECT_NE(run.text("data/java-calls.jsonl").find("showLocalNotification"), std::string::npos);
}

// The window (SDL's dummy video, no system dialogs) asks the same question in the same dialog.
TEST(BackKeyScenario, TheWindowsTitleAsksBeforeItEnds) {
    ScenarioRun run;
    {
        std::ofstream script(run.path("quit.txt"));
        script << "@scene initScene\n"
                  "+0.5 back\n"
                  "+0.2 dump asked.json\n"
                  "+0.1 alert 0\n"
                  "+2 dump never.json\n";
    }
    ASSERT_EQ(run.runInWindow({"--script", run.path("quit.txt")}), 0) << run.errors();
    const auto asked = run.json("asked.json");
    EXPECT_EQ(member(member(asked, "modal"), "message").to_str(), "ゲームを終了しますか？");
    EXPECT_FALSE(std::filesystem::exists(run.path("never.json"))) << "yes ends the game";
}

// The ending's way back is any touch once its return text shows; the back key does the same,
// and nothing before.
TEST(BackKeyScenario, TheEndingLeavesOnceItsReturnTextShows) {
    ScenarioRun run;
    run.seedTutorialDone();
    const std::string pieces = (outcomeScripts() / "pieces").string() + "/";
    const std::string script = toStage() + "@include " + pieces + "normal-clear-run.txt\n@node cutInLayer8 60\n" +
                               press("earlyEnding", "0.5") + "+8 wait\n" + press("ending", "0.5");
    ASSERT_EQ(run.play(script), 0) << run.errors();
    const auto early = run.json("earlyEnding-after.json");
    EXPECT_EQ(member(member(early, "rescue"), "cutIn").to_str(), "cutInLayer8") << "still the ending";
    EXPECT_EQ(buttonSounds(early), buttonSounds(run.json("earlyEnding-before.json")));
    const auto left = run.json("ending-after.json");
    EXPECT_EQ(member(left, "running").to_str(), "StageSelectScene");
    EXPECT_EQ(buttonSounds(left) - buttonSounds(run.json("ending-before.json")), 1);
}
