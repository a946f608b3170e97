/*
 * Keeps typed key-value pairs in a SQLite table and serves them through one shared instance,
 * created on first use from the storage path. The constructor tries the given file, then a fresh
 * file after moving an unusable one aside, and at last a database in memory. Four statements are
 * prepared once and reused, so each method must reset its statement before the next call. Reads go
 * through findValue and readFound, writes through beginWrite and finishWrite.
 */
#include "engine/UserDefault.h"

#include "engine/Log.h"

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Marks files made by this store, so a foreign database is never taken over.
constexpr int kApplicationId = 0x4B565354; // "KVST"
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 5000;

// A function-local static is built at its first use, so the path can be set even while other
// globals are still being constructed.
std::string& storagePath() {
    static std::string path;
    return path;
}

UserDefault*& instanceSlot() {
    static UserDefault* instance = nullptr;
    return instance;
}

bool execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The single integer a pragma or count query yields; false when the query fails.
bool queryInt(sqlite3* db, const char* sql, int& result) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return false;
    // A query that succeeds but yields no row also counts as failure, and result then keeps its
    // old value.
    const bool ok = sqlite3_step(statement) == SQLITE_ROW;
    if (ok)
        result = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return ok;
}

// SQLite answers a sound database with the single row "ok" and a damaged one with rows describing
// the problems, so the first row decides.
bool quickCheckPasses(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr) != SQLITE_OK)
        return false;
    bool ok = sqlite3_step(statement) == SQLITE_ROW;
    if (ok) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        ok = text && std::string_view(text) == "ok";
    }
    sqlite3_finalize(statement);
    return ok;
}

// One transaction covers the table and both header numbers, so an interrupted creation leaves an
// empty database, which the next start fills again, and not a half-marked one.
bool createSchema(sqlite3* db) {
    const std::string sql =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS entries("
        " key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
        "PRAGMA application_id = " + std::to_string(kApplicationId) + ";"
        "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";"
        "COMMIT;";
    if (execute(db, sql.c_str()))
        return true;
    // sqlite3_exec stops at the first failing statement, which can leave the transaction open.
    execute(db, "ROLLBACK");
    return false;
}

// Decides whether an opened file is a store of ours (making the schema in an empty one).
bool checkOrCreate(sqlite3* db, std::string& whyUnusable) {
    int applicationId = 0;
    int objectCount = 0;
    // Opening is lazy in SQLite, so these queries are the first to read the file. Something that
    // is no database at all fails here and not in sqlite3_open_v2.
    if (!queryInt(db, "PRAGMA application_id", applicationId) ||
        !queryInt(db, "SELECT count(*) FROM sqlite_master", objectCount)) {
        whyUnusable = sqlite3_errmsg(db);
        return false;
    }
    if (applicationId == 0 && objectCount == 0) {
        // A new file goes to WAL before its schema is written: that way the first
        // commits are one sync each rather than a rollback journal's four.
        if (execute(db, "PRAGMA journal_mode = WAL") && createSchema(db))
            return true;
        whyUnusable = sqlite3_errmsg(db);
        return false;
    }
    int version = 0;
    int tables = 0;
    // The cheap header checks come first, and the full scan below runs only on a file already
    // known to have this layout.
    if (applicationId != kApplicationId || !queryInt(db, "PRAGMA user_version", version) ||
        version != kSchemaVersion ||
        !queryInt(db, "SELECT count(*) FROM sqlite_master WHERE name = 'entries'", tables) ||
        tables != 1) {
        whyUnusable = "not a key-value store";
        return false;
    }
    if (!quickCheckPasses(db)) {
        whyUnusable = "damaged";
        return false;
    }
    return true;
}

// For "a.db" this tries "a.db.corrupt", then "a.db.corrupt.1", "a.db.corrupt.2" and so on, so
// earlier copies are kept. A failing existence check reads as false and ends the search.
std::string freeAsideName(const std::string& path) {
    std::string candidate = path + ".corrupt";
    std::error_code error;
    for (int n = 1; fs::exists(candidate, error); ++n)
        candidate = path + ".corrupt." + std::to_string(n);
    return candidate;
}

// Keeps the unusable file (and its journal files) for inspection under a new name.
std::string moveAside(const std::string& path) {
    const std::string aside = freeAsideName(path);
    std::error_code error;
    fs::rename(path, aside, error);
    // The side files belong to the old database by name. Left behind, they would sit beside the
    // fresh file of the same name.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (fs::exists(path + suffix, error))
            fs::rename(path + suffix, aside + suffix, error);
    }
    return aside;
}

// SQL NULL comes back as a null pointer, which std::string must not be given. The returned text is
// valid only until the statement is stepped or reset.
const char* columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? text : "";
}

