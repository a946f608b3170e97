/*
 * Runs the UserDefault key-value store against real SQLite files and checks what a later run would
 * find in them. Most tests follow one path: put a file in some state, open the store with
 * getInstance, change values, close it with destroyInstance and read again through a new instance.
 * Faults come from damaged files, a second process holding a lock, a file-size limit or a failing
 * write or sync, and what the store logs is captured from stderr and counted by lines. Path, busy
 * time-out and written listener are static settings that outlive an instance, so a test that
 * changes them has to put them back.
 */
#include "engine/services/UserDefault.h"

#include "../support/FileSizeLimit.h"
#include "FaultInjectingVfs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

using engine::UserDefault;
namespace fs = std::filesystem;

namespace {

// Carries the store's path from the parent test to the helper process; when it is not set, the
// helper case skips itself.
constexpr const char* kChildEnv = "TAVREL_STORE_CHILD_PATH";

// SetUp only names the path and opens nothing, so a test can first place a file there. `store`
// points at the single instance and is stale after destroyInstance until it is fetched again.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder per process as well as per test: checkouts testing at once share TempDir.
        folder = testing::TempDir() + "userdefault_" + std::to_string(getpid()) + "_" +
                 testing::UnitTest::GetInstance()->current_test_info()->name();
        // A process id can come round again, so a folder left by an earlier run is cleared first.
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = folder + "/store.sqlite";
        UserDefault::setStoragePath(path);
    }
    // The instance goes first because closing it may still write waiting changes to the path; only
    // then are the path and the folder taken away.
    void TearDown() override {
        UserDefault::destroyInstance();
        UserDefault::setStoragePath("");
        fs::remove_all(folder);
    }
    // Reads after this come from what reached the file, not from anything the old instance held in
    // memory.
    void reopen() {
        UserDefault::destroyInstance();
        store = UserDefault::getInstance();
    }
    // Starts over on an empty folder, as a first launch does.
    void startFresh() {
        // Closed before its folder goes: an instance still open would notice the removal at exit
        // and write its values back.
        UserDefault::destroyInstance();
        fs::remove_all(folder);
        fs::create_directories(folder);
        store = UserDefault::getInstance();
    }

    std::string folder;
    std::string path;
    UserDefault* store = nullptr;
};

TEST_F(UserDefaultTest, TypesDefaultsAndOverwrites) {
    store = UserDefault::getInstance();
    EXPECT_EQ(store->getIntegerForKey("absent"), 0);
    EXPECT_EQ(store->getFloatForKey("absent"), 0.0f);
    EXPECT_EQ(store->getStringForKey("absent"), "");
    EXPECT_FALSE(store->getBoolForKey("absent"));
    EXPECT_EQ(store->getIntegerForKey("absent", 9), 9);
    EXPECT_FALSE(store->hasKey("absent"));

    store->setIntegerForKey("PLAYCOUNT", -3);
    store->setFloatForKey("VIEW_WIDTH", 1080.5f);
    store->setDoubleForKey("precise", 0.1);
    store->setBoolForKey("local_save", true);
    // Keys and values are data, whatever characters they hold.
    const std::string tricky = "it's \"quoted\"; DROP TABLE entries; --\n改行";
    // The same text is both key and value, so a statement pasted together from either would break
    // at its quotes.
    store->setStringForKey(tricky.c_str(), tricky);
    store->setStringForKey("empty", "");

    reopen();
    EXPECT_EQ(store->getIntegerForKey("PLAYCOUNT"), -3);
    EXPECT_EQ(store->getFloatForKey("VIEW_WIDTH"), 1080.5f);
    // Compared exactly: 0.1 squeezed through a float would come back as about 0.1000000015 and
    // fail.
    EXPECT_EQ(store->getDoubleForKey("precise"), 0.1);
    EXPECT_TRUE(store->getBoolForKey("local_save"));
    EXPECT_EQ(store->getStringForKey(tricky.c_str()), tricky);
    // The key was written, so it counts as present and the caller's default stays unused.
    EXPECT_TRUE(store->hasKey("empty"));
    EXPECT_EQ(store->getStringForKey("empty", "default"), "");

    // Booleans and integers share the stored integer: true is any value but 0.
    store->setIntegerForKey("flag", 2);
    EXPECT_TRUE(store->getBoolForKey("flag"));
    store->setBoolForKey("flag", false);
    // A stored false is an entry with the value 0, so the default 5 must not come back.
    EXPECT_EQ(store->getIntegerForKey("flag", 5), 0);

    // A key is not bound to its first type: the string replaces the integer, and after the
    // deletion only the default 4 is left.
    store->setStringForKey("PLAYCOUNT", "now a string");
    EXPECT_EQ(store->getStringForKey("PLAYCOUNT"), "now a string");
    store->deleteValueForKey("PLAYCOUNT");
    EXPECT_EQ(store->getIntegerForKey("PLAYCOUNT", 4), 4);
}

