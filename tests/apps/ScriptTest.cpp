/*
 * Parses scripts from text and from files and checks the resulting lines or the ScriptError. A
 * line carries a timing (absolute, relative, since a wait, or a wait itself) and, unless it is a
 * wait, a command with its numbers, touch id or file. Order and length are checked over the script
 * as a whole: the parser follows the running time, starts over at each wait, and counts included
 * files towards the totals. Errors carry the line number in a field and in the message, with 0 for
 * a fault of a whole file.
 */
#include "Script.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>
#include <filesystem>
#include <fstream>

using tavrel::Script;
using tavrel::ScriptCommand;
using tavrel::ScriptError;
using tavrel::ScriptLine;

TEST(Script, ParsesTimesCommandsCommentsAndWaits) {
    // The text starts with a byte order mark, and its third line ends in CR LF. Both must vanish:
    // the mark would otherwise hide the first "#", and the CR would cling to the line's end. Nine
    // lines less a comment and a blank one leave seven.
    const Script script = Script::parse(
        "\xEF\xBB\xBF# a whole-line comment\n"
        "\n"
        "0.5 tap 320 568   # trailing comment\r\n"
        "@scene stageScene\n"
        "+1.25 drag 2 10 20 30 40 0.5\n"
        "@scene ReliefLayer 90\n"
        "12 shot out/frame#1.png\n"
        "+0 accel 0.1 -0.2 9.8\n"
        "+1 drag 0 1 2 3 4 0.5 0.25\n");
    const auto& lines = script.lines();
    ASSERT_EQ(lines.size(), 7u);

    // Comments and blank lines produce no entry but still count, so the number matches what an
    // editor shows.
    EXPECT_EQ(lines[0].lineNumber, 3);
    EXPECT_EQ(lines[0].timing, ScriptLine::Timing::Absolute);
    EXPECT_DOUBLE_EQ(lines[0].seconds, 0.5);
    EXPECT_EQ(lines[0].command.kind, ScriptCommand::Kind::Tap);
    EXPECT_EQ(lines[0].command.numbers, (std::vector<double>{320, 568}));

    EXPECT_EQ(lines[1].timing, ScriptLine::Timing::WaitForScene);
    EXPECT_EQ(lines[1].sceneClass, "stageScene");
    // Without a number after the class, a wait gets the default time-out. On wait lines, seconds
    // holds the time-out and not a moment in the run.
    EXPECT_DOUBLE_EQ(lines[1].seconds, Script::kDefaultWaitSeconds);

    EXPECT_EQ(lines[2].timing, ScriptLine::Timing::Relative);
    // The touch id is taken out of the list, so numbers starts with the first coordinate.
    EXPECT_EQ(lines[2].command.touchId, 2);
    EXPECT_EQ(lines[2].command.numbers, (std::vector<double>{10, 20, 30, 40, 0.5}));

    EXPECT_DOUBLE_EQ(lines[3].seconds, 90);
    // "#" only starts a comment at the start of a word, so it may appear inside a file name.
    EXPECT_EQ(lines[4].command.file, "out/frame#1.png");
    EXPECT_EQ(lines[5].command.numbers, (std::vector<double>{0.1, -0.2, 9.8}));
    // The optional hold is simply a sixth number. Code that runs a drag has to look at the list's
    // size to know whether there is one.
    EXPECT_EQ(lines[6].command.numbers, (std::vector<double>{1, 2, 3, 4, 0.5, 0.25}));
}

TEST(Script, EveryCommandNameIsKnown) {
    // All lines share time 0, which is allowed because only an earlier time is refused.
    const Script script = Script::parse(
        "0 down 1 1 2\n0 move 1 3 4\n0 up 1 5 6\n0 cancel 1\n0 background\n0 foreground\n"
        "0 back\n0 dump state.json\n0 alert 0\n0 quit\n0 wait\n");
    using Kind = ScriptCommand::Kind;
    std::vector<Kind> kinds;
    for (const auto& line : script.lines()) {
        kinds.push_back(line.command.kind);
    }
    EXPECT_EQ(kinds,
              (std::vector<Kind>{Kind::Down, Kind::Move, Kind::Up, Kind::Cancel, Kind::Background, Kind::Foreground,
                                 Kind::Back, Kind::Dump, Kind::Alert, Kind::Quit, Kind::Wait}));
}

