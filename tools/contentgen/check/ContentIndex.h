#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace contentcheck {

// What a resource folder offers the game: files found through the search paths (then the
// resource root, as the engine searches), and the frames of the atlases loaded at launch.
class ContentIndex {
public:
    ContentIndex(std::string root, std::vector<std::string> searchPaths);

    // The full path the name resolves to, or "" when no search path holds it.
    std::string resolveFile(const std::string& name) const;
    // Loads an atlas plist (a resource-root path) and its texture; returns an error
    // text, or "" when it loaded.
    std::string loadAtlas(const std::string& atlas);
    // Whether the frame is in that atlas, or in any loaded atlas when atlas is empty.
    bool hasFrame(const std::string& name, const std::string& atlas) const;

private:
    std::string root_;
    std::vector<std::string> searchPaths_;
    std::map<std::string, std::set<std::string>> framesByAtlas_;
};

}  // namespace contentcheck