// Reads the found row's value and readies the statement for the next lookup.
template <typename T, typename Read>
T readFound(sqlite3_stmt* row, const T& defaultValue, Read read) {
    if (!row)
        return defaultValue;
    T value = read(row);
    // The value has to be taken before the reset, because column data is gone after it. The reset
    // also ends the read, so the statement doesn't hold an old snapshot open.
    sqlite3_reset(row);
    return value;
}

} // namespace

// Changing the path deletes the current instance, so pointers from getInstance become invalid. The
// new file is opened at the next getInstance call; setting the same path again changes nothing.
void UserDefault::setStoragePath(const std::string& filePath) {
    if (filePath == storagePath())
        return;
    destroyInstance();
    storagePath() = filePath;
}

const std::string& UserDefault::getStoragePath() { return storagePath(); }

UserDefault* UserDefault::getInstance() {
    UserDefault*& instance = instanceSlot();
    if (!instance)
        instance = new UserDefault(storagePath());
    return instance;
}

void UserDefault::destroyInstance() {
    UserDefault*& instance = instanceSlot();
    delete instance;
    instance = nullptr;
}

UserDefault::UserDefault(const std::string& path) : _path(path) {
    if (path.empty()) {
        log("UserDefault: no storage path set; values are kept in memory only");
        _path = ":memory:";
    } else {
        std::error_code error;
        const fs::path folder = fs::path(path).parent_path();
        if (!folder.empty())
            fs::create_directories(folder, error);
    }
    std::string whyUnusable;
    if (openStore(_path, whyUnusable))
        return;
    // A failed attempt can leave an open handle and some prepared statements. They must go before
    // the file is renamed and before openStore overwrites the members.
    close();
    if (_path != ":memory:") {
        const std::string aside = moveAside(_path);
        log("UserDefault: %s is %s; moved it to %s and started a fresh store", _path.c_str(),
            whyUnusable.c_str(), aside.c_str());
        if (openStore(_path, whyUnusable))
            return;
        close();
    }
    log("UserDefault: cannot open %s (%s); values are kept in memory only", _path.c_str(),
        whyUnusable.c_str());
    // If even this fails, the statements stay null and the methods fall back on their null checks:
    // reads return the default and writes do nothing.
    openStore(":memory:", whyUnusable);
}

UserDefault::~UserDefault() { close(); }

bool UserDefault::openStore(const std::string& path, std::string& whyUnusable) {
    // SQLite usually provides a handle even when opening fails, to carry the error text, so the
    // caller must call close after any failure. The handle is null only when it could not be
    // allocated.
    if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        whyUnusable = _db ? sqlite3_errmsg(_db) : "out of memory";
        return false;
    }
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);
    if (!checkOrCreate(_db, whyUnusable))
        return false;
    // WAL keeps a reader in another process from blocking writes; FULL syncs each commit.
    if (path != ":memory:" && !execute(_db, "PRAGMA journal_mode = WAL")) {
        whyUnusable = sqlite3_errmsg(_db);
        return false;
    }
    execute(_db, "PRAGMA synchronous = FULL");
    if (!prepareStatements()) {
        whyUnusable = sqlite3_errmsg(_db);
        return false;
    }
    return true;
}

// Preparation stops at the first failure and leaves later statements null, which close accepts.
// The persistent flag tells SQLite that the statements will be kept for a long time.
bool UserDefault::prepareStatements() {
    const auto prepare = [this](const char* sql, sqlite3_stmt** statement) {
        return sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement,
                                  nullptr) == SQLITE_OK;
    };
    // The table must exist by now, since SQLite resolves table and column names while preparing.
    return prepare("SELECT value FROM entries WHERE key = ?1", &_select) &&
           prepare("INSERT INTO entries(key, type, value) VALUES(?1, ?2, ?3) "
                   "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                   &_upsert) &&
           prepare("DELETE FROM entries WHERE key = ?1", &_delete) &&
           prepare("SELECT key, type, value FROM entries ORDER BY key", &_selectAll);
}

// Statements are finalized first because sqlite3_close refuses to close a connection that still
// has some. Finalizing null is harmless, and with the members cleared a second call does nothing.
void UserDefault::close() {
    for (sqlite3_stmt** statement : {&_select, &_upsert, &_delete, &_selectAll}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (_db)
        sqlite3_close(_db);
    _db = nullptr;
}

// On a hit the shared statement is returned still standing on its row, and the caller must reset
// it, which readFound does. A null key, a missing key and a failed step all give null, so callers
// can't tell them apart.
sqlite3_stmt* UserDefault::findValue(const char* key) {
    if (!key || !_select)
        return nullptr;
    sqlite3_bind_text(_select, 1, key, -1, SQLITE_TRANSIENT);
    if (sqlite3_step(_select) == SQLITE_ROW)
        return _select;
    sqlite3_reset(_select);
    return nullptr;
}

// Any nonzero integer counts as true. The 64-bit read matters for large values: 4294967296 cut to
// 32 bits would be 0 and read as false.
bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    return readFound(findValue(key), defaultValue,
                     [](sqlite3_stmt* row) { return sqlite3_column_int64(row, 0) != 0; });
}