TEST(Script, BadLinesNameTheirLine) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    };
    // Times are checked against the running total. After "5" and "+1" the script stands at 6, so
    // "5.5" is too early; after a wait, "~2" and "+1" make 3, so "~2.5" is too. Relative steps
    // count towards the 86400 s limit in the same way: 80000 + 7000 and ~86000 + 500 both pass it,
    // and the error names the line that does so. A drag's motion and its hold are each capped at
    // 600 s.
    const Case cases[] = {
        {"tap 1 2", 1, "is not a time"},
        {"-1 tap 1 2", 1, "is not a time"},
        {"+x tap 1 2", 1, "is not a time"},
        {"# ok\n1 jump 1 2", 2, "unknown command 'jump'"},
        {"1", 1, "needs a command"},
        {"1 tap 1", 1, "usage: tap X Y"},
        {"1 tap 1 2 3", 1, "usage: tap X Y"},
        {"1 tap one 2", 1, "'one' is not a valid number"},
        {"1 tap nan 2", 1, "'nan' is not a valid number"},
        {"1 down -1 2 3", 1, "not a touch id"},
        {"1 down 1.5 2 3", 1, "not a touch id"},
        {"1 drag 0 1 2 3 4 -1", 1, "negative time"},
        {"1 drag 0 1 2 3 4 1 -1", 1, "negative time"},
        {"1 drag 0 1 2 3 4 1 1 1", 1, "usage: drag ID X1 Y1 X2 Y2 SECONDS [HOLD]"},
        {"1 shot", 1, "usage: shot FILE"},
        {"1 alert 0.5", 1, "whole number"},
        {"@scene", 1, "usage: @scene CLASS"},
        {"@scene a 1 2", 1, "usage: @scene CLASS"},
        {"@scene a -1", 1, "cannot be negative"},
        {"@node", 1, "usage: @node CLASS"},
        {"@gone a b c", 1, "usage: @gone CLASS"},
        {"@include", 1, "usage: @include FILE"},
        {"1 tap 1 1\n@include /nonexistent/piece.txt", 2, "cannot read the script /nonexistent/piece.txt"},
        {"5 tap 1 1\n\n2 tap 1 1", 3, "comes before the line above"},
        {"5 tap 1 1\n+1 tap 1 1\n5.5 tap 1 1", 3, "comes before the line above"},
        {"@node a\n~2 tap 1 1\n+1 back\n~2.5 tap 1 1", 4, "comes before the line above"},
        {"~x tap 1 1", 1, "is not a time"},
        {"~1e300 quit", 1, "past the longest time"},
        {"@node a\n~86000 back\n+500 quit", 3, "runs past the longest time"},
        {"1 drag 0 1 2 3 4 1 700", 1, "at most 600 s"},
        // Bounds that keep every script finite.
        {"1e300 quit", 1, "past the longest time"},
        {"86400.5 quit", 1, "past the longest time"},
        {"80000 tap 1 1\n+7000 quit", 2, "runs past the longest time"},
        {"@scene X 1e300", 1, "time-out is at most 86400"},
        {"1 drag 0 1 2 3 4 10000000", 1, "at most 600 s"},
        {"1 tap 1e300 2", 1, "within 1e+06 of the origin"},
        {"1 drag 0 1 2 -3e6 4 1", 1, "within 1e+06"},
        {"1 alert 1e300", 1, "whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Script::parse(c.text);
            ADD_FAILURE() << "parsed";
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.lineNumber, c.line);
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
            // The number appears at the very start of the message as well as in the field, and the
            // two must agree.
            EXPECT_EQ(std::string(error.what()).rfind("line " + std::to_string(c.line) + ": ", 0), 0u);
        }
    }
}