// The keys are written in the order b, a, c, d and must come back as a, b, c, d. The string of
// zeros shows that text stays text and is not shortened to the number 0.
TEST_F(UserDefaultTest, EnumeratesEntriesSortedWithTypeAndStoredText) {
    store = UserDefault::getInstance();
    store->setStringForKey("b_string", "000000000000");
    store->setIntegerForKey("a_int", 12);
    store->setBoolForKey("c_bool", true);
    store->setFloatForKey("d_float", 0.5f);

    const auto entries = store->getAllEntries();
    // Stops here on any other count, because the loop indexes `expected`, which has four elements.
    ASSERT_EQ(entries.size(), 4u);
    const std::pair<const char*, const char*> expected[] = {
        {"integer", "12"}, {"string", "000000000000"}, {"bool", "1"}, {"float", "0.5"}};
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].key);
        EXPECT_EQ(entries[i].type, expected[i].first);
        EXPECT_EQ(entries[i].value, expected[i].second);
    }
    EXPECT_EQ(entries[0].key, "a_int");
    EXPECT_EQ(entries[3].key, "d_float");
}

// Runs only as the second process of WritesAreVisibleToASecondProcessAtOnce; ctest does not
// list the ChildProcess cases (see tavrel_add_tests).
TEST(ChildProcess, ReadsAndWritesTheParentsStore) {
    // Inherited from the shell command that started this process. The path must be set before
    // getInstance, which opens the store.
    const char* storePath = std::getenv(kChildEnv);
    if (!storePath) GTEST_SKIP() << "helper process for the cross-process test";
    UserDefault::setStoragePath(storePath);
    UserDefault* store = UserDefault::getInstance();
    // Goes to stdout, which is the pipe the parent reads; it searches for this line among the test
    // framework's own output.
    std::printf("SEEN=%s\n", store->getStringForKey("from_parent").c_str());
    store->setIntegerForKey("from_child", 7);
    UserDefault::destroyInstance();
}

TEST_F(UserDefaultTest, WritesAreVisibleToASecondProcessAtOnce) {
    store = UserDefault::getInstance();
    store->setStringForKey("from_parent", "hello");

    // Starts this same test binary again with only the helper case selected. The process id is
    // spelled out because /proc/self would mean the process the shell starts, not this one. The
    // variable is set for that one command only.
    const std::string command = std::string(kChildEnv) + "='" + path + "' /proc/" + std::to_string(getpid()) +
                                "/exe --gtest_filter=ChildProcess.* 2>/dev/null";
    FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, child)) output += buffer;
    // The output has been read to its end by now, so the child is not stuck on a full pipe. A
    // status of 0 means its test run passed.
    ASSERT_EQ(pclose(child), 0) << output;

    EXPECT_NE(output.find("SEEN=hello\n"), std::string::npos) << output;
    // Still the same open store: the child's write is read from the file, not a cache.
    EXPECT_EQ(store->getIntegerForKey("from_child"), 7);
}

