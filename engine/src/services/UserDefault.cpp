#include "engine/services/UserDefault.h"

#include "engine/core/Log.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Marks files made by this store, so a foreign database is never taken over.
constexpr int kApplicationId = 0x4B565354;  // "KVST"
constexpr int kSchemaVersion = 1;
constexpr int kDefaultBusyTimeoutMs = 5000;
// Retries happen during play, on the next change: they must not stall a frame for long.
constexpr int kRetryBusyTimeoutMs = 50;

std::function<void()>& fileWrittenListener() {
    static std::function<void()> listener;
    return listener;
}

std::string& storagePath() {
    static std::string path;
    return path;
}

int& busyTimeoutMs() {
    static int timeout = kDefaultBusyTimeoutMs;
    return timeout;
}

UserDefault*& instanceSlot() {
    static UserDefault* instance = nullptr;
    return instance;
}

bool execute(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Only these say the file itself is bad; every other failure may pass.
bool meansNotAStore(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The single integer a pragma or count query yields; false when the query fails.
bool queryInt(sqlite3* db, const char* sql, int& result) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
    const bool ok = sqlite3_step(statement) == SQLITE_ROW;
    if (ok) result = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return ok;
}

bool quickCheckPasses(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr) != SQLITE_OK) return false;
    bool ok = sqlite3_step(statement) == SQLITE_ROW;
    if (ok) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        ok = text && std::string_view(text) == "ok";
    }
    sqlite3_finalize(statement);
    return ok;
}

// Runs a transaction's body; on failure rolls back and keeps the body's own error.
bool inTransaction(sqlite3* db, const std::string& body, std::string& error) {
    if (execute(db, ("BEGIN IMMEDIATE;" + body + "COMMIT;").c_str())) return true;
    error = sqlite3_errmsg(db);
    execute(db, "ROLLBACK");
    return false;
}

}  // namespace

// Why a file could not be used, and whether that is the file's fault.
struct UserDefault::OpenError {
    std::string message;
    bool notAStore = false;

    void fromSqlite(sqlite3* db) {
        message = db ? sqlite3_errmsg(db) : "out of memory";
        notAStore = db && meansNotAStore(sqlite3_extended_errcode(db));
    }
};

namespace {

bool createSchema(sqlite3* db, std::string& error) {
    return inTransaction(db,
                         "CREATE TABLE IF NOT EXISTS entries("
                         " key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
                         "PRAGMA application_id = " +
                             std::to_string(kApplicationId) +
                             ";"
                             "PRAGMA user_version = " +
                             std::to_string(kSchemaVersion) + ";",
                         error);
}

// Decides whether an opened file is a store of ours; an empty file gets the schema when
// `mayCreate`.
template <typename Error>
bool checkStore(sqlite3* db, bool mayCreate, Error& error) {
    int applicationId = 0;
    int objectCount = 0;
    if (!queryInt(db, "PRAGMA application_id", applicationId) ||
        !queryInt(db, "SELECT count(*) FROM sqlite_master", objectCount)) {
        error.fromSqlite(db);
        return false;
    }
    if (applicationId == 0 && objectCount == 0) {
        if (!mayCreate) {
            error.message = "empty";
            return false;
        }
        // A new file goes to WAL before its schema is written: that way the first
        // commits are one sync each rather than a rollback journal's four.
        if (!execute(db, "PRAGMA journal_mode = WAL")) {
            error.fromSqlite(db);
            return false;
        }
        if (createSchema(db, error.message)) return true;
        error.notAStore = false;
        return false;
    }
    int version = 0;
    int tables = 0;
    if (applicationId != kApplicationId || !queryInt(db, "PRAGMA user_version", version) || version != kSchemaVersion ||
        !queryInt(db, "SELECT count(*) FROM sqlite_master WHERE name = 'entries'", tables) || tables != 1) {
        error.message = "not a key-value store";
        error.notAStore = true;
        return false;
    }
    if (!quickCheckPasses(db)) {
        error.fromSqlite(db);
        // A check that could not run (a lock, an I/O error) says nothing about the file.
        if (sqlite3_errcode(db) == SQLITE_OK || sqlite3_errcode(db) == SQLITE_ROW ||
            sqlite3_errcode(db) == SQLITE_DONE || meansNotAStore(sqlite3_errcode(db))) {
            error.message = "damaged";
            error.notAStore = true;
        }
        return false;
    }
    return true;
}

std::string freeAsideName(const std::string& path) {
    std::string candidate = path + ".corrupt";
    std::error_code error;
    for (int n = 1; fs::exists(candidate, error); ++n) candidate = path + ".corrupt." + std::to_string(n);
    return candidate;
}

// Keeps the unusable file (and its journal files) for inspection under a new name; false
// (with the reason) when the file could not be renamed.
bool moveAside(const std::string& path, std::string& aside, std::string& why) {
    aside = freeAsideName(path);
    std::error_code error;
    fs::rename(path, aside, error);
    if (error) {
        why = error.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (fs::exists(path + suffix, error)) fs::rename(path + suffix, aside + suffix, error);
    }
    return true;
}

bool isEmptyFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error) && fs::file_size(path, error) == 0 && !error;
}

