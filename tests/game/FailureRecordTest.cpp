/*
 * Checks how the failure record, a string with one digit per pattern, is read and changed. Tests
 * store a record through AppCommon, call failureRecord, and compare its answer or the string read
 * back. In the cases a 0 is a pattern not reached, a 2 one reached but unopened, and a 1 one
 * opened. The fixture points the engine::UserDefault singleton at a file named after the running
 * test, so records do not mix.
 */
#include "app/AppCommon.h"
#include "app/failureRecord.h"

#include "engine/services/UserDefault.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class FailureRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = std::filesystem::temp_directory_path() /
                ("tavrel_failurerecord_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".sqlite");
        std::filesystem::remove(path_);
        // The old instance goes before the new path is set, so that the next use opens this test's
        // file.
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setStoragePath(path_.string());
    }
    void TearDown() override {
        engine::UserDefault::destroyInstance();
        std::filesystem::remove(path_);
    }
    static AppCommon* app() { return AppCommon::shareAppCommon(); }

    std::filesystem::path path_;
};

TEST_F(FailureRecordTest, OpeningMarksOnlyAPatternTheRecordHolds) {
    struct Case {
        const char* record;
        int pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"020000000002", 2, "010000000002"},
        {"020000000002", 12, "020000000001"},
        {"000000000000", 5, "000010000000"},  // the log opens only reached ones; the record does not judge
        {"0200", 7, ""},                      // beyond a short record's end: left alone
        {"020000000002", 0, ""},
        {"020000000002", 13, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.record) + " " + std::to_string(c.pattern));
        app()->setFailurePattern(c.record);
        failureRecord::markOpened(c.pattern);
        // An empty expected string means the record must come back unchanged, so pattern 7 leaves
        // "0200" at four digits, without padding.
        EXPECT_EQ(app()->failurePattern(), *c.expected ? c.expected : c.record);
    }
}

TEST_F(FailureRecordTest, CountsReachedPatternsAndSeesUnopenedOnes) {
    struct Case {
        const char* record;
        int reached;
        bool unopened;
    };
    const Case cases[] = {
        {"", 0, false},
        {"000000000000", 0, false},
        {"100000000001", 2, false},
        {"120000000000", 2, true},
        {"222222222222", 12, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        app()->setFailurePattern(c.record);
        EXPECT_EQ(failureRecord::reachedCount(), c.reached);
        EXPECT_EQ(failureRecord::hasUnopened(), c.unopened);
    }
}

TEST_F(FailureRecordTest, ReachingAPatternPadsTheRecordAndLeavesOpenedOnesAlone) {
    // Two digits grow to twelve and the third becomes 2, so "01" ends as "012000000000".
    app()->setFailurePattern("01");
    failureRecord::markReached(3);
    EXPECT_EQ(app()->failurePattern(), "012000000000");
    failureRecord::markReached(2);
    EXPECT_EQ(app()->failurePattern(), "012000000000") << "an opened pattern stays opened";
    failureRecord::markReached(13);
    EXPECT_EQ(app()->failurePattern(), "012000000000") << "a clear is no pattern";
}

}  // namespace
