#pragma once

#include <string>
#include <vector>

namespace contentcheck {

// One name the game can ask for. Kinds: "file" (through the search paths), "frame" (in the
// named atlas, or in any when none is named), "both", and the sound, font and particle
// kinds "music", "effect", "font", "particle", "data", which are files too.
struct ManifestEntry {
    std::string kind;
    std::string name;
    std::string atlas;
    int line = 0;
};

// Resources/manifest.txt: "kind | name [| atlas]" lines; the "searchpath" and "atlas" kinds
// give the search order and the atlases loaded at launch, in order.
struct Manifest {
    std::vector<std::string> searchPaths;
    std::vector<std::string> atlases;
    std::vector<ManifestEntry> entries;

    // Throws std::runtime_error naming the file and line of a malformed entry.
    static Manifest read(const std::string& path);
};

}  // namespace contentcheck
