/*
 * Builds a version text by joining the names and bytes of the generator records found directly in
 * one folder, so equal records give equal versions.
 */
#include "ContentVersion.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace tavrel {

namespace {

// Far more than the records of the whole game take: a file past it is no record of ours.
constexpr std::uintmax_t kMostRecordBytes = 4u << 20;

}  // namespace

std::string ContentVersion::of(const std::filesystem::path& resources) {
    std::vector<std::filesystem::path> records;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(resources, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        // One entry's errors are kept apart from the error that ends the walk. A failed file_size
        // yields the largest uintmax_t, so that entry fails the size test.
        std::error_code ignored;
        const std::string name = it->path().filename().string();
        if (name.starts_with(".contentgen-") && it->is_regular_file(ignored) &&
            it->file_size(ignored) <= kMostRecordBytes)
            records.push_back(it->path());
    }
    // Directory order is unspecified; without sorting, the same records could give different
    // texts.
    std::sort(records.begin(), records.end());
    std::string version;
    for (const auto& record : records) {
        std::ifstream in(record, std::ios::binary);
        version += record.filename().string() + "\n";
        version.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return version;
}

}  // namespace tavrel
