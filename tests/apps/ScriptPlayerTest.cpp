/*
 * Plays short scripts through ScriptPlayer against a target that logs each action with its frame
 * number. The play helpers stand in for the game loop at 60 frames per second, so a script time
 * times 60 gives the expected frame. Tests change the target's scene or nodes between two play
 * calls to decide at which frame a wait ends.
 */
#include "ScriptPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using tavrel::Script;
using tavrel::ScriptPlayer;
using tavrel::ScriptTarget;

namespace {

// Writes down what reaches it as "frame: what" lines.
class RecordingTarget : public ScriptTarget {
public:
    std::vector<std::string> log;
    // The scene and nodes the script's waits will find; a test sets them by hand.
    std::string scene;
    std::vector<std::string> nodes;
    long frame = 0;

    void touch(TouchPhase phase, int id, float x, float y) override {
        // Indexed by the phase's value, so the order must match ScriptTarget::TouchPhase.
        static const char* names[] = {"began", "moved", "ended", "cancelled"};
        note() << names[static_cast<int>(phase)] << " " << id << " " << x << " " << y;
        flush();
    }
    void acceleration(double x, double y, double z) override {
        note() << "accel " << x << " " << y << " " << z;
        flush();
    }
    void enterBackground() override { say("background"); }
    void enterForeground() override { say("foreground"); }
    void backKey() override { say("back"); }
    void saveShot(const std::string& file) override { say("shot " + file); }
    void saveDump(const std::string& file) override { say("dump " + file); }
    void answerAlert(int button) override { say("alert " + std::to_string(button)); }
    void quit() override { say("quit"); }
    bool showsScene(const std::string& className) override { return className == scene; }
    bool showsNode(const std::string& className) override {
        return std::find(nodes.begin(), nodes.end(), className) != nodes.end();
    }

private:
    // Empties the shared line and puts the frame in front; flush() must follow to get the line
    // into the log.
    std::ostringstream& note() {
        line_.str("");
        line_ << frame << ": ";
        return line_;
    }
    void flush() { log.push_back(line_.str()); }
    void say(const std::string& what) {
        note() << what;
        flush();
    }
    std::ostringstream line_;
};

// Runs frames first..last at 60 per second.
void play(ScriptPlayer& player, RecordingTarget& target, long first, long last) {
    for (long frame = first; frame <= last; ++frame) {
        // Set before the player runs, so that whatever it triggers is logged under this frame.
        target.frame = frame;
        player.runFrame(frame, static_cast<double>(frame) / 60.0);
    }
}

void play(ScriptPlayer& player, RecordingTarget& target, long last) { play(player, target, 0, last); }

}  // namespace

TEST(ScriptPlayer, TimedLinesRunAtTheirFrameAndTapsLiftOneFrameLater) {
    RecordingTarget target;
    ScriptPlayer player(Script::parse("0.5 tap 10 20\n+0.5 background\n12.3 quit\n"), target);
    play(player, target, 800);
    // 0.5 s is frame 30, and the tap lifts at 31. "+0.5" counts from the tap line's time, not its
    // lift, giving 1 s or frame 60; 12.3 s is frame 738.
    EXPECT_EQ(target.log,
              (std::vector<std::string>{"30: began 0 10 20", "31: ended 0 10 20", "60: background", "738: quit"}));
    EXPECT_TRUE(player.finished());
    EXPECT_DOUBLE_EQ(player.lastActivity(), 738 / 60.0);
}

TEST(ScriptPlayer, DragMovesOncePerFrameAndEndsOnItsEndPoint) {
    RecordingTarget target;
    ScriptPlayer player(Script::parse("0 drag 3 0 0 30 60 0.05\n"), target);
    play(player, target, 10);
    // 0.05 s is three frames, so each moves a third of the way: 10 across and 20 down. The lift
    // comes one frame after the end point is reached.
    EXPECT_EQ(target.log, (std::vector<std::string>{"0: began 3 0 0", "1: moved 3 10 20", "2: moved 3 20 40",
                                                    "3: moved 3 30 60", "4: ended 3 30 60"}));
}

TEST(ScriptPlayer, AHeldDragRestsOnItsEndPointBeforeItLifts) {
    RecordingTarget target;
    ScriptPlayer player(Script::parse("0 drag 1 0 0 20 0 0.03 0.05\n"), target);
    play(player, target, 10);
    // 0.03 s is 1.8 frames and is played as two, 10 units each. The hold of 0.05 s adds three
    // frames at the end point, 3 to 5, and the lift follows at 6.
    EXPECT_EQ(target.log,
              (std::vector<std::string>{"0: began 1 0 0", "1: moved 1 10 0", "2: moved 1 20 0", "3: moved 1 20 0",
                                        "4: moved 1 20 0", "5: moved 1 20 0", "6: ended 1 20 0"}));
}