sqlite3* openConnection(const std::string& path, int flags, int timeoutMs) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_URI, nullptr);
    if (db) sqlite3_busy_timeout(db, timeoutMs);
    return db;
}

// A copy in memory of the store in `source`, or null.
sqlite3* copyIntoMemory(sqlite3* source) {
    sqlite3* copy = openConnection(":memory:", SQLITE_OPEN_READWRITE, 0);
    sqlite3_backup* backup = copy ? sqlite3_backup_init(copy, "main", source, "main") : nullptr;
    const bool copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    if (backup) sqlite3_backup_finish(backup);
    if (copied) return copy;
    sqlite3_close(copy);
    return nullptr;
}

// What a read-only look at the file yields: a copy in memory of a sound store, or null.
sqlite3* readableCopy(const std::string& path) {
    struct Quiet {
        std::string message;
        bool notAStore = false;
        void fromSqlite(sqlite3*) {}
    };
    sqlite3* reader = openConnection(path, SQLITE_OPEN_READONLY, busyTimeoutMs());
    Quiet error;
    sqlite3* copy = reader && checkStore(reader, false, error) ? copyIntoMemory(reader) : nullptr;
    const int code = reader ? sqlite3_errcode(reader) & 0xff : SQLITE_NOMEM;
    sqlite3_close(reader);
    // Where the lock files of a live database cannot be made (a read-only folder, a full
    // disk) the file can still be read as it stands; never past a lock, though: another
    // process may be changing it.
    if (!copy && code != SQLITE_BUSY && code != SQLITE_LOCKED) {
        reader = openConnection("file:" + path + "?immutable=1", SQLITE_OPEN_READONLY, 0);
        copy = reader && checkStore(reader, false, error) ? copyIntoMemory(reader) : nullptr;
        sqlite3_close(reader);
    }
    return copy;
}

// Which file a path names now, if any.
std::optional<UserDefault::FileIdentity> identityOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return UserDefault::FileIdentity{status.st_dev, status.st_ino};
}

const char* columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? text : "";
}

const char* storageClassName(int type) {
    switch (type) {
    case SQLITE_INTEGER: return "an integer";
    case SQLITE_FLOAT: return "a real";
    case SQLITE_TEXT: return "text";
    case SQLITE_BLOB: return "a blob";
    default: return "NULL";
    }
}

// The keys for a log line, the first few by name.
std::string keyList(const std::set<std::string>& keys) {
    constexpr size_t kNamed = 20;
    std::string list;
    size_t named = 0;
    for (const std::string& key : keys) {
        if (named == kNamed) {
            return list + " and " + std::to_string(keys.size() - kNamed) + " more";
        }
        list += (named++ ? ", " : "") + key;
    }
    return list;
}