// The value column has no declared type, and getters don't look at the stored type name; SQLite
// converts instead. A stored double 2.7 reads as 2, and the text "abc" as 0 rather than as the
// default.
int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    return readFound(findValue(key), defaultValue,
                     [](sqlite3_stmt* row) { return sqlite3_column_int(row, 0); });
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) {
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue) {
    return readFound(findValue(key), defaultValue,
                     [](sqlite3_stmt* row) { return sqlite3_column_double(row, 0); });
}

// The byte count is passed along so that text with embedded zero bytes comes back whole.
std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    return readFound(findValue(key), defaultValue, [](sqlite3_stmt* row) {
        return std::string(columnText(row, 0), sqlite3_column_bytes(row, 0));
    });
}

// Fills the first two parameters only. The caller binds the value as the third and then calls
// finishWrite; null means there is nothing to write to or no key.
sqlite3_stmt* UserDefault::beginWrite(const char* key, const char* type) {
    if (!key || !_upsert)
        return nullptr;
    sqlite3_bind_text(_upsert, 1, key, -1, SQLITE_TRANSIENT);
    // Not copied by SQLite, so type must outlive the step. The setters pass string literals.
    sqlite3_bind_text(_upsert, 2, type, -1, SQLITE_STATIC);
    return _upsert;
}

// No transaction is open around the step, so each write commits on its own. A failure is only
// logged, and the setters' callers are not told.
void UserDefault::finishWrite(sqlite3_stmt* statement, const char* key) {
    if (sqlite3_step(statement) != SQLITE_DONE)
        log("UserDefault: could not store \"%s\": %s", key, sqlite3_errmsg(_db));
    sqlite3_reset(statement);
    // A reset keeps the bound values, so they are cleared to free the copied key and text.
    sqlite3_clear_bindings(statement);
}

void UserDefault::setBoolForKey(const char* key, bool value) {
    if (sqlite3_stmt* statement = beginWrite(key, "bool")) {
        sqlite3_bind_int(statement, 3, value ? 1 : 0);
        finishWrite(statement, key);
    }
}

void UserDefault::setIntegerForKey(const char* key, int value) {
    if (sqlite3_stmt* statement = beginWrite(key, "integer")) {
        sqlite3_bind_int(statement, 3, value);
        finishWrite(statement, key);
    }
}

// Widening a float to double is exact, so getFloatForKey gets the same number back.
void UserDefault::setFloatForKey(const char* key, float value) {
    if (sqlite3_stmt* statement = beginWrite(key, "float")) {
        sqlite3_bind_double(statement, 3, value);
        finishWrite(statement, key);
    }
}

void UserDefault::setDoubleForKey(const char* key, double value) {
    if (sqlite3_stmt* statement = beginWrite(key, "double")) {
        sqlite3_bind_double(statement, 3, value);
        finishWrite(statement, key);
    }
}

void UserDefault::setStringForKey(const char* key, const std::string& value) {
    if (sqlite3_stmt* statement = beginWrite(key, "string")) {
        sqlite3_bind_text(statement, 3, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
        finishWrite(statement, key);
    }
}

bool UserDefault::hasKey(const char* key) {
    // The value is ignored, but going through readFound still resets the statement.
    return readFound(findValue(key), false, [](sqlite3_stmt*) { return true; });
}

void UserDefault::deleteValueForKey(const char* key) {
    if (!key || !_delete)
        return;
    sqlite3_bind_text(_delete, 1, key, -1, SQLITE_TRANSIENT);
    // Deleting a key that isn't there also ends in SQLITE_DONE, so it is not logged as an error.
    if (sqlite3_step(_delete) != SQLITE_DONE)
        log("UserDefault: could not delete \"%s\": %s", key, sqlite3_errmsg(_db));
    sqlite3_reset(_delete);
}

// Writes are already committed before this. It moves what it can from the write-ahead log into the
// main file, and the passive mode doesn't wait for other readers or writers.
void UserDefault::flush() {
    if (_db)
        sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

// Every value is returned as text, whatever its type: a bool gives "1" or "0". Entries come in key
// order, and an error while stepping ends the list early.
std::vector<UserDefault::Entry> UserDefault::getAllEntries() {
    std::vector<Entry> entries;
    if (!_selectAll)
        return entries;
    while (sqlite3_step(_selectAll) == SQLITE_ROW) {
        entries.push_back({columnText(_selectAll, 0), columnText(_selectAll, 1),
                           columnText(_selectAll, 2)});
    }
    sqlite3_reset(_selectAll);
    return entries;
}

} // namespace engine
