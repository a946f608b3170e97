#pragma once
// Every file under the resource folder, listed once: looking a name up along the search
// path asks this list instead of the file system, so names that a folder lacks (most of
// them, with several search paths) cost no system call. Content does not change while the
// game runs; files the engine writes itself are added, and paths outside the folder, or
// spelled with "." or ".." parts, are still asked of the file system.

#include <cstddef>
#include <string>
#include <unordered_set>

namespace engine {

class ResourceIndex {
public:
    // Lists the folder; a folder too large or unreadable to list leaves the index unusable,
    // and every lookup then goes to the file system.
    explicit ResourceIndex(const std::string& root);

    // Whether the index answers for this path; the answer is then contains().
    bool covers(const std::string& path) const;
    bool contains(const std::string& path) const { return _files.count(path) > 0; }
    void add(const std::string& path);

private:
    std::string _prefix;  // the folder with one trailing slash
    bool _usable = false;
    std::unordered_set<std::string> _files;
};

}  // namespace engine