int clampedInt(sqlite3_int64 value) {
    return static_cast<int>(
        std::clamp<sqlite3_int64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void UserDefault::setStoragePath(const std::string& filePath) {
    if (filePath == storagePath()) return;
    destroyInstance();
    storagePath() = filePath;
}

const std::string& UserDefault::getStoragePath() { return storagePath(); }

void UserDefault::setFileWrittenListener(std::function<void()> listener) {
    fileWrittenListener() = std::move(listener);
}

void UserDefault::setBusyTimeout(int milliseconds) { busyTimeoutMs() = std::max(0, milliseconds); }

UserDefault* UserDefault::getInstance() {
    UserDefault*& instance = instanceSlot();
    if (!instance) instance = new UserDefault(storagePath());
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
        adopt(openConnection(":memory:", SQLITE_OPEN_READWRITE, 0));
        return;
    }
    std::error_code folderError;
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) fs::create_directories(folder, folderError);
    const bool wasEmpty = isEmptyFile(path);
    std::error_code existsError;
    // Nothing on file can be lost by writing a record there later.
    bool heldNothing = wasEmpty || (!fs::exists(path, existsError) && !existsError);
    OpenError error;
    if (openFile(error)) {
        if (wasEmpty) log("UserDefault: %s was an empty file; started a fresh store in it", _path.c_str());
        return;
    }
    if (error.notAStore) {
        std::string aside;
        std::string whyNotMoved;
        if (!moveAside(_path, aside, whyNotMoved)) {
            log("UserDefault: %s is %s but cannot be moved aside (%s); values are kept in "
                "memory only and the file is left as it is",
                _path.c_str(), error.message.c_str(), whyNotMoved.c_str());
            _onCopy = true;
            adopt(openConnection(":memory:", SQLITE_OPEN_READWRITE, 0));
            return;
        }
        heldNothing = true;
        const std::string why = error.message;
        if (openFile(error)) {
            log("UserDefault: %s is %s; moved it to %s and started a fresh store", _path.c_str(), why.c_str(),
                aside.c_str());
            return;
        }
    }
    runOnCopy(error, heldNothing);
}

UserDefault::~UserDefault() {
    if (fileWasSwapped()) takeValuesToTheFileNowThere();
    if (_onCopy && !_pendingKeys.empty() && !(_copyMayWriteBack && writeBackPending()))
        log("UserDefault: %zu changes could not be written to %s and are lost with this run: %s", _pendingKeys.size(),
            _path.c_str(), keyList(_pendingKeys).c_str());
    close();
}

bool UserDefault::openFile(OpenError& error) {
    error = OpenError();
    sqlite3* db = openConnection(_path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, busyTimeoutMs());
    if (!db || sqlite3_errcode(db) != SQLITE_OK) {
        error.fromSqlite(db);
        sqlite3_close(db);
        return false;
    }
    // SQLite opens a write-protected file read-only without a word; say so now, not at the
    // first lost write.
    if (sqlite3_db_readonly(db, "main") == 1) {
        error.message = "the file is read-only";
        sqlite3_close(db);
        return false;
    }
    // WAL keeps a reader in another process from blocking writes; FULL syncs each commit.
    if (!checkStore(db, true, error) || !execute(db, "PRAGMA journal_mode = WAL") ||
        !execute(db, "PRAGMA synchronous = FULL")) {
        if (error.message.empty()) error.fromSqlite(db);
        sqlite3_close(db);
        return false;
    }
    _onCopy = false;
    if (adopt(db)) {
        rememberFiles();
        return true;
    }
    error.message = "its statements cannot be prepared";
    return false;
}

void UserDefault::rememberFiles() {
    _fileIdentity = identityOf(_path);
    _walIdentity = identityOf(_path + "-wal");
}

bool UserDefault::fileWasSwapped() const {
    if (_onCopy || !_fileIdentity) return false;
    const auto now = identityOf(_path);
    return !now || *now != *_fileIdentity;
}

