// The page starts on the first part of its content and fetches the stage's part, then the
// rest, meanwhile. Played on the first part alone, the title and the stage select find every
// file they ask for, and the stage and the log do not open without their part: the stage
// select waits under the loading squares instead. With the stage's part, the log and every
// stage course find every file they ask for, and the rescue does not open without the rest:
// the stage waits under the loading word.
#include "ScenarioRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace scenario;

namespace {

std::string piece(const std::string& name) {
    return "@include " + (outcomeScripts() / "pieces" / name).string() + "\n";
}

// What the engine says when a file it was asked for is not there.
void expectNothingMissing(const ScenarioRun& run) {
    const std::string errors = run.errors();
    for (const char* missing : {"no image file", "no file", "not found", "could not", "cannot"}) {
        EXPECT_EQ(errors.find(missing), std::string::npos) << missing << " in:\n" << errors;
    }
}

std::string lastScene(const picojson::value& dump) {
    return member(dump, "scenes").get<picojson::array>().back().to_str();
}

bool showsTheWait(const picojson::value& dump) {
    return !findNodes(member(dump, "tree"), [](const picojson::value& node) {
                return node.contains("class") && member(node, "class").to_str() == "contentWaitLayer";
            }).empty();
}

struct Course {
    const char* name;
    bool tutorialDone;
    bool normalCleared;
    std::vector<std::string> pieces;  // from launch to the end of the stage
};

}  // namespace

TEST(ContentPartsScenario, EveryStageCourseFindsItsFilesAndTheRescueWaitsForTheRest) {
    const std::vector<Course> courses = {
        {"the first play, under the tutorial", false, false, {"title.txt", "start-normal.txt", "tutorial-run.txt"}},
        {"a normal clear", true, false, {"title.txt", "start-normal.txt", "normal-clear-run.txt"}},
        {"a hard clear", true, true, {"title.txt", "start-hard.txt", "hard-clear-run.txt"}},
    };
    for (const Course& course : courses) {
        SCOPED_TRACE(course.name);
        ScenarioRun run;
        if (course.tutorialDone) run.seedTutorialDone();
        if (course.normalCleared) run.seedNormalModeCleared();
        std::string script;
        for (const std::string& name : course.pieces) script += piece(name);
        // Each course ends waiting for the rescue, which never comes without its content.
        EXPECT_EQ(run.play(script, {"--resources", TAVREL_FIRST_AND_STAGE_CONTENT, "--dump", run.path("end.json")}), 3);
        expectNothingMissing(run);
        const auto dump = run.json("end.json");
        EXPECT_EQ(lastScene(dump), "stageScene");
        EXPECT_TRUE(showsTheWait(dump));
    }
}

TEST(ContentPartsScenario, TheFailureLogOpensWithTheStagePart) {
    ScenarioRun run;
    const std::string script = piece("title.txt") +
                               "+0.5 tap 138 218\n"  // the loupe
                               "@scene logScene\n"
                               "+1 dump log.json\n";
    ASSERT_EQ(run.play(script, {"--resources", TAVREL_FIRST_AND_STAGE_CONTENT}), 0) << run.errors();
    expectNothingMissing(run);
    EXPECT_FALSE(showsTheWait(run.json("log.json")));
}

// On the first part alone, the title and both pages of the stage select draw from their own
// files; the stage's start and the loupe wait for the stage's part, whose loading squares
// need no font.
TEST(ContentPartsScenario, TheTitleAndTheStageSelectNeedOnlyTheFirstPart) {
    const std::vector<std::pair<const char*, std::string>> ways = {
        {"the stage's start", piece("start-normal.txt")},
        {"the loupe", "+0.5 tap 138 218\n@scene logScene\n"},
    };
    for (const auto& [name, way] : ways) {
        SCOPED_TRACE(name);
        ScenarioRun run;
        run.seedTutorialDone();
        const std::string script = piece("title.txt") +
                                   "+0.5 drag 0 500 400 100 400 0.3\n"  // to the hard page and back
                                   "+1 drag 0 100 400 500 400 0.3\n"
                                   "+1 dump select.json\n" +
                                   way;
        EXPECT_EQ(run.play(script, {"--resources", TAVREL_FIRST_CONTENT, "--dump", run.path("end.json")}), 3);
        expectNothingMissing(run);
        EXPECT_FALSE(showsTheWait(run.json("select.json")));
        const auto dump = run.json("end.json");
        EXPECT_EQ(lastScene(dump), "StageSelectScene");
        EXPECT_TRUE(showsTheWait(dump));
    }
}
