/*
 * Keeps a text table of recipe hashes that decides whether an output must be made again. The
 * constructor loads it, upToDate compares against it, record changes only memory, and save writes
 * it back, so new records are lost unless save follows.
 */
#include "BuildCache.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace contentgen {

uint64_t fnv1a(const std::string& data, uint64_t seed) {
    uint64_t h = seed;
    for (unsigned char c : data) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string hexHash(uint64_t h) {
    char buf[17];
    snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

BuildCache::BuildCache(std::string file) : file_(std::move(file)) {
    std::ifstream in(file_);
    // Only the blanks before the path are skipped, so a path may contain spaces.
    std::string hash, path;
    while (in >> hash && std::getline(in >> std::ws, path)) hashes_[path] = hash;
}

bool BuildCache::upToDate(const std::string& output, const std::string& hash, const std::string& outputPath) const {
    auto it = hashes_.find(output);
    return it != hashes_.end() && it->second == hash && std::filesystem::exists(outputPath);
}

void BuildCache::record(const std::string& output, const std::string& hash) { hashes_[output] = hash; }

void BuildCache::save() const {
    std::string tmp = file_ + ".tmp";
    {
        // The block closes the stream before the rename replaces the old table.
        std::ofstream out(tmp, std::ios::trunc);
        for (const auto& [path, hash] : hashes_) out << hash << ' ' << path << '\n';
    }
    std::filesystem::rename(tmp, file_);
}

}  // namespace contentgen
