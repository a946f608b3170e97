#pragma once

#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The persistent key-value store: one SQLite file, every setter committed at once
// (write-through), so each completed write survives the process being killed.
// Missing keys read as the given default (0, 0.0, "" or false unless stated).
// A file that is not a readable store of ours is moved aside and a fresh store is made.
class UserDefault {
public:
    // One stored entry as the automation dump shows it.
    struct Entry {
        std::string key;
        std::string type;  // "integer", "float", "double", "bool" or "string"
        std::string value; // the stored value as text
    };

    // Sets the database file. Call before first use; changing it closes the open store.
    // Without a path the store lives in memory only (and says so once in the log).
    static void setStoragePath(const std::string& filePath);
    static const std::string& getStoragePath();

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

    bool openStore(const std::string& path, std::string& whyUnusable);
    bool prepareStatements();
    void close();
    sqlite3_stmt* beginWrite(const char* key, const char* type);
    void finishWrite(sqlite3_stmt* statement, const char* key);
    // The lookup's row for the key, or null when the key is absent.
    sqlite3_stmt* findValue(const char* key);

    std::string _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _select = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _selectAll = nullptr;
};

} // namespace engine
