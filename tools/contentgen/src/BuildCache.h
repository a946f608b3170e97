#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace contentgen {

uint64_t fnv1a(const std::string& data, uint64_t seed = 1469598103934665603ull);
std::string hexHash(uint64_t h);

// Remembers, per output file, the hash of the recipe that produced it, so an unchanged
// recipe is not drawn again. Kept as "hash path" lines in one file under the output root.
class BuildCache {
public:
    explicit BuildCache(std::string file);
    bool upToDate(const std::string& output, const std::string& hash, const std::string& outputPath) const;
    void record(const std::string& output, const std::string& hash);
    void save() const;

private:
    std::string file_;
    std::map<std::string, std::string> hashes_;
};

}  // namespace contentgen