// The file was removed or another put in its place: what is written now would go to a
// file nobody will open again. Take the values over to the file now at the path (a fresh
// one when there is none) in one transaction; until that works, play on in memory as for
// any failed write.
void UserDefault::takeValuesToTheFileNowThere() {
    const bool removed = !identityOf(_path);
    sqlite3* copy = copyIntoMemory(_db);
    if (!copy) {
        log("UserDefault: %s was %s while the game ran, and its values cannot be copied; "
            "writing on to the old file",
            _path.c_str(), removed ? "removed" : "replaced");
        _fileIdentity.reset();
        return;
    }
    // Our write-ahead log, left at the path, would be applied to whatever file is there at
    // the next open; a log at the path that is not ours belongs to that file.
    const bool ownLog = _walIdentity && identityOf(_path + "-wal") == _walIdentity;
    if (!ownLog) {
        int persist = 1;
        sqlite3_file_control(_db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    }
    close();
    std::error_code ignored;
    if (ownLog && identityOf(_path + "-wal") == _walIdentity) {
        fs::remove(_path + "-wal", ignored);
        fs::remove(_path + "-shm", ignored);
    }
    _fileIdentity.reset();
    _walIdentity.reset();
    const fs::path folder = fs::path(_path).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ignored);

    _onCopy = true;
    _copyMayWriteBack = true;
    adopt(copy);
    for (const Entry& entry : getAllEntries()) _pendingKeys.insert(entry.key);
    const size_t values = _pendingKeys.size();
    if (writeBackPending(false)) {
        log("UserDefault: %s was %s while the game ran; wrote its %zu values to %s", _path.c_str(),
            removed ? "removed" : "replaced", values, removed ? "a fresh file" : "the file now there");
        return;
    }
    log("UserDefault: %s was %s while the game ran and cannot be written now; playing on with "
        "its %zu values in memory and writing them once it can be written",
        _path.c_str(), removed ? "removed" : "replaced", values);
}

// The file is there but cannot be written now: play on with what it holds. A file that
// held nothing before (a first launch) has nothing to lose either, so the record is made
// once it can be.
void UserDefault::runOnCopy(const OpenError& error, bool heldNothing) {
    sqlite3* copy = readableCopy(_path);
    _copyMayWriteBack = copy != nullptr || heldNothing;
    _onCopy = true;
    if (copy) {
        adopt(copy);
        log("UserDefault: cannot write %s (%s); playing on with the values read from it, "
            "kept in memory, and writing changes back once it can be written",
            _path.c_str(), error.message.c_str());
        return;
    }
    if (heldNothing) {
        adopt(openConnection(":memory:", SQLITE_OPEN_READWRITE, 0));
        log("UserDefault: cannot make %s (%s); playing on with the values in memory and "
            "writing them to it once it can be written",
            _path.c_str(), error.message.c_str());
        return;
    }
    adopt(openConnection(":memory:", SQLITE_OPEN_READWRITE, 0));
    log("UserDefault: cannot read %s (%s); values are kept in memory only and the file is "
        "left as it is",
        _path.c_str(), error.message.c_str());
}

// Makes `db` the open store; false (and `db` closed) when its statements cannot be made.
bool UserDefault::adopt(sqlite3* db) {
    close();
    _db = db;
    if (_db && prepareStatements()) return true;
    close();
    return false;
}

bool UserDefault::prepareStatements() {
    const auto prepare = [this](const char* sql, sqlite3_stmt** statement) {
        return sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) == SQLITE_OK;
    };
    if (_path.empty() || _onCopy) {
        std::string ignored;
        int tables = 0;
        if (queryInt(_db, "SELECT count(*) FROM sqlite_master WHERE name = 'entries'", tables) && tables == 0)
            createSchema(_db, ignored);
    }
    return prepare("SELECT value FROM entries WHERE key = ?1", &_select) &&
           prepare(
               "INSERT INTO entries(key, type, value) VALUES(?1, ?2, ?3) "
               "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
               &_upsert) &&
           prepare("DELETE FROM entries WHERE key = ?1", &_delete) &&
           prepare("SELECT key, type, value FROM entries ORDER BY key", &_selectAll);
}