// The child writes without end and sends each number down a pipe once both of its writes have
// returned. A number that arrives is thus a promise that this key and all before it are stored,
// which is then checked after a kill that leaves the child no chance to tidy up.
TEST_F(UserDefaultTest, EveryCompletedWriteSurvivesKillNine) {
    // No SQLite connection may be carried across a fork, so the child opens its own.
    UserDefault::destroyInstance();
    int acknowledgements[2];
    ASSERT_EQ(pipe(acknowledgements), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    // The child stays in this loop until it is killed or cannot report; _exit then keeps it from
    // running the parent's exit handlers and tests.
    if (writer == 0) {
        close(acknowledgements[0]);
        UserDefault* own = UserDefault::getInstance();
        for (int i = 0;; ++i) {
            own->setIntegerForKey(("k" + std::to_string(i)).c_str(), i);
            own->setStringForKey("last", std::to_string(i));
            if (write(acknowledgements[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    }
    // As long as the parent held a write end itself, the draining loop below would never see the
    // end of the pipe.
    close(acknowledgements[1]);
    int lastAcknowledged = -1;
    int received = 0;
    while (received < 200 && read(acknowledgements[0], &lastAcknowledged, sizeof(int)) == sizeof(int)) ++received;
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    // Numbers sent before the kill are still in the pipe and count as promises too, so the pipe is
    // emptied.
    int more = 0;
    while (read(acknowledgements[0], &more, sizeof more) == sizeof more) lastAcknowledged = more;
    close(acknowledgements[0]);
    // 200 numbers were awaited, 0 to 199.
    ASSERT_GE(lastAcknowledged, 199);

    testing::internal::CaptureStderr();
    store = UserDefault::getInstance();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // opened as a sound store
    for (int i = 0; i <= lastAcknowledged; ++i)
        ASSERT_EQ(store->getIntegerForKey(("k" + std::to_string(i)).c_str(), -1), i);
    // May be ahead: the child can have stored the next number and been killed before reporting it.
    EXPECT_GE(std::stoi(store->getStringForKey("last")), lastAcknowledged);
}

void writeGarbage(const std::string& path) { std::ofstream(path, std::ios::binary) << std::string(4096, 'x'); }

// A working SQLite database that is not one of our stores: it opens without an error but holds a
// table of its own and no entries.
void writeForeignDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE photos(id INTEGER); INSERT INTO photos VALUES(1);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// One of our stores whose table pages were overwritten.
void writeDamagedStore(const std::string& path) {
    UserDefault::setStoragePath(path);
    // 120 values of 100 bytes come to 12,000 bytes, so the file grows well past the first 4096.
    for (int i = 0; i < 120; ++i)
        UserDefault::getInstance()->setStringForKey(std::to_string(i).c_str(), std::string(100, 'v'));
    // Closed before the bytes are changed, so the next getInstance has to take the damaged pages
    // from the file.
    UserDefault::destroyInstance();
    // Opening with both in and out keeps the existing content; out alone would cut the file to
    // nothing.
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    // Bytes 4096 to 12287 are overwritten. The start stays whole, so the file still looks like
    // SQLite and the damage shows only further in.
    file.seekp(4096);
    file << std::string(8192, 'x');
}

// Each maker leaves a file that cannot serve as a store. It must be moved to the .corrupt name at
// full length, with one line logged, and the new store must be empty and keep what is written to
// it.
TEST_F(UserDefaultTest, UnusableFileIsMovedAsideAndAFreshStoreMade) {
    using Maker = void (*)(const std::string&);
    for (Maker make : {Maker(writeGarbage), Maker(writeForeignDatabase), Maker(writeDamagedStore)}) {
        UserDefault::destroyInstance();
        fs::remove_all(folder);
        fs::create_directories(folder);
        make(path);
        // Taken before the store is opened, to show that the file was moved aside and not first
        // cut or rewritten.
        const auto originalSize = fs::file_size(path);

        testing::internal::CaptureStderr();
        store = UserDefault::getInstance();
        const std::string logged = testing::internal::GetCapturedStderr();

        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
        EXPECT_NE(logged.find("store.sqlite.corrupt"), std::string::npos) << logged;
        ASSERT_TRUE(fs::exists(path + ".corrupt"));
        EXPECT_EQ(fs::file_size(path + ".corrupt"), originalSize);
        EXPECT_TRUE(store->getAllEntries().empty());
        store->setIntegerForKey("after", 1);
        reopen();
        EXPECT_EQ(store->getIntegerForKey("after"), 1);
    }
}

// Writes rows the way another program might have left them.
void writeForeignRows(const std::string& path, const char* rows) {
    UserDefault::setStoragePath(path);
    // Lets the store make its own file and table, so the rows added below are the only foreign
    // thing in it.
    UserDefault::getInstance()->setIntegerForKey("seed", 1);
    UserDefault::destroyInstance();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, rows, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Each case reads one odd row twice. A value that cannot serve as the type asked for gives the
// caller's default and one line naming the key; one that can is converted silently.
TEST_F(UserDefaultTest, ValuesOfAnotherTypeReadByOneRuleWithOneLinePerKey) {
    writeForeignRows(path,
                     "INSERT INTO entries VALUES"
                     "('yes', 'bool', 'yes'), ('null', 'bool', NULL), ('blob', 'bool', x'01'),"
                     "('wide', 'integer', 4294967296), ('low', 'integer', -4294967296),"
                     "('real', 'float', 2.5), ('count', 'integer', 7), ('seven', 'string', '7');");
    store = UserDefault::getInstance();
    struct Case {
        const char* key;
        std::function<std::string()> read;
        std::string expected;
        bool logs;
    };
    // The defaults are chosen to tell the outcomes apart: 2.5 read as an integer gives -1 and not
    // 2, and the text '7' gives 3, since text is not parsed as a number. An integer outside 32
    // bits stops at the nearest limit, so 2^32 reads as 2147483647, where cutting off the high
    // bits would give 0.
    const Case cases[] = {
        {"yes", [&] { return std::to_string(store->getBoolForKey("yes", true)); }, "1", true},
        {"null", [&] { return std::to_string(store->getIntegerForKey("null", 5)); }, "5", true},
        {"blob", [&] { return std::to_string(store->getBoolForKey("blob")); }, "0", true},
        // Integers keep their value whatever their width: a flag of 2^32 is set.
        {"wide", [&] { return std::to_string(store->getBoolForKey("wide")); }, "1", false},
        {"wide", [&] { return std::to_string(store->getIntegerForKey("wide")); }, "2147483647", false},
        {"low", [&] { return std::to_string(store->getIntegerForKey("low")); }, "-2147483648", false},
        {"real", [&] { return std::to_string(store->getIntegerForKey("real", -1)); }, "-1", true},
        {"real", [&] { return std::to_string(store->getFloatForKey("real")); }, std::to_string(2.5f), false},
        {"count", [&] { return std::to_string(store->getDoubleForKey("count")); }, std::to_string(7.0), false},
        {"count", [&] { return store->getStringForKey("count"); }, "7", false},
        {"seven", [&] { return std::to_string(store->getIntegerForKey("seven", 3)); }, "3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.read(), c.expected);
        c.read();  // a second read of the same key stays quiet
        const std::string logged = testing::internal::GetCapturedStderr();
        // Covers both reads, so a line repeated by the second one would make the count 2.
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), c.logs ? 1 : 0) << logged;
        if (c.logs) {
            EXPECT_NE(logged.find(std::string("\"") + c.key + "\""), std::string::npos) << logged;
        }
    }
}

TEST_F(UserDefaultTest, AnEmptyFileIsAFreshStoreWithALine) {
    // Creates a file of no bytes; the temporary stream closes it at the end of the statement.
    std::ofstream(path, std::ios::binary).flush();
    testing::internal::CaptureStderr();
    store = UserDefault::getInstance();
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("empty"), std::string::npos) << logged;
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
    // Unlike a damaged file it holds nothing worth keeping, so it is used in place.
    EXPECT_FALSE(fs::exists(path + ".corrupt"));
    store->setIntegerForKey("k", 2);
    reopen();
    EXPECT_EQ(store->getIntegerForKey("k"), 2);
}

// Another process holding the store with `sql` until release().
class LockHolder {
public:
    // Forks a child that runs `sql` on its own connection and leaves the transaction open. One
    // pipe brings back a byte saying whether that worked, the other tells the child to end. The
    // constructor returns only after the report, so the lock is in force as soon as holding() is
    // true. If a pipe cannot be made, no child is started and holding() stays false.
    LockHolder(const std::string& path, const char* sql) {
        int ready[2];
        int release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) return;
        _child = fork();
        if (_child == 0) {
            close(ready[0]);
            // The child's own copy of the write end would keep its read below from ever ending.
            close(release[1]);
            sqlite3* db = nullptr;
            sqlite3_open(path.c_str(), &db);
            sqlite3_busy_timeout(db, 2000);
            const char ok = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK ? 1 : 0;
            if (write(ready[1], &ok, 1) != 1) _exit(1);
            char ignored;
            // The parent never sends anything: closing its end makes read return 0, and that is
            // the signal.
            while (read(release[0], &ignored, 1) > 0) {
            }
            // Ends without a commit, so the process's locks go and the row inserted by `sql` never
            // becomes part of the store.
            _exit(0);
        }
        // With the parent's copy closed, a child that dies before reporting ends the read below
        // instead of leaving it waiting.
        close(ready[1]);
        close(release[0]);
        _release = release[1];
        char ok = 0;
        _holding = read(ready[0], &ok, 1) == 1 && ok == 1;
        close(ready[0]);
    }
    ~LockHolder() { release(); }
    bool holding() const { return _holding; }
    // Returns only when the child is gone, and the lock with it. Both fields go back to -1, so the
    // destructor may call it again without effect.
    void release() {
        if (_release >= 0) close(_release);
        _release = -1;
        if (_child > 0) waitpid(_child, nullptr, 0);
        _child = -1;
    }

private:
    pid_t _child = -1;
    int _release = -1;
    // Says whether the lock was obtained; it stays true after release().
    bool _holding = false;
};

// Each fault is in force while the store is opened, changed and read, then ends while that same
// instance goes on. The store must not take the fault for damage: nothing is moved aside and a
// single line is logged.
TEST_F(UserDefaultTest, PassingFaultsKeepTheFileAndNothingIsLostOnceTheyPass) {
    struct Case {
        const char* name;
        // Starts the fault; the returned function ends it.
        std::function<std::function<void()>(const std::string&)> start;
        const char* sqliteSays;  // part of SQLite's own message in the one line logged
        bool readable;           // whether the values on file can be read meanwhile
    };
    const Case cases[] = {
        {"another writer holds the file",
         [](const std::string& file) {
             // Shared because a std::function must be copyable, and every copy has to end the same
             // holder. An immediate transaction shuts out other writers but not readers, so the
             // values on file can still be read.
             auto holder = std::make_shared<LockHolder>(file,
                                                        "BEGIN IMMEDIATE; "
                                                        "INSERT INTO entries VALUES('x', 'bool', 1);");
             EXPECT_TRUE(holder->holding());
             return [holder] { holder->release(); };
         },
         "locked", true},
        {"an exclusive lock",
         [](const std::string& file) {
             // Exclusive locking shuts out readers as well, so the store cannot learn what the
             // file holds.
             auto holder = std::make_shared<LockHolder>(file,
                                                        "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; "
                                                        "INSERT INTO entries VALUES('x', 'bool', 1);");
             EXPECT_TRUE(holder->holding());
             return [holder] { holder->release(); };
         },
         "locked", false},
        {"the file-size limit (a full disk)",
         [](const std::string&) {
             // Reading does not make a file grow, so the earlier values stay within reach under
             // the limit.
             auto limit = std::make_shared<FileSizeLimit>(16 * 1024);
             return [limit] { limit->release(); };
         },
         "I/O error", true},
    };
    // Keeps each locked case to a short wait. It has to be set before the store is opened.
    UserDefault::setBusyTimeout(200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startFresh();
        store->setIntegerForKey("PLAYCOUNT", 3);
        store->setBoolForKey("failed", true);
        // Puts 3 and true on file and closes, so the next getInstance opens the store with the
        // fault already there.
        UserDefault::destroyInstance();

        std::function<void()> stop = c.start(path);
        testing::internal::CaptureStderr();
        store = UserDefault::getInstance();
        store->setIntegerForKey("PLAYCOUNT", 4);
        const int seenPlayCount = store->getIntegerForKey("PLAYCOUNT");
        const bool seenFailed = store->getBoolForKey("failed");
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
        EXPECT_NE(logged.find(c.sqliteSays), std::string::npos) << logged;
        EXPECT_EQ(logged.find("corrupt"), std::string::npos) << logged;
        EXPECT_FALSE(fs::exists(path + ".corrupt"));
        EXPECT_EQ(seenPlayCount, 4);
        // The new play count is seen in every case because it waits in memory; `failed` is only on
        // file, so under the exclusive lock it reads as false.
        EXPECT_EQ(seenFailed, c.readable);

        stop();
        // The first change after the fault. Where the file had been readable, it takes the waiting
        // 4 along. Where it had not, the run never knew the earlier values, so neither the 4 nor
        // this change is written, though the lock is gone.
        store->setIntegerForKey("after", 1);
        UserDefault::destroyInstance();
        store = UserDefault::getInstance();
        EXPECT_TRUE(store->getBoolForKey("failed"));
        // A file that could be read gets every change; one that could not is left as it was.
        EXPECT_EQ(store->getIntegerForKey("PLAYCOUNT"), c.readable ? 4 : 3);
        EXPECT_EQ(store->getIntegerForKey("after"), c.readable ? 1 : 0);
    }
    UserDefault::setBusyTimeout(5000);
}

// A first launch on a disk that is full for a moment (here a file-size limit that cuts the
// first file short at various points of its making) must not leave the player a first-time
// player again: the record is retried on the next change, and at exit, as a returning
// player's is.
TEST_F(UserDefaultTest, AFirstRecordThatCouldNotBeMadeIsRetriedOnTheNextChangeAndAtExit) {
    // 0 lets not a single byte through, and larger limits let the making of the file get further.
    // 4200 lies 104 bytes past 4096, so it also cuts a write at an uneven place.
    const rlim_t limits[] = {0, 512, 4096, 4200, 8192, 12288, 16384};
    for (const rlim_t limit : limits) {
        for (const bool changeAfterwards : {true, false}) {
            SCOPED_TRACE(std::to_string(limit) + (changeAfterwards ? " bytes, a change after" : " bytes, exit after"));
            UserDefault::destroyInstance();
            fs::remove_all(folder);
            fs::create_directories(folder);
            {
                // Lasts for this block only, while the instance lives on past it with its changes
                // still unsaved.
                FileSizeLimit full(limit);
                store = UserDefault::getInstance();
                store->setIntegerForKey("PLAYCOUNT", 1);
                store->setBoolForKey("tutorial", true);
            }
            if (changeAfterwards) store->setIntegerForKey("after", 1);
            // Without a change afterwards, the closing done in here is the only chance to write
            // the record.
            reopen();
            EXPECT_EQ(store->getIntegerForKey("PLAYCOUNT"), 1);
            EXPECT_TRUE(store->getBoolForKey("tutorial"));
            EXPECT_EQ(store->getIntegerForKey("after"), changeAfterwards ? 1 : 0);
            EXPECT_FALSE(fs::exists(path + ".corrupt"));
        }
    }
}

// One write or one sync failing once, at any point of the first launch or of a returning
// player's run, loses nothing: the change it hit is written with a later one or at exit.
TEST_F(UserDefaultTest, OneFailedWriteOrSyncLosesNothingForAFirstOrAReturningPlayer) {
    struct Case {
        FaultInjectingVfs::Operation operation;
        // The fault is tried on the 1st, 2nd and so on up to this operation, each time on a new
        // folder.
        int upTo;
        const char* name;
    };
    const Case cases[] = {{FaultInjectingVfs::Operation::Write, 24, "write"},
                          {FaultInjectingVfs::Operation::Sync, 10, "sync"}};
    for (const Case& c : cases) {
        for (int which = 1; which <= c.upTo; ++which) {
            for (const bool returning : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + " " + std::to_string(which) +
                             (returning ? " fails, returning player" : " fails, first launch"));
                UserDefault::destroyInstance();
                fs::remove_all(folder);
                fs::create_directories(folder);
                if (returning) {
                    // Stored and closed before the fault is set up, so a returning player's
                    // earlier record is not what it hits.
                    UserDefault::getInstance()->setIntegerForKey("earlier", 7);
                    UserDefault::destroyInstance();
                }
                bool fired = false;
                {
                    FaultInjectingVfs fault(c.operation, which);
                    store = UserDefault::getInstance();
                    store->setIntegerForKey("PLAYCOUNT", 1);
                    store->setBoolForKey("tutorial", true);
                    store->setStringForKey("name", "after the fault");
                    // Closed while the fault still stands, so that the writes made at exit can be
                    // hit too.
                    UserDefault::destroyInstance();
                    fired = fault.fired();
                }
                store = UserDefault::getInstance();
                EXPECT_EQ(store->getIntegerForKey("earlier"), returning ? 7 : 0);
                // `fired` only explains a failure: the values must be there whether or not the run
                // got as far as the chosen operation.
                EXPECT_EQ(store->getIntegerForKey("PLAYCOUNT"), 1) << (fired ? "fired" : "not fired");
                EXPECT_TRUE(store->getBoolForKey("tutorial"));
                EXPECT_EQ(store->getStringForKey("name"), "after the fault");
                EXPECT_FALSE(fs::exists(path + ".corrupt"));
            }
        }
    }
}

// A first record that never could be made is named at exit, key by key.
TEST_F(UserDefaultTest, ChangesThatCouldNotBeSavedAreNamedAtExit) {
    UserDefault::destroyInstance();
    // An ordinary file where the path needs a folder: no store can ever be made below it, so the
    // changes stay unsaved up to the exit.
    std::ofstream(folder + "/plain-file") << "not a folder";
    UserDefault::setStoragePath(folder + "/plain-file/store.sqlite");
    store = UserDefault::getInstance();
    store->setIntegerForKey("PLAYCOUNT", 1);
    store->setBoolForKey("tutorial", true);
    // The second change to one key replaces the first, so the line at exit counts 2 changes and
    // names PLAYCOUNT once.
    store->setIntegerForKey("PLAYCOUNT", 2);
    EXPECT_EQ(store->getIntegerForKey("PLAYCOUNT"), 2);
    // Begins after the opening and the changes, so only what the exit itself logs is counted.
    testing::internal::CaptureStderr();
    UserDefault::destroyInstance();
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
    EXPECT_NE(logged.find("2 changes could not be written to " + folder +
                          "/plain-file/store.sqlite and are lost with this run: PLAYCOUNT, tutorial"),
              std::string::npos)
        << logged;
}

// The store removed, its folder removed or another store put in its place while the game
// runs: the next change, or the exit, notices, says so once and takes every value to the
// file now at the path; the old write-ahead log is not left to be applied to a file it does
// not belong to.
TEST_F(UserDefaultTest, AStoreRemovedOrReplacedWhileRunningGetsTheValuesAtTheNextChangeOrExit) {
    // Lies beside the folder and not in it, so removing the folder leaves it alone; it is deleted
    // at the end for the same reason.
    const std::string other = folder + "-other.sqlite";
    struct Case {
        const char* name;
        std::function<void()> swap;
        const char* logged;
        bool keepsTheReplacement;
    };
    const Case cases[] = {
        {"the file removed", [&] { fs::remove(path); }, "was removed while the game ran; wrote its", false},
        {"the folder removed", [&] { fs::remove_all(folder); }, "was removed while the game ran; wrote its", false},
        {"another store put in its place", [&] { fs::rename(other, path); },
         "was replaced while the game ran; wrote its", true},
    };
    for (const Case& c : cases) {
        for (const bool changesAfter : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (changesAfter ? ", then changes" : ", then the exit"));
            startFresh();
            store->setIntegerForKey("PLAYCOUNT", 1);
            // Brings the value into the main file, since the copy below takes that file alone and
            // not the log beside it.
            store->flush();
            // A store of the same kind with a value of its own, to take the place of this one.
            fs::remove(other);
            // copy_file fails on a target that exists, hence the removal just before.
            fs::copy_file(path, other);
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
            ASSERT_EQ(
                sqlite3_exec(db, "INSERT INTO entries VALUES('elsewhere', 'integer', 3)", nullptr, nullptr, nullptr),
                SQLITE_OK);
            sqlite3_close(db);
            // Left in the write-ahead log, which stays at the path.
            store->setBoolForKey("tutorial", true);

            // The replacement has PLAYCOUNT 1 and `elsewhere` 3 but no `tutorial`, which was set
            // after the copy. Finding `tutorial` later therefore proves that the running store
            // wrote its values to the file now at the path.
            c.swap();
            testing::internal::CaptureStderr();
            if (changesAfter) {
                store->setIntegerForKey("PLAYCOUNT", 2);
                store->setIntegerForKey("after", 1);
            }
            UserDefault::destroyInstance();
            const std::string logged = testing::internal::GetCapturedStderr();
            // One line in all, even when two changes and the exit follow the swap.
            EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
            EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;

            testing::internal::CaptureStderr();
            store = UserDefault::getInstance();
            const std::string reopened = testing::internal::GetCapturedStderr();
            // The file must open quietly, which it would not if it had been left damaged or empty.
            EXPECT_EQ(reopened, "");
            EXPECT_EQ(store->getIntegerForKey("PLAYCOUNT"), changesAfter ? 2 : 1);
            EXPECT_TRUE(store->getBoolForKey("tutorial"));
            EXPECT_EQ(store->getIntegerForKey("after"), changesAfter ? 1 : 0);
            // The values are added to the replacement and do not wipe it, so its own 3 survives.
            EXPECT_EQ(store->getIntegerForKey("elsewhere"), c.keepsTheReplacement ? 3 : 0);
        }
    }
    fs::remove(other);
}

TEST_F(UserDefaultTest, TheWrittenListenerHearsEveryChangeThatReachedTheFileAndNoOther) {
    int heard = 0;
    // Holds a reference to a local of this test, and the setting outlives the instance, so it must
    // be cleared before the test returns.
    UserDefault::setFileWrittenListener([&heard] { ++heard; });
    // Opened with a short busy time-out: the lock held below is waited for only that long.
    UserDefault::setBusyTimeout(200);
    store = UserDefault::getInstance();
    EXPECT_EQ(store->getIntegerForKey("PLAYCOUNT"), 0);  // reads are no writes
    store->setIntegerForKey("PLAYCOUNT", 1);
    store->setStringForKey("name", "x");
    store->deleteValueForKey("name");
    EXPECT_EQ(heard, 3);

    // While another writer holds the file the change waits in memory: not written yet.
    testing::internal::CaptureStderr();
    {
        LockHolder holder(path, "BEGIN IMMEDIATE; INSERT INTO entries VALUES('x', 'bool', 1);");
        ASSERT_TRUE(holder.holding());
        store->setIntegerForKey("PLAYCOUNT", 2);
        // The change was accepted but has not reached the file, so the listener stays silent.
        EXPECT_EQ(heard, 3);
        holder.release();
    }
    // Ends the capture and drops the text: the locked file is expected to be reported here and is
    // checked elsewhere.
    testing::internal::GetCapturedStderr();
    store->setIntegerForKey("after", 1);  // takes the waiting change along to the file
    // One call for the write that carried both changes, so the count goes from 3 to 4 and not to
    // 5.
    EXPECT_EQ(heard, 4);
    UserDefault::setBusyTimeout(5000);

    UserDefault::destroyInstance();
    UserDefault::setStoragePath("");
    UserDefault::getInstance()->setIntegerForKey("memory", 1);  // no file at all
    EXPECT_EQ(heard, 4);
    UserDefault::setFileWrittenListener(nullptr);
}

TEST(UserDefaultMemoryTest, WithoutAPathTheStoreStillWorksInMemory) {
    UserDefault::setStoragePath("");
    UserDefault::destroyInstance();
    UserDefault* store = UserDefault::getInstance();
    store->setStringForKey("k", "v");
    EXPECT_EQ(store->getStringForKey("k"), "v");
    UserDefault::destroyInstance();
    // A new instance: the value lived in the old one only, so the key reads as absent.
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("k"), "");
    UserDefault::destroyInstance();
}

}  // namespace
