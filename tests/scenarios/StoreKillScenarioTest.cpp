// The record survives the game being killed at any moment of its writes: the file stays a
// sound database, every value is the one before the write or the one after it, and the game
// starts on the file as on any other.
#include "ScenarioRun.h"

#include "app/AppCommon.h"
#include "engine/services/UserDefault.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <map>
#include <random>
#include <string>

using namespace scenario;

namespace {

constexpr int kKills = 60;
// Far more than the kills take; only a machine in trouble reaches it.
constexpr auto kTimeBudget = std::chrono::seconds(30);

// The record's counters, as the game writes them.
const char* const kKeys[] = {AppCommon::kRescueCountKey, AppCommon::kPlayCountNormalKey, AppCommon::kPlayCountHardKey};

void writeRound(int value) {
    AppCommon* app = AppCommon::shareAppCommon();
    app->setRescueCount(value);
    app->setRePlayCountNormalMode(value);
    app->setRePlayCountHardMode(value);
}

// Runs the game's writes in a child from `first` on, acknowledging each finished round on
// `ack`; never returns.
[[noreturn]] void writeUntilKilled(const std::string& store, int first, int ack) {
    engine::UserDefault::setStoragePath(store);
    for (int value = first;; ++value) {
        writeRound(value);
        if (write(ack, &value, sizeof value) != sizeof value) _exit(1);
    }
}

struct FileState {
    std::string integrity;
    std::map<std::string, long long> values;
};

FileState readFile(const std::string& store) {
    FileState state;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.integrity = sqlite3_errmsg(db);
        sqlite3_close(db);
        return state;
    }
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    while (sqlite3_step(check) == SQLITE_ROW)
        state.integrity += reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    sqlite3_finalize(check);
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, value FROM entries", -1, &row, nullptr);
    while (sqlite3_step(row) == SQLITE_ROW)
        state.values[reinterpret_cast<const char*>(sqlite3_column_text(row, 0))] = sqlite3_column_int64(row, 1);
    sqlite3_finalize(row);
    sqlite3_close(db);
    return state;
}

}  // namespace

TEST(StoreKillScenario, KillsDuringWritesLeaveASoundRecordOfOldOrNewValues) {
    ScenarioRun run;
    const std::string store = (run.dataDir() / "tavrel.sqlite").string();
    run.seedStore([] { writeRound(0); });
    std::mt19937 random(17);  // fixed: the same moments on every run
    std::uniform_int_distribution<int> delayMicroseconds(0, 8000);

    int kills = 0;
    int lastKnown = 0;  // every key holds this before the next child starts
    const auto deadline = std::chrono::steady_clock::now() + kTimeBudget;
    while (kills < kKills && std::chrono::steady_clock::now() < deadline) {
        int acks[2];
        ASSERT_EQ(pipe(acks), 0);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            close(acks[0]);
            writeUntilKilled(store, lastKnown + 1, acks[1]);
        }
        close(acks[1]);
        int acknowledged = lastKnown;
        // Waits for the first round, so the kill falls among writes and not before them.
        ASSERT_EQ(read(acks[0], &acknowledged, sizeof acknowledged), static_cast<ssize_t>(sizeof acknowledged));
        usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
        for (int more = 0; read(acks[0], &more, sizeof more) == sizeof more;) acknowledged = more;
        close(acks[0]);
        ++kills;

        const FileState state = readFile(store);
        ASSERT_EQ(state.integrity, "ok") << "after kill " << kills;
        for (const char* key : kKeys) {
            SCOPED_TRACE(std::string(key) + " after kill " + std::to_string(kills));
            ASSERT_EQ(state.values.count(key), 1u);
            // The round in flight may have reached this key or not.
            const long long value = state.values.at(key);
            ASSERT_TRUE(value == acknowledged || value == acknowledged + 1)
                << value << " is neither " << acknowledged << " nor " << acknowledged + 1;
        }
        // Bring every key level again before the next kill, so old-or-new stays exact.
        const int reached = static_cast<int>(state.values.at(kKeys[0]));
        run.seedStore([reached] { writeRound(reached); });
        lastKnown = reached;
    }
    EXPECT_GE(kills, 50);

    // The game opens the file as a sound store of its own: no line about it, the values kept.
    ASSERT_EQ(run.play("0.5 quit\n", {"--dump", run.path("end.json")}), 0) << run.errors();
    EXPECT_EQ(run.errors().find("UserDefault"), std::string::npos) << run.errors();
    const picojson::value dump = run.json("end.json");
    EXPECT_EQ(number(member(dump, "store"), AppCommon::kRescueCountKey), lastKnown);
}
