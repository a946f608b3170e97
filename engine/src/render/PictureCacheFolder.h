#pragma once
// The decoded-picture cache's folder as a whole, apart from reading and writing a picture:
// one subfolder a content version with its launch mark, versions that are no longer
// launched, leftovers of writers that died, and the size of every version's pictures
// together, kept under a bound by removing the least recently used first. Only names the
// cache itself makes are ever removed, so a folder named by mistake loses nothing else.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

class PictureCacheFolder {
public:
    // A version launched within this long is kept whole, whichever game last launched it.
    static constexpr std::chrono::hours kVersionKept{24};
    // A file still being written aside after this long belongs to a writer that died.
    static constexpr std::chrono::hours kAsideKept{1};
    static constexpr const char* kLaunchMark = "last-launch";

    // "<32 hex digits>.pic": a picture's file; such a name followed by ".tmp": one being written.
    static bool isPictureName(const std::string& name);
    static bool isAsideName(const std::string& name);
    // 16 hex digits: a content version's subfolder.
    static bool isVersionName(const std::string& name);

    // Touches the version's launch mark (making the folder); false when it cannot.
    static bool markLaunched(const std::filesystem::path& versionFolder);

    struct Tidied {
        uint64_t bytes = 0;    // the pictures that remain, every version together
        uint64_t pruned = 0;   // pictures removed, least recently used first, past the bound
        uint64_t expired = 0;  // pictures removed with a version no longer launched
    };
    // Sizes up every version's pictures and, past `bound` (0: none), removes the least
    // recently used until at most `keep` bytes remain. With `atLaunch`, first removes the
    // versions other than `current` not launched within kVersionKept, pictures of the
    // older layout (loose in the folder) as old as that, and leftovers of dead writers.
    static Tidied tidy(const std::filesystem::path& root, const std::string& current, uint64_t bound, uint64_t keep,
                       bool atLaunch);
};

}  // namespace engine
