#pragma once

#include "Manifest.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace contentcheck {

// What a resource folder offers the game, looked up the way the game looks: files through
// the engine's FileUtils with the launch search paths (then the resource root), frames
// through the engine's atlas reader for the atlases loaded at launch.
class ContentIndex {
public:
    ContentIndex(const std::string& root, const std::vector<std::string>& searchPaths);

    bool hasFile(const std::string& name) const;
    // Reads an atlas plist and checks its texture; returns an error text, or "" when it loaded.
    std::string loadAtlas(const std::string& atlas);
    // Whether the frame is in that atlas, or in any loaded atlas when atlas is empty.
    bool hasFrame(const std::string& name, const std::string& atlas) const;
    // Whether the game finds the entry the way its kind says it is asked for.
    bool provides(const ManifestEntry& entry) const;

private:
    std::map<std::string, std::set<std::string>> framesByAtlas_;
};

}  // namespace contentcheck
