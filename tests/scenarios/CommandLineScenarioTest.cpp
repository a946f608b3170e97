// The executable's exit codes and messages.
#include "ScenarioRun.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace scenario;

// Every case gets its own ScenarioRun, and the checks inside the loop are EXPECTs, so one failing
// case does not hide the ones after it.
TEST(CommandLineScenario, BadArgumentsAndScriptsExitWithTwoAndSayWhy) {
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    // Several cases come in pairs that fail at different steps: "soon" is no number while 1e300 is
    // one but too large, and one script path does not exist while /dev/zero exists but would never
    // stop giving bytes. Each message is matched as a substring, so the wording around it may
    // change.
    const Case cases[] = {
        {{"--speed", "3"}, "unknown option '--speed'"},
        {{"--until", "soon"}, "--until"},
        {{"--script", "/nonexistent/run.txt"}, "cannot read the script"},
        {{"--script", "/dev/zero"}, "is not a regular file"},
        {{"--until", "1e300"}, "past the longest run"},
        {{"--resources", "/nonexistent/content"}, "no resources folder"},
        {{"--dump", ""}, "--dump needs a file, not an empty value"},
        {{"--stats", ""}, "--stats needs a file, not an empty value"},
        {{"--resources", TAVREL_TEST_DATA_DIR}, "is not the game's content: it lacks tavrel/json/android.json"},
        {{"--dump", "a.json", "--stats", "a.json"}, "--dump and --stats name one file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ScenarioRun run;
        EXPECT_EQ(run.run(c.arguments), 2);
        EXPECT_NE(run.errors().find(c.message), std::string::npos) << run.errors();
        EXPECT_EQ(run.errors().find("line 0"), std::string::npos) << run.errors();
    }
}

// Each drag within its own bound, but together they would queue a move for every frame of
// more than an hour: refused as a whole before the game starts.
TEST(CommandLineScenario, AScriptPastItsTotalsIsRefusedBeforeAnythingRuns) {
    ScenarioRun run;
    std::string drags;
    for (int i = 0; i < 400; ++i) drags += "+0 drag 0 1 1 600 600 600\n";
    EXPECT_EQ(run.play(drags, {"--dump", run.path("end.json")}), 2);
    EXPECT_NE(run.errors().find("line 7: the drags and holds of the script and its includes take more than 3600 s"),
              std::string::npos)
        << run.errors();
    // A run that starts writes its --dump even when a wait times out, so the absent file shows
    // that nothing ran.
    EXPECT_FALSE(std::filesystem::exists(run.path("end.json")));
}

TEST(CommandLineScenario, AScriptWithABadLineNamesTheLineAndDoesNotRun) {
    ScenarioRun run;
    EXPECT_EQ(run.play("# fine\n1 tap 10 10\n2 tapp 10 10\n", {"--dump", run.path("end.json")}), 2);
    EXPECT_NE(run.errors().find("line 3: unknown command 'tapp'"), std::string::npos) << run.errors();
    EXPECT_FALSE(std::filesystem::exists(run.path("end.json")));
}

TEST(CommandLineScenario, AWaitThatTimesOutExitsWithThreeAndStillDumps) {
    ScenarioRun run;
    // The wait gives up after 0.5 s and the run ends there; had the script gone on to the quit,
    // the exit code would be 0 and the time about 1.5 s.
    EXPECT_EQ(run.play("@scene nowhereScene 0.5\n+1 quit\n", {"--dump", run.path("end.json")}), 3);
    EXPECT_NE(run.errors().find("line 1: @scene nowhereScene timed out"), std::string::npos) << run.errors();
    const auto end = run.json("end.json");
    // The tolerance is a little more than one frame of 1/60 s.
    EXPECT_NEAR(number(end, "time"), 0.5, 0.02);
}

TEST(CommandLineScenario, AWaitForTheRunningScreenGoesOnAndQuitEndsTheRun) {
    ScenarioRun run;
    // Quit comes 0.5 s after the wait is met, so the dump due 5 s later is never written, while
    // the one asked for by --dump still is.
    EXPECT_EQ(run.play("@scene initScene 5\n+0.5 quit\n+5 dump never.json\n", {"--dump", run.path("end.json")}), 0)
        << run.errors();
    EXPECT_FALSE(std::filesystem::exists(run.path("never.json")));
    EXPECT_EQ(member(run.json("end.json"), "running").to_str(), "initScene");
}

TEST(CommandLineScenario, TheWindowLogsEveryFrameWithItsBusyTimeAndScreen) {
    ScenarioRun run;
    ASSERT_EQ(run.runInWindow({"--until", "1", "--frame-log", run.path("frames.txt"), "--dump", run.path("end.json")}),
              0)
        << run.errors();
    std::istringstream log(run.text("frames.txt"));
    std::string line;
    ASSERT_TRUE(std::getline(log, line));
    EXPECT_EQ(line.rfind("# ", 0), 0u) << "a comment names the columns";
    // Serves as the next frame number expected and, once the loop ends, as the count of lines
    // read.
    long expectedFrame = 0;
    while (std::getline(log, line)) {
        std::istringstream fields(line);
        long frame = -1;
        double time = -1, busy = -1;
        std::string scene, extra;
        ASSERT_TRUE(fields >> frame >> time >> busy >> scene) << line;
        // A fifth field would be read here, so the failed read proves the line has exactly four.
        EXPECT_FALSE(fields >> extra) << line;
        EXPECT_EQ(frame, expectedFrame++) << "frames are numbered from 0 without a gap";
        EXPECT_GE(time, 0.0);
        EXPECT_GT(busy, 0.0);
        EXPECT_EQ(scene, "initScene");
    }
    // Frames count from 0, so a log ending at frame n - 1 goes with a dump that says n.
    EXPECT_EQ(expectedFrame, long(number(run.json("end.json"), "frame"))) << "one line per frame the run made";
    EXPECT_EQ(run.run({"--headless", "--frame-log", run.path("no.txt")}), 2) << "a window option";
}

TEST(CommandLineScenario, HelpAndVersionPrintAndExit) {
    ScenarioRun run;
    EXPECT_EQ(run.run({"--help"}), 0);
    EXPECT_NE(run.text("stdout.txt").find("Usage: tavrel"), std::string::npos);
    EXPECT_EQ(run.run({"--version"}), 0);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(run.text("stdout.txt").rfind("tavrel ", 0), 0u);
}

TEST(CommandLineScenario, TheWindowRunsTheSameGameAndRecordsInput) {
    ScenarioRun run;
    ASSERT_EQ(run.runInWindow({"--until", "2", "--record", run.path("input.txt"), "--dump", run.path("end.json"),
                               "--shot", "1:" + run.path("one.png")}),
              0)
        << run.errors();
    const auto end = run.json("end.json");
    EXPECT_EQ(member(end, "running").to_str(), "initScene");
    // Only a lower bound, as the last frame may end somewhat past the 2 s asked for.
    EXPECT_GE(number(end, "time"), 2.0);
    EXPECT_TRUE(std::filesystem::exists(run.path("one.png")));
    EXPECT_EQ(run.text("input.txt").rfind("# tavrel input", 0), 0u);
}
