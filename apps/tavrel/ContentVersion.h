#pragma once

#include <filesystem>
#include <string>

namespace tavrel {

// What tells one build of the game's content from another: the records the content
// generator keeps beside what it drew (a hash per picture, atlas, font and particle file of
// its recipe and of the generator), which change whenever any of them does. The picture
// cache keeps each version's pictures apart, so a version no longer installed can go whole.
class ContentVersion {
public:
    // The records' text, in a fixed order; "" for content without them (then every such
    // content shares one version and only the cache's size bound retires its pictures).
    static std::string of(const std::filesystem::path& resources);
};

}  // namespace tavrel
