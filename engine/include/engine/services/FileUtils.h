#pragma once

#include "engine/core/Value.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class ResourceIndex;

// Finds and reads content files. A bare name is looked up in every search path in order,
// then in the resource root; the first existing file wins. Names are case-sensitive and
// may contain folders and spaces ("ui_escape/escape/ui_escape.plist", "a b.png"). The files
// under the resource root are listed once, when first looked for, and looked up in that
// list; files written there through writeStringToFile join it, while files put there by
// other means after the first lookup are seen once the root is set again.
class FileUtils {
public:
    static FileUtils* getInstance();
    // Forgets every setting (tests start from a clean state with this).
    static void destroyInstance();

    // The folder that relative search paths and the final fallback lookup are based on.
    void setDefaultResourceRootPath(const std::string& path);
    const std::string& getDefaultResourceRootPath() const { return _resourceRoot; }

    // Replaces the list; relative entries are taken relative to the resource root.
    void setSearchPaths(const std::vector<std::string>& searchPaths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    // The full path of an existing file, or "" when no search location holds it.
    std::string fullPathForFilename(const std::string& filename) const;
    // Resolves a name that another content file refers to (an atlas's texture, a font's
    // page image): first beside that file, then through the usual lookup. Such a name is
    // content, not code: one that is absolute or climbs out with ".." is refused (one log
    // line, ""), so a file cannot make the game read outside its content folders.
    std::string fullPathFromRelativeFile(const std::string& filename, const std::string& relativeToFile) const;
    // Whether a name stays inside whatever folder it is looked up in: relative, without "..".
    static bool staysInsideItsFolder(const std::string& filename);
    bool isFileExist(const std::string& filename) const;
    static bool isAbsolutePath(const std::string& path);

    // File contents; empty (with one log line) when the file is missing or unreadable.
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;
    // The contents of the file at a full path, within the content size cap; empty (with one
    // log line) when it is unreadable or too large. Looks nothing up, so any thread may call it.
    static std::vector<uint8_t> readContentFile(const std::string& fullPath);
    std::string getStringFromFile(const std::string& filename) const;

    // XML property lists. A missing or malformed file, or one whose root is not of the
    // asked kind, logs one line and yields an empty container.
    ValueMap getValueMapFromFile(const std::string& filename) const;
    ValueVector getValueVectorFromFile(const std::string& filename) const;
    static ValueMap getValueMapFromData(const char* data, size_t size);
    static ValueVector getValueVectorFromData(const char* data, size_t size);

    // Writes a whole file (creating missing parent folders); false on failure.
    bool writeStringToFile(const std::string& text, const std::string& fullPath) const;

    ~FileUtils();

private:
    FileUtils();
    std::string searchFor(const std::string& filename) const;
    // Whether a regular file is there, from the root's listing where it answers (the lock held).
    bool fileExistsLocked(const std::string& path) const;
    template <typename Container>
    Container plistFileOfKind(const std::string& filename, Value::Type kind) const;

    std::string _resourceRoot;
    std::vector<std::string> _searchPaths;
    mutable std::mutex _cacheMutex;
    mutable std::unordered_map<std::string, std::string> _fullPathCache;
    mutable std::unique_ptr<ResourceIndex> _rootIndex;  // made on the first lookup
};

}  // namespace engine
