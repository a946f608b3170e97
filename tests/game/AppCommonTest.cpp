/*
 * Checks the game's common state: the progress kept in the user store, the fields that last for
 * one run, and the swipe tests. The fixture points UserDefault at a database file of its own, and
 * the tests go through the AppCommon singleton, looking at the store directly where the exact keys
 * matter. The swipe checks are static and need neither.
 */
#include "app/AppCommon.h"

#include "engine/services/UserDefault.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Gives each test an empty store and a reset run state, since both singletons outlive a single
// test.
class AppCommonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the file name, so tests running side by side in separate
        // processes don't share a store.
        path_ = std::filesystem::temp_directory_path() /
                ("tavrel_appcommon_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 ".sqlite");
        // A run that was broken off may have left its file behind, and its values would pass for
        // defaults.
        std::filesystem::remove(path_);
        // The old instance goes first, so that the next getInstance() opens the new path.
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setStoragePath(path_.string());
        app()->resetRunState();
    }
    void TearDown() override {
        // The store is let go before its file is deleted; an open database file can't be removed
        // on some platforms.
        engine::UserDefault::destroyInstance();
        std::filesystem::remove(path_);
    }
    static AppCommon* app() { return AppCommon::shareAppCommon(); }
    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

    std::filesystem::path path_;
};

// Getters must cope with keys that were never written: flags read false, counts 0 and the failure
// record as an empty string.
TEST_F(AppCommonTest, FreshStoreReadsDefaults) {
    EXPECT_EQ(app()->failurePattern(), "");
    EXPECT_FALSE(app()->isFirstfailure());
    EXPECT_FALSE(app()->checkedTutorial());
    EXPECT_FALSE(app()->isClearedNormalMode());
    EXPECT_FALSE(app()->isClearedHardMode());
    EXPECT_EQ(app()->replayCountNormalMode(), 0);
    EXPECT_EQ(app()->countRescue(), 0);
    EXPECT_EQ(app()->getResolutionWidth(), 0.0f);
}

// Saved games depend on these keys letter for letter. A changed spelling would make progress that
// is already stored read as never written.
TEST_F(AppCommonTest, SettersWriteTheirExactKeys) {
    app()->setFirstfailure(true);
    app()->setCheckedTutorial(true);
    app()->setNormalModeClear();
    app()->setHardModeClear();
    app()->setOnethPlayed();
    app()->setRePlayCountNormalMode(3);
    app()->setRePlayCountHardMode(4);
    app()->setRescueCount(7);
    app()->setResolutionWidth(720.0f);
    app()->setResolutionHEWidth(1080.0f);
    app()->setFailurePattern("012000000000");

    struct IntKey {
        const char* key;
        int value;
    };
    for (const IntKey& expected : std::vector<IntKey>{{"IS_FIRST_FAILURE", 1},
                                                      {"IS_CHECKED_TUTORIAL", 1},
                                                      {"CLEARED_NORMAL_MODE", 1},
                                                      {"CLEARED_HARD_MODE", 1},
                                                      {"IS_PLAYED_ONTH", 1},
                                                      {"PLAYCOUNT_NORMAL_MODE", 3},
                                                      {"PLAYCOUNT_HARD_MODE", 4},
                                                      {"RECUE_COUNT", 7}}) {
        // Flags are stored as the integers 1 and 0. The fallback of -1 is no expected value, so a
        // key that was not written shows up as a failure.
        EXPECT_EQ(store()->getIntegerForKey(expected.key, -1), expected.value) << expected.key;
    }
    EXPECT_EQ(store()->getFloatForKey("VIEW_WIDTH"), 720.0f);
    EXPECT_EQ(store()->getFloatForKey("GLVIEW_WIDTH"), 1080.0f);
    EXPECT_EQ(store()->getStringForKey("IS_FAILURE_PATTERN"), "012000000000");

    app()->setCheckedTutorial(false);
    // Clearing a flag writes 0 and does not remove the key, which would read as -1 here.
    EXPECT_EQ(store()->getIntegerForKey("IS_CHECKED_TUTORIAL", -1), 0);
    EXPECT_FALSE(app()->checkedTutorial());
}

TEST_F(AppCommonTest, WritesSurviveReopeningTheStore) {
    app()->setFailurePattern("000000200000");
    app()->setFirstfailure(true);
    // Dropping the instance forces the reads below to come from the file and not from values held
    // in memory.
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setStoragePath(path_.string());
    EXPECT_EQ(app()->failurePattern(), "000000200000");
    EXPECT_TRUE(app()->isFirstfailure());
}