TEST(ScriptPlayer, CancelUsesTheTouchsLastPoint) {
    RecordingTarget target;
    ScriptPlayer player(Script::parse("0 down 4 1 2\n0 move 4 5 6\n0 cancel 4\n"), target);
    play(player, target, 0);
    // The cancel line carries no coordinates; the point is the one from the move, not from the
    // down. All three lines run in frame 0.
    EXPECT_EQ(target.log.back(), "0: cancelled 4 5 6");
}

TEST(ScriptPlayer, RelativeTimesAfterAWaitCountFromItsEnd) {
    RecordingTarget target;
    ScriptPlayer player(Script::parse("@scene stageScene\n+1 back\n"), target);
    play(player, target, 99);
    target.scene = "stageScene";
    play(player, target, 100, 200);
    // The scene appears at frame 100, which ends the wait; one second later is frame 160.
    EXPECT_EQ(target.log, (std::vector<std::string>{"160: back"}));
}

TEST(ScriptPlayer, TimesSinceTheLastWaitCountFromItsEndWhateverCameBetween) {
    RecordingTarget target;
    ScriptPlayer player(Script::parse("~0.5 back\n@scene stageScene\n+1 back\n+0.5 wait\n+0.5 back\n~3 quit\n"),
                        target);
    play(player, target, 99);
    target.scene = "stageScene";
    play(player, target, 100, 400);
    // Before any wait "~0.5" counts from the start, frame 30. The wait ends at 100, so "+1" is
    // 160, the timed wait ends at 190 and the next "+0.5" is 220. "~3" goes back to the scene
    // wait's end: 100 + 180 = 280.
    EXPECT_EQ(target.log, (std::vector<std::string>{"30: back", "160: back", "220: back", "280: quit"}));
}

TEST(ScriptPlayer, AWaitThatRunsOutStopsTheScript) {
    RecordingTarget target;
    ScriptPlayer player(Script::parse("1 back\n@scene nowhere 2\n+0 quit\n"), target);
    play(player, target, 400);
    // The wait starts at frame 60 and runs out two seconds later, well before frame 400. The quit
    // after it must not run, and the script does not count as finished.
    EXPECT_EQ(target.log, (std::vector<std::string>{"60: back"}));
    ASSERT_TRUE(player.timeout().has_value());
    EXPECT_EQ(*player.timeout(), "line 2: @scene nowhere timed out after 2 s");
    EXPECT_FALSE(player.finished());
}

TEST(ScriptPlayer, NodeWaitsEndWhenTheNodeComesOrGoesAndCountOnFromThere) {
    RecordingTarget target;
    ScriptPlayer player(Script::parse("@node FailureLayer\n+0.5 tap 1 2\n@gone tutorialLayer 30\n+0 back\n"), target);
    play(player, target, 59);
    target.nodes = {"FailureLayer", "tutorialLayer"};
    play(player, target, 60, 200);
    target.nodes = {"FailureLayer"};
    play(player, target, 201, 300);
    // The node shows at frame 60, so the tap falls at 90. @gone then holds until tutorialLayer
    // leaves at 201, while FailureLayer may stay; "+0" runs in that same frame.
    EXPECT_EQ(target.log, (std::vector<std::string>{"90: began 0 1 2", "91: ended 0 1 2", "201: back"}));
    EXPECT_TRUE(player.finished());
}

TEST(ScriptPlayer, ATimedOutWaitOfAnIncludedLineNamesItsFile) {
    const auto folder = std::filesystem::temp_directory_path() / "tavrel-script-player-include";
    std::filesystem::create_directories(folder / "pieces");
    std::ofstream(folder / "pieces" / "wait.txt") << "# waits for a node that never comes\n@node cutInLayer8 1\n";
    // The include path is relative to the folder of the main file.
    std::ofstream(folder / "main.txt") << "0 back\n@include pieces/wait.txt\n";
    RecordingTarget target;
    ScriptPlayer player(Script::load((folder / "main.txt").string()), target);
    play(player, target, 200);
    ASSERT_TRUE(player.timeout().has_value());
    EXPECT_EQ(*player.timeout(), "line 2 of pieces/wait.txt: @node cutInLayer8 timed out after 1 s");
    std::filesystem::remove_all(folder);
}
