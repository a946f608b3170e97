/*
 * Checks that OutputFile writes only to regular files, keeps the reason for its first failure, and
 * never leaves part of a write behind. The problemWithFile and problemWithFolder checks meant for
 * before a run are tested beside it, for what they report and what they leave on disk. Tests work
 * in a fresh temporary folder; those that need a full disk use a file-size limit instead.
 */
#include "OutputFile.h"

#include "../support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using tavrel::OutputFile;

namespace {

class OutputFileTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place and creates the folder, so it needs a
        // writable buffer and the string holds the real name only afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "tavrel-output-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::string read(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path dir_;
};

}  // namespace

TEST_F(OutputFileTest, WritesIntoAFolderItMakesAndEmptiesAnOldFile) {
    // Longer than the new text, so an old file that was not emptied would show its tail after "one
    // two".
    std::ofstream(path("old.txt")) << "a much longer old text";
    for (const std::string name : {"new/deeper/a.txt", "old.txt"}) {
        OutputFile out(path(name));
        ASSERT_TRUE(out.ok()) << out.failure();
        EXPECT_TRUE(out.write("one "));
        EXPECT_TRUE(out.write("two"));
        EXPECT_TRUE(out.close());
        EXPECT_EQ(read(name), "one two");
    }
}

// Nothing but a regular file is written, and nothing waits to find that out.
TEST_F(OutputFileTest, AcceptsOnlyARegularFileAndNeverWaits) {
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0644), 0);
    std::filesystem::create_symlink(path("fifo"), path("link"));
    std::filesystem::create_directory(path("folder"));
    // Opened nonblocking so that the test does not wait for a writer. While this end is open,
    // OutputFile can open the FIFO for writing and has to refuse it by its type.
    const int reader = open(path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {path("fifo"), "not a regular file"},  // with a reader: it opens, then is refused
        {path("link"), "not a regular file"},   {path("folder"), "Is a directory"},
        {"/dev/full", "not a regular file"},    {"/dev/null", "not a regular file"},
        {"/proc/version/x", "Not a directory"},
    };
    auto check = [](const Case& c) {
        SCOPED_TRACE(c.path);
        OutputFile out(c.path);
        EXPECT_FALSE(out.ok());
        EXPECT_NE(out.reason().find(c.reason), std::string::npos) << out.reason();
        // Searching backwards from position 0 can match only there, so this tests that the message
        // starts with the path.
        EXPECT_EQ(out.failure().rfind(c.path + ": ", 0), 0u) << out.failure();
        EXPECT_FALSE(out.write("x"));
        // The check before a run words one case its own way: "is a folder", where opening gives
        // the system's "Is a directory".
        EXPECT_NE(OutputFile::problemWithFile(c.path).find(c.reason == std::string("Is a directory") ? "is a folder"
                                                                                                     : c.reason),
                  std::string::npos);
    };
    for (const Case& c : cases) check(c);
    // With no reader, opening a FIFO for writing either waits or, when nonblocking, fails at once.
    // The refusal must still come immediately and with the same reason.
    close(reader);
    check({path("fifo"), "not a regular file"});  // without a reader
    check({path("link"), "not a regular file"});
}

// A file-size limit fails a write as a full disk does.
TEST_F(OutputFileTest, AWriteCutShortFailsWithItsReasonAndLeavesTheWholeWritesBefore) {
    OutputFile out(path("log.txt"));
    FileSizeLimit limit(64);
    EXPECT_TRUE(out.write(std::string(40, 'a') + "\n"));
    // The first write takes 41 of the 64 bytes, so only 23 of this one's 41 fit. Those 23 are
    // removed again, as the final read shows.
    EXPECT_FALSE(out.write(std::string(40, 'b') + "\n"));
    EXPECT_EQ(out.reason(), "File too large");
    // Two bytes would fit after the 41 kept, so this refusal comes from the remembered failure and
    // not from the limit.
    EXPECT_FALSE(out.write("c\n")) << "nothing is written after a failure";
    EXPECT_FALSE(out.close());
    limit.release();
    EXPECT_EQ(read("log.txt"), std::string(40, 'a') + "\n");
}

TEST_F(OutputFileTest, TheCheckBeforeARunLeavesNoFileBehind) {
    // An empty string means no problem. The file's missing folder is no problem either, since
    // OutputFile makes it when it opens.
    EXPECT_EQ(OutputFile::problemWithFile(path("later/a.json")), "");
    EXPECT_FALSE(std::filesystem::exists(path("later/a.json")));
    std::ofstream(path("kept.json")) << "kept";
    EXPECT_EQ(OutputFile::problemWithFile(path("kept.json")), "");
    EXPECT_EQ(read("kept.json"), "kept");
    // Unlike the file check, this one leaves the folder in place: is_empty throws if the path does
    // not exist.
    EXPECT_EQ(OutputFile::problemWithFolder(path("frames")), "");
    EXPECT_TRUE(std::filesystem::is_empty(path("frames")));
    EXPECT_NE(OutputFile::problemWithFolder(path("kept.json")).find("kept.json"), std::string::npos);
}