void UserDefault::close() {
    for (sqlite3_stmt** statement : {&_select, &_upsert, &_delete, &_selectAll}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (_db) sqlite3_close(_db);
    _db = nullptr;
}

sqlite3_stmt* UserDefault::findValue(const char* key) {
    if (!key || !_select) return nullptr;
    sqlite3_bind_text(_select, 1, key, -1, SQLITE_TRANSIENT);
    if (sqlite3_step(_select) == SQLITE_ROW) return _select;
    sqlite3_reset(_select);
    return nullptr;
}

bool UserDefault::acceptable(sqlite3_stmt* row, const char* key, const char* asked,
                             std::initializer_list<int> classes) {
    const int type = sqlite3_column_type(row, 0);
    if (std::find(classes.begin(), classes.end(), type) != classes.end()) return true;
    if (_reportedKeys.insert(key).second)
        log("UserDefault: \"%s\" holds %s where %s was asked for; reading the default", key, storageClassName(type),
            asked);
    return false;
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    sqlite3_stmt* row = findValue(key);
    if (!row) return defaultValue;
    const bool value =
        acceptable(row, key, "a flag", {SQLITE_INTEGER}) ? sqlite3_column_int64(row, 0) != 0 : defaultValue;
    sqlite3_reset(row);
    return value;
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    sqlite3_stmt* row = findValue(key);
    if (!row) return defaultValue;
    const int value =
        acceptable(row, key, "an integer", {SQLITE_INTEGER}) ? clampedInt(sqlite3_column_int64(row, 0)) : defaultValue;
    sqlite3_reset(row);
    return value;
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) {
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue) {
    sqlite3_stmt* row = findValue(key);
    if (!row) return defaultValue;
    const double value =
        acceptable(row, key, "a number", {SQLITE_FLOAT, SQLITE_INTEGER}) ? sqlite3_column_double(row, 0) : defaultValue;
    sqlite3_reset(row);
    return value;
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    sqlite3_stmt* row = findValue(key);
    if (!row) return defaultValue;
    std::string value = defaultValue;
    if (acceptable(row, key, "text", {SQLITE_TEXT, SQLITE_INTEGER, SQLITE_FLOAT}))
        value.assign(columnText(row, 0), sqlite3_column_bytes(row, 0));
    sqlite3_reset(row);
    return value;
}

void UserDefault::write(const char* key, const char* type, const std::function<void(sqlite3_stmt*)>& bindValue) {
    change(key, [&](std::string& error) {
        if (!_upsert) return false;
        sqlite3_bind_text(_upsert, 1, key, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(_upsert, 2, type, -1, SQLITE_STATIC);
        bindValue(_upsert);
        const bool done = sqlite3_step(_upsert) == SQLITE_DONE;
        if (!done) error = sqlite3_errmsg(_db);
        sqlite3_reset(_upsert);
        sqlite3_clear_bindings(_upsert);
        return done;
    });
}

void UserDefault::change(const char* key, const std::function<bool(std::string&)>& attempt) {
    if (!key || !_db) return;
    if (fileWasSwapped()) takeValuesToTheFileNowThere();
    std::string error;
    if (attempt(error)) {
        if (_onCopy) {
            _pendingKeys.insert(key);
            writeBackPending();
        }
        if (!_onCopy && !_path.empty() && fileWrittenListener()) fileWrittenListener()();
        return;
    }
    if (_onCopy || !detachAfterFailedWrite(key, error)) {
        log("UserDefault: could not store \"%s\": %s", key, error.c_str());
        return;
    }
    if (attempt(error)) _pendingKeys.insert(key);
}

// A write to the file failed: go on in a copy of it, so the change is kept until the file
// can take it.
bool UserDefault::detachAfterFailedWrite(const char* key, const std::string& error) {
    sqlite3* copy = copyIntoMemory(_db);
    if (!copy) return false;
    _onCopy = true;
    _copyMayWriteBack = true;
    if (!adopt(copy)) return false;
    log("UserDefault: could not write \"%s\" to %s (%s); playing on with the values in memory "
        "and writing changes back once the file can be written",
        key, _path.c_str(), error.c_str());
    return true;
}

bool UserDefault::writeBackPending(bool announce) {
    if (!_onCopy || !_copyMayWriteBack || _pendingKeys.empty()) return false;
    sqlite3* file = openConnection(_path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, kRetryBusyTimeoutMs);
    OpenError error;
    const bool open = file && sqlite3_errcode(file) == SQLITE_OK && checkStore(file, true, error) &&
                      execute(file, "PRAGMA journal_mode = WAL") && execute(file, "PRAGMA synchronous = FULL") &&
                      execute(file, "BEGIN IMMEDIATE");
    if (!open) {
        sqlite3_close(file);
        return false;
    }
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    bool ok =
        sqlite3_prepare_v2(_db, "SELECT type, value FROM entries WHERE key = ?1", -1, &read, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(file,
                           "INSERT INTO entries(key, type, value) VALUES(?1, ?2, ?3) ON "
                           "CONFLICT(key) DO UPDATE SET type = excluded.type, value = "
                           "excluded.value",
                           -1, &upsert, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(file, "DELETE FROM entries WHERE key = ?1", -1, &remove, nullptr) == SQLITE_OK;
    for (auto key = _pendingKeys.begin(); ok && key != _pendingKeys.end(); ++key) {
        sqlite3_bind_text(read, 1, key->c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_stmt* step = remove;
        if (sqlite3_step(read) == SQLITE_ROW) {
            sqlite3_bind_value(upsert, 2, sqlite3_column_value(read, 0));
            sqlite3_bind_value(upsert, 3, sqlite3_column_value(read, 1));
            step = upsert;
        }
        sqlite3_bind_text(step, 1, key->c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(step) == SQLITE_DONE;
        for (sqlite3_stmt* statement : {read, upsert, remove}) sqlite3_reset(statement);
    }
    for (sqlite3_stmt* statement : {read, upsert, remove}) sqlite3_finalize(statement);
    if (!ok || !execute(file, "COMMIT")) {
        execute(file, "ROLLBACK");
        sqlite3_close(file);
        return false;
    }
    const size_t saved = _pendingKeys.size();
    _pendingKeys.clear();
    _onCopy = false;
    if (adopt(file)) {
        rememberFiles();
    } else {
        // The changes are in the file; only its statements failed. Play on in memory.
        _onCopy = true;
        _copyMayWriteBack = false;
        adopt(openConnection(":memory:", SQLITE_OPEN_READWRITE, 0));
    }
    if (announce)
        log("UserDefault: %s can be written again; saved the %zu changes made meanwhile", _path.c_str(), saved);
    return true;
}

void UserDefault::setBoolForKey(const char* key, bool value) {
    write(key, "bool", [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value ? 1 : 0); });
}

void UserDefault::setIntegerForKey(const char* key, int value) {
    write(key, "integer", [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

void UserDefault::setFloatForKey(const char* key, float value) {
    write(key, "float", [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, value); });
}

void UserDefault::setDoubleForKey(const char* key, double value) {
    write(key, "double", [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, value); });
}

void UserDefault::setStringForKey(const char* key, const std::string& value) {
    write(key, "string", [&value](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

bool UserDefault::hasKey(const char* key) {
    sqlite3_stmt* row = findValue(key);
    if (row) sqlite3_reset(row);
    return row != nullptr;
}

void UserDefault::deleteValueForKey(const char* key) {
    change(key, [&](std::string& error) {
        if (!_delete) return false;
        sqlite3_bind_text(_delete, 1, key, -1, SQLITE_TRANSIENT);
        const bool done = sqlite3_step(_delete) == SQLITE_DONE;
        if (!done) error = sqlite3_errmsg(_db);
        sqlite3_reset(_delete);
        return done;
    });
}

void UserDefault::flush() {
    if (_onCopy)
        writeBackPending();
    else if (_db)
        sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

std::vector<UserDefault::Entry> UserDefault::getAllEntries() {
    std::vector<Entry> entries;
    if (!_selectAll) return entries;
    while (sqlite3_step(_selectAll) == SQLITE_ROW) {
        entries.push_back({columnText(_selectAll, 0), columnText(_selectAll, 1), columnText(_selectAll, 2)});
    }
    sqlite3_reset(_selectAll);
    return entries;
}

}  // namespace engine
