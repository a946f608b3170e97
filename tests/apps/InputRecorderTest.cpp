/*
 * Records a session with InputRecorder, then parses the written text with Script to show that the
 * two agree on the format.
 */
#include "InputRecorder.h"
#include "Script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

using tavrel::InputRecorder;
using tavrel::Script;
using tavrel::ScriptCommand;
using Phase = tavrel::ScriptTarget::TouchPhase;

TEST(InputRecorder, WritesAScriptThatPlaysTheSessionBack) {
    const auto file = std::filesystem::temp_directory_path() / ("tavrel-record-" + std::to_string(::getpid()) + ".txt");
    {
        // Lives in its own block so that it is destroyed, and its file complete, before the text
        // is read back.
        InputRecorder recorder(file.string());
        ASSERT_TRUE(recorder.ok());
        recorder.touch(0.5, Phase::Began, 0, 100.004f, 200.5f);
        recorder.touch(0.5166, Phase::Moved, 0, 110.25f, -0.001f);
        recorder.touch(0.55, Phase::Ended, 0, 120, 210);
        recorder.touch(1, Phase::Cancelled, 1, 5, 5);
        recorder.acceleration(2.25, 0.5, 0, -1);
        recorder.backKey(3);
        recorder.background(4);
        recorder.foreground(5.0004);
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(file);
    // Times get three decimals, so 0.5166 becomes 0.517. Coordinates are rounded and lose trailing
    // zeros: 100.004 becomes 100, and -0.001 becomes 0 without a minus sign.
    EXPECT_NE(text.str().find("0.500 down 0 100 200.5\n0.517 move 0 110.25 0\n"), std::string::npos) << text.str();

    const Script script = Script::parse(text.str());
    using Kind = ScriptCommand::Kind;
    std::vector<Kind> kinds;
    for (const auto& line : script.lines()) {
        kinds.push_back(line.command.kind);
    }
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Down, Kind::Move, Kind::Up, Kind::Cancel, Kind::Accel, Kind::Back,
                                        Kind::Background, Kind::Foreground}));
    // The last event came at 5.0004, which three decimals turn into 5.000.
    EXPECT_DOUBLE_EQ(script.lines().back().seconds, 5.0);
}