// The argument does not matter: 5 is kept as 1, and a later 0 does not take the mark away.
TEST_F(AppCommonTest, NormalPlayCountIsAOnceOnlyMarker) {
    app()->setNormalPlayCount(5);
    EXPECT_EQ(app()->normalPlayCount(), 1);
    app()->setNormalPlayCount(0);
    EXPECT_EQ(app()->normalPlayCount(), 1);
}

// Outcome n is looked up at character n - 1 of the record: outcome 7 reads index 6, which is '2'
// in "000000200000". Both '1' and '2' count as reached. Outcomes 1 to 12 have a character; 13 is
// the clear and lies past the end.
TEST_F(AppCommonTest, SkipButtonIsOfferedForPatternsReachedBefore) {
    struct Case {
        const char* record;
        int outcome;
        bool skip;
    };
    const std::vector<Case> cases = {
        {"000000000000", 7, false},   // pattern 7 reached for the first time
        {"000000200000", 7, true},    // marked by the game-over screen of an earlier run
        {"000000100000", 7, true},    // opened in the log since
        {"222222222222", 13, false},  // a clear never offers the skip
        {"0000", 7, false},           // a short record reads as "0" beyond its end
        {"", 1, false},
        {"200000000000", 1, true},
        {"000000000002", 12, true},
    };
    for (const Case& c : cases) {
        app()->setFailurePattern(c.record);
        // Starts from the opposite of the expected value, so offerSkipFor() must write the flag
        // both ways and can't pass by leaving it alone.
        app()->skipAvailable = !c.skip;
        app()->offerSkipFor(c.outcome);
        EXPECT_EQ(app()->skipAvailable, c.skip) << c.record << " outcome " << c.outcome;
    }
}

TEST_F(AppCommonTest, ResetRunStateKeepsLanguageAndHint) {
    auto* a = app();
    // Every field gets a value other than its starting one, so a field the reset leaves out is
    // noticed.
    a->remainingTime = 3.5f;
    a->skipAvailable = a->skipUsed = a->hintUnlocked = a->closeUpLock = true;
    a->hardMode = 1;
    a->failurePatternNo = 9;
    a->japaneseMode = true;
    a->hintText = "鍵は棚の上";
    a->resetRunState();
    EXPECT_EQ(a->remainingTime, 40.0f);
    EXPECT_FALSE(a->skipAvailable || a->skipUsed || a->hintUnlocked || a->closeUpLock);
    EXPECT_EQ(a->hardMode, 0);
    EXPECT_EQ(a->failurePatternNo, 1);
    EXPECT_TRUE(a->japaneseMode);
    EXPECT_EQ(a->hintText, "鍵は棚の上");
}

TEST_F(AppCommonTest, FieldsAreVisitedByNameInDeclarationOrder) {
    std::vector<std::string> names;
    // The fields have different types, hence the generic parameter; only the names are collected.
    // A field that is added, renamed or moved has to be changed in the list below too.
    app()->forEachField([&](const char* name, const auto&) { names.emplace_back(name); });
    EXPECT_EQ(names,
              (std::vector<std::string>{"remainingTime", "skipAvailable", "skipUsed", "hintUnlocked", "closeUpLock",
                                        "japaneseMode", "hardMode", "failurePatternNo", "hintText"}));
}

TEST(AppCommonSwipe, DownwardSwipeNeedsMoreThan130DownAndLessThan50Across) {
    struct Case {
        engine::Vec2 end;
        bool swipe;
    };
    const engine::Vec2 start(100.0f, 500.0f);
    // Y grows upwards, so 500 to 369 is 131 down and counts, while 370 is exactly 130 and does
    // not. Sideways, 40 passes in either direction and 50 is already too much. The last row moves
    // 131 up.
    for (const Case& c : std::vector<Case>{{{140.0f, 369.0f}, true},
                                           {{60.0f, 369.0f}, true},
                                           {{150.0f, 369.0f}, false},
                                           {{140.0f, 370.0f}, false},
                                           {{100.0f, 631.0f}, false}}) {
        EXPECT_EQ(AppCommon::checkUnderSwipe(start, c.end), c.swipe) << c.end.x << "," << c.end.y;
    }
}

// Only x matters: 201 is 101 to the right and passes despite a rise of 400, 200 is exactly 100 and
// fails, and -1 is 101 to the left.
TEST(AppCommonSwipe, WidthSwipeNeedsMoreThan100Rightwards) {
    const engine::Vec2 start(100.0f, 500.0f);
    EXPECT_TRUE(AppCommon::checkWidthSwipe(start, {201.0f, 900.0f}));
    EXPECT_FALSE(AppCommon::checkWidthSwipe(start, {200.0f, 500.0f}));
    EXPECT_FALSE(AppCommon::checkWidthSwipe(start, {-1.0f, 500.0f}));
}

}  // namespace
