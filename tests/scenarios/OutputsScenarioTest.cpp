// The files a run writes for whoever started it: one that cannot be written is said, with
// its path and the system's reason, and ends the run with a code of its own; none of them
// can hang the run.
#include "ScenarioRun.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

using namespace scenario;

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitOutputLost = 4;
// Far more than any of these runs takes; only a run that waits on a FIFO gets near it.
constexpr double kNoHangSeconds = 60;

struct OutputCase {
    std::string option;
    bool needsWindow;
    // The option's value for a path.
    std::string (*value)(const std::string& path);
};

std::string plain(const std::string& path) { return path; }
std::string shotAt(const std::string& path) { return "0.5:" + path; }

const OutputCase kFileOutputs[] = {
    {"--dump", false, plain},     {"--stats", false, plain}, {"--shot", false, shotAt},
    {"--frame-log", true, plain}, {"--record", true, plain},
};

int runWith(ScenarioRun& run, const OutputCase& output, const std::string& path) {
    const std::vector<std::string> arguments = {"--until", "1", output.option, output.value(path)};
    return output.needsWindow ? run.runInWindow(arguments) : run.run(arguments);
}

}  // namespace

// Each is seen before the run starts: refused as a bad argument, naming option, path, reason.
TEST(OutputsScenario, AnOutputThatCannotBeWrittenIsRefusedWithItsPathAndReason) {
    ScenarioRun folder;
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case places[] = {
        {"/etc/passwd/x.out", "Not a directory"},
        {"/proc/nope.out", "No such file or directory"},
        {folder.dir().string(), "is a folder"},
        {"/dev/full", "not a regular file"},
    };
    for (const OutputCase& output : kFileOutputs) {
        for (const Case& place : places) {
            SCOPED_TRACE(output.option + " " + place.path);
            ScenarioRun run;
            EXPECT_EQ(runWith(run, output, place.path), kExitUsage);
            const std::string errors = run.errors();
            EXPECT_NE(errors.find(output.option + ": cannot write " + place.path), std::string::npos) << errors;
            EXPECT_NE(errors.find(place.reason), std::string::npos) << errors;
        }
    }
    ScenarioRun frames;
    EXPECT_EQ(frames.run({"--until", "1", "--frames", "/etc/passwd/frames"}), kExitUsage);
    const std::string errors = frames.errors();
    EXPECT_NE(errors.find("--frames: cannot write into /etc/passwd/frames"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Not a directory"), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << "one line, not one per frame: " << errors;
}

// A FIFO (with or without a reader) or a symlink to one in an output's place: the run ends
// at once, refused, instead of waiting for a reader or writing into a pipe.
TEST(OutputsScenario, AFifoAsAnyOutputNeverHangs) {
    for (const OutputCase& output : kFileOutputs) {
        for (const bool withReader : {false, true}) {
            for (const bool throughSymlink : {false, true}) {
                SCOPED_TRACE(output.option + (withReader ? " with a reader" : " without a reader") +
                             (throughSymlink ? ", through a symlink" : ""));
                ScenarioRun run;
                run.setTimeLimit(kNoHangSeconds);
                const std::string fifo = run.path("fifo");
                ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
                const int reader = withReader ? open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
                std::string path = fifo;
                if (throughSymlink) {
                    path = run.path("link");
                    std::filesystem::create_symlink(fifo, path);
                }
                EXPECT_EQ(runWith(run, output, path), kExitUsage) << run.errors();
                EXPECT_NE(run.errors().find("not a regular file"), std::string::npos) << run.errors();
                if (reader >= 0) close(reader);
            }
        }
    }
    // A frame's own file is opened as the frame is written, on the writer's thread.
    ScenarioRun frames;
    frames.setTimeLimit(kNoHangSeconds);
    std::filesystem::create_directory(frames.path("frames"));
    ASSERT_EQ(mkfifo(frames.path("frames/frame-000000.png").c_str(), 0644), 0);
    EXPECT_EQ(frames.run({"--until", "1", "--frames", frames.path("frames") + ":30"}), kExitOutputLost);
    EXPECT_NE(frames.errors().find("cannot write the frames " + frames.path("frames/frame-000000.png") +
                                   ": not a regular file"),
              std::string::npos)
        << frames.errors();
}

// A script's own dump and shot lines are written when they come: a FIFO there is found then,
// without waiting, and the run goes on to its end, which says an output was lost.
TEST(OutputsScenario, AScriptsOutputLostDuringTheRunEndsItWithFour) {
    ScenarioRun run;
    run.setTimeLimit(kNoHangSeconds);
    ASSERT_EQ(mkfifo(run.path("fifo.json").c_str(), 0644), 0);
    EXPECT_EQ(run.play("+0.5 dump fifo.json\n+0.5 shot /etc/passwd/s.png\n+0.5 dump after.json\n",
                       {"--dump", run.path("end.json")}),
              kExitOutputLost);
    const std::string errors = run.errors();
    EXPECT_NE(errors.find("cannot write the dump fifo.json: not a regular file"), std::string::npos) << errors;
    EXPECT_NE(
        errors.find("cannot write the shot /etc/passwd/s.png: cannot make the folder /etc/passwd: Not a directory"),
        std::string::npos)
        << errors;
    EXPECT_TRUE(std::filesystem::exists(run.path("after.json"))) << "the run went on";
    EXPECT_TRUE(std::filesystem::exists(run.path("end.json")));
}

// A file-size limit fails writes as a full disk does: each output cut short is told once
// with the system's reason, the run goes on, and its end says so.
TEST(OutputsScenario, OutputsCutShortByAFullDiskAreToldOnceAndEndTheRunWithFour) {
    // Room for the record, the dump and many frame-log lines, not for one whole picture.
    constexpr rlim_t kRoom = 48 * 1024;
    ScenarioRun pictures;
    pictures.setFileSizeLimit(kRoom);
    EXPECT_EQ(pictures.run({"--until", "2", "--shot", "0.5:" + pictures.path("shot.png"), "--frames",
                            pictures.path("frames") + ":10", "--dump", pictures.path("end.json")}),
              kExitOutputLost);
    const std::string errors = pictures.errors();
    EXPECT_NE(errors.find("cannot write the shot " + pictures.path("shot.png") + ": File too large"), std::string::npos)
        << errors;
    const std::string framesLine = "cannot write the frames " + pictures.path("frames/frame-");
    ASSERT_NE(errors.find(framesLine), std::string::npos) << errors;
    EXPECT_EQ(errors.find(framesLine, errors.find(framesLine) + 1), std::string::npos) << "once, not per frame";
    EXPECT_EQ(std::filesystem::file_size(pictures.path("shot.png")), 0u) << "no half picture is left";
    pictures.json("end.json");

    // A line a frame fills a few KiB in seconds of the window's real time.
    ScenarioRun window;
    window.setFileSizeLimit(4096);
    EXPECT_EQ(window.runInWindow({"--until", "4", "--frame-log", window.path("frames.txt")}), kExitOutputLost);
    EXPECT_NE(window.errors().find("cannot write the frame log " + window.path("frames.txt") + ": File too large"),
              std::string::npos)
        << window.errors();
    const std::string log = window.text("frames.txt");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), '\n') << "the log ends on a whole line";
}

// A run says what went wrong and nothing else: no start-up line of its own, and a missing
// sound card is one line, not the sound libraries' own complaints.
TEST(OutputsScenario, ARunsOutputHoldsOnlyWhatMatters) {
    ScenarioRun headless;
    ASSERT_EQ(headless.run({"--until", "2"}), 0);
    EXPECT_EQ(headless.errors(), "");

    ScenarioRun window;
    ASSERT_EQ(window.runInWindow({"--until", "1"}, "alsa"), 0) << window.errors();
    const std::string errors = window.errors();
    EXPECT_EQ(errors.find("ALSA lib"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("startApplication"), std::string::npos) << errors;
    const auto silent = errors.find("the game plays silently");
    if (silent != std::string::npos) {
        EXPECT_EQ(errors.find("the game plays silently", silent + 1), std::string::npos) << "said once: " << errors;
    }
}
