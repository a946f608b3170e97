#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The persistent key-value store: one SQLite file, every setter committed at once
// (write-through), so each completed write survives the process being killed.
// Missing keys read as the given default (0, 0.0, "" or false unless stated).
//
// A file is moved aside (and a fresh store made) only when SQLite finds it is not a
// database or is corrupt, or it is a database of another kind. Any other failure (a full
// disk, an I/O error, a read-only file or folder, a lock held past the busy time-out)
// leaves the file as it is: the store runs on a copy in memory of what it could read and
// writes the changes made meanwhile back on the next change that finds the file writable.
// A file that could not be read at all is never written over in that run; one that held
// nothing yet (a first launch) gets the record once it can be written. Changes still
// unwritten at exit are named in one log line.
//
// A file removed or replaced while the store runs is noticed at the next change or at the
// exit: every value goes to the file now at the path (a fresh one if there is none) in one
// transaction, and the old write-ahead log is removed rather than left for another file.
//
// A value stored with another type than the one asked for reads by one rule, with one log
// line per key: integers of any width by value (clamped to int; for a flag, non-zero is
// true), reals for the real getters, text, integers and reals for the string getter, and
// anything else (text for a number, NULL, a blob) as the caller's default.
class UserDefault {
public:
    // Which file the store has open, so one removed or replaced meanwhile is noticed.
    struct FileIdentity {
        unsigned long long device = 0;
        unsigned long long inode = 0;
        bool operator==(const FileIdentity&) const = default;
    };

    // One stored entry as the automation dump shows it.
    struct Entry {
        std::string key;
        std::string type;   // "integer", "float", "double", "bool" or "string"
        std::string value;  // the stored value as text
    };

    // Sets the database file. Call before first use; changing it closes the open store.
    // Without a path the store lives in memory only (and says so once in the log).
    static void setStoragePath(const std::string& filePath);
    static const std::string& getStoragePath();

    // How long a write waits for another process holding the file (milliseconds).
    static void setBusyTimeout(int milliseconds);
    // Runs after every change that reached the file, for a platform whose files live in
    // memory until it copies them onward (a browser's database).
    static void setFileWrittenListener(std::function<void()> listener);

    static UserDefault* getInstance();
    static void destroyInstance();

    bool getBoolForKey(const char* key, bool defaultValue = false);
    int getIntegerForKey(const char* key, int defaultValue = 0);
    float getFloatForKey(const char* key, float defaultValue = 0.0f);
    double getDoubleForKey(const char* key, double defaultValue = 0.0);
    std::string getStringForKey(const char* key, const std::string& defaultValue = "");

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);

    bool hasKey(const char* key);
    void deleteValueForKey(const char* key);
    // Every write is already durable; this also folds the write-ahead log into the file.
    void flush();

    // All entries, sorted by key.
    std::vector<Entry> getAllEntries();

    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

private:
    explicit UserDefault(const std::string& path);
    ~UserDefault();

    struct OpenError;

    bool openFile(OpenError& error);
    void runOnCopy(const OpenError& error, bool heldNothing);
    bool adopt(sqlite3* db);
    bool prepareStatements();
    void close();
    void write(const char* key, const char* type, const std::function<void(sqlite3_stmt*)>& bindValue);
    // Runs one change (false and the reason when it failed) where the store now lives.
    void change(const char* key, const std::function<bool(std::string&)>& attempt);
    bool detachAfterFailedWrite(const char* key, const std::string& error);
    bool writeBackPending(bool announce = true);
    void rememberFiles();
    bool fileWasSwapped() const;
    void takeValuesToTheFileNowThere();
    // The lookup's row for the key, or null when the key is absent.
    sqlite3_stmt* findValue(const char* key);
    // The row's value when its storage class is one the getter takes; else logs once.
    bool acceptable(sqlite3_stmt* row, const char* key, const char* asked, std::initializer_list<int> classes);

    std::string _path;
    sqlite3* _db = nullptr;
    // True while _db is a copy in memory standing in for a file that cannot be written.
    bool _onCopy = false;
    // Whether what the copy holds came from the file, so the changes may go back to it.
    bool _copyMayWriteBack = false;
    std::set<std::string> _pendingKeys;
    std::optional<FileIdentity> _fileIdentity;
    std::optional<FileIdentity> _walIdentity;
    std::set<std::string> _reportedKeys;
    sqlite3_stmt* _select = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _selectAll = nullptr;
};

}  // namespace engine
