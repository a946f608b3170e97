/*
 * Writes three frames through a FrameLog, compares the file's text exactly, and checks that a
 * folder is refused as the log.
 */
#include "FrameLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

using tavrel::FrameLog;

TEST(FrameLog, WritesOneLinePerFrameInMillisecondsWithTheScreen) {
    const auto file = std::filesystem::temp_directory_path() / ("tavrel-frames-" + std::to_string(::getpid()) + ".txt");
    {
        // The inner scope destroys the log before the file is read, so buffered lines are on disk
        // by then.
        FrameLog log(file.string());
        ASSERT_TRUE(log.ok());
        // The start stays in seconds and the duration becomes milliseconds, both rounded to three
        // decimals: 0.0166 gives 0.017, and 0.0123456 gives 12.346.
        log.frame(0, 0.0, 0.0123456, "TitleScene");
        log.frame(1, 0.0166, 0.0004, "stageScene");
        log.frame(2, 0.0333, 0.25, "");  // no scene yet reads as "-", so every line has four fields
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(file);
    const std::string body = text.str().substr(text.str().find('\n') + 1);
    EXPECT_EQ(text.str().front(), '#') << "a comment names the columns";
    EXPECT_EQ(body, "0 0.000 12.346 TitleScene\n1 0.017 0.400 stageScene\n2 0.033 250.000 -\n");
}

TEST(FrameLog, AFolderCannotBeTheLog) { EXPECT_FALSE(FrameLog(std::filesystem::temp_directory_path().string()).ok()); }