TEST(Script, AfterAWaitAnEarlierAbsoluteTimeIsAllowed) {
    // How long a wait lasts is not known when parsing, so the order check cannot carry the 10
    // across it. The time 2 is accepted here, while without the wait it would be refused.
    EXPECT_NO_THROW(Script::parse("10 tap 1 1\n@scene x\n2 tap 1 1\n"));
    // Times since a wait start again at each wait.
    EXPECT_NO_THROW(Script::parse("@gone a\n~20 tap 1 1\n@scene b\n~1 back\n"));
    const Script script = Script::parse("@gone a\n~20.5 tap 1 1\n");
    EXPECT_EQ(script.lines()[1].timing, ScriptLine::Timing::SinceWait);
    // The time is kept as written, counted from the end of the wait, and is not turned into an
    // absolute one.
    EXPECT_DOUBLE_EQ(script.lines()[1].seconds, 20.5);
}

TEST(Script, TheLongestTimesAreAllowed) {
    // Limits are inclusive: 86400 s for a time and for a time-out, 600 s for a drag. The wait in
    // the middle also lets the drag at 1 follow the quit at 86400.
    EXPECT_NO_THROW(Script::parse("86400 quit\n@scene X 86400\n1 drag 0 0 0 1 1 600\n"));
}

TEST(Script, OnlyARegularFileWithinTheSizeCapIsLoaded) {
    const std::string folder = testing::TempDir() + std::to_string(getpid()) + "_script_files";
    std::filesystem::create_directories(folder);
    const std::string fifo = folder + "/fifo";
    // mkfifo fails if the name exists, so one left over from an earlier run with the same process
    // id is removed first.
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = folder + "/large.txt";
    // One byte over the cap. The content is a single comment, so nothing but the size can be at
    // fault.
    std::ofstream(large) << std::string(Script::kMaxFileBytes + 1, '#');
    const std::string fine = folder + "/fine.txt";
    std::ofstream(fine) << "1 quit\n";

    const std::pair<std::string, const char*> cases[] = {
        {"/nonexistent/script.txt", "cannot read the script"},
        {folder, "is not a regular file"},
        {fifo, "is not a regular file"},  // would block for a writer if opened
        {"/dev/zero", "is not a regular file"},
        {large, "is larger than"},
    };
    for (const auto& [path, message] : cases) {
        SCOPED_TRACE(path);
        try {
            Script::load(path);
            ADD_FAILURE() << "loaded";
        } catch (const ScriptError& error) {
            // 0 is no real line, as numbering starts at 1, and marks an error that concerns the
            // whole file.
            EXPECT_EQ(error.lineNumber, 0);
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
            // A fault of the whole file is no line's.
            EXPECT_EQ(std::string(error.what()).rfind("line ", 0), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(Script::load(fine).lines().size(), 1u);
    std::filesystem::remove_all(folder);
}

// An included file's lines take the place of the @include line, with their own line numbers
// and file; its includes are found beside it, and a bad line names both places.
TEST(Script, IncludedFilesAreSplicedInWhereTheyAreNamed) {
    const auto folder = std::filesystem::temp_directory_path() / "tavrel-script-include";
    std::filesystem::create_directories(folder / "pieces");
    // The name "inner.txt" has no folder, so it is found only if it is looked up beside outer.txt
    // and not beside main.txt.
    std::ofstream(folder / "pieces" / "outer.txt") << "+1 tap 1 2\n@include inner.txt\n";
    std::ofstream(folder / "pieces" / "inner.txt") << "\n@node FailureLayer 5\n+0.5 back\n";
    std::ofstream(folder / "pieces" / "bad.txt") << "+1 tap 1 2\n+1 jump\n";
    std::ofstream(folder / "pieces" / "loop.txt") << "@include loop.txt\n";
    std::ofstream(folder / "main.txt") << "0.5 dump a.json\n@include pieces/outer.txt\n+2 quit\n";

    const Script script = Script::load((folder / "main.txt").string());
    const auto& lines = script.lines();
    // One line from main.txt, one from outer.txt, two from inner.txt, then the quit from main.txt.
    // The @include lines leave no entries of their own.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1].where(), "line 1 of pieces/outer.txt");
    EXPECT_EQ(lines[2].timing, ScriptLine::Timing::WaitForNode);
    EXPECT_EQ(lines[2].sceneClass, "FailureLayer");
    EXPECT_DOUBLE_EQ(lines[2].seconds, 5);
    EXPECT_EQ(lines[2].where(), "line 2 of pieces/inner.txt");
    EXPECT_EQ(lines[3].command.kind, ScriptCommand::Kind::Back);
    // A line of the top script is named by number alone; only included lines add their file.
    EXPECT_EQ(lines[4].where(), "line 3");

    try {
        // Parsed text has no file of its own, so the second argument gives the folder its includes
        // are looked up in.
        Script::parse("@include pieces/bad.txt\n", folder.string());
        ADD_FAILURE() << "parsed";
    } catch (const ScriptError& error) {
        // Places are named from the outside in: the line with the @include first, then the line
        // inside the included file.
        EXPECT_STREQ(error.what(), "line 1: in pieces/bad.txt: line 2: unknown command 'jump'");
    }
    try {
        Script::parse("+1 back\n@include pieces\n", folder.string());
        ADD_FAILURE() << "parsed";
    } catch (const ScriptError& error) {
        EXPECT_EQ(error.lineNumber, 2);
        EXPECT_NE(std::string(error.what()).find("is not a regular file"), std::string::npos) << error.what();
    }
    try {
        // A file that includes itself is not recognised as a loop. It ends at the limit on nesting
        // depth, which therefore has to stay in place.
        Script::parse("@include pieces/loop.txt\n", folder.string());
        ADD_FAILURE() << "parsed";
    } catch (const ScriptError& error) {
        EXPECT_NE(std::string(error.what()).find("nest deeper than"), std::string::npos) << error.what();
    }
    std::filesystem::remove_all(folder);
}

namespace {

// Builds the long scripts below out of one line, which must bring its own newline.
std::string repeated(const std::string& line, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) {
        text += line;
    }
    return text;
}

}  // namespace

// Each line and file within its own bounds can still add up past what a run can hold: many
// long drags queue a move per frame each, and includes multiply lines and text. The whole is
// refused at the line that goes past, before anything runs.
TEST(Script, TheWholeScriptWithItsIncludesIsBounded) {
    const auto folder = std::filesystem::temp_directory_path() / ("tavrel-script-totals-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "lines.txt") << repeated("0 back\n", 2000);
    // Read in full this would give 2000 times 2000, four million lines. The line limit has to stop
    // the expansion midway, not after it has been built in memory.
    std::ofstream(folder / "fan.txt") << repeated("@include lines.txt\n", 2000);
    // Exactly the largest size a single file may have, newline included, and all of it one
    // comment. It adds bytes but no script lines, so only the total size can refuse it.
    std::ofstream(folder / "comments.txt") << std::string(Script::kMaxFileBytes - 1, '#') << "\n";
    // 600 s of motion plus 600 s of hold make 1200 s per line. Three come to 3600 s, which is
    // still allowed, and the fourth goes past it.
    const std::string heldDrag = "+0 drag 0 1 1 600 600 600 600\n";

    EXPECT_NO_THROW(Script::parse(repeated(heldDrag, 3)));
    // Exactly the maximum number of lines passes; one more is refused below.
    EXPECT_NO_THROW(Script::parse(repeated("0 back\n", Script::kMaxLines)));
    EXPECT_NO_THROW(Script::parse(repeated("@include comments.txt\n", 3), folder.string()));

    struct Case {
        std::string text;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {repeated(heldDrag, 4), 4, "take more than 3600 s in all"},
        {repeated("+0 drag 0 1 1 600 600 600\n", 400), 7, "take more than 3600 s in all"},
        {repeated("0 back\n", Script::kMaxLines + 1), static_cast<int>(Script::kMaxLines) + 1,
         "more than 100000 lines in all"},
        {repeated("@include fan.txt\n", 2000), 1, "more than 100000 lines in all"},
        {repeated("@include comments.txt\n", 4), 4, "larger than 16777216 bytes in all"},
    };
    for (const Case& c : cases) {
        // Shortened because some of these scripts run to hundreds of thousands of characters.
        SCOPED_TRACE(c.text.substr(0, 40));
        try {
            Script::parse(c.text, folder.string());
            ADD_FAILURE() << "parsed";
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.lineNumber, c.line);
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    std::filesystem::remove_all(folder);
}
