#include "services/ResourceIndex.h"

#include <filesystem>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Far beyond the game's content; a root pointed at a whole disk by mistake stops here.
constexpr std::size_t kMaxEntries = 100000;
constexpr int kMaxDepth = 24;

}  // namespace

ResourceIndex::ResourceIndex(const std::string& root) {
    if (root.empty()) return;
    _prefix = root.back() == '/' ? root : root + "/";
    std::error_code error;
    auto it = fs::recursive_directory_iterator(_prefix, fs::directory_options::follow_directory_symlink, error);
    std::size_t entries = 0;
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (++entries > kMaxEntries || it.depth() > kMaxDepth) return;
        std::error_code typeError;
        if (it->is_regular_file(typeError)) _files.insert(it->path().string());
    }
    _usable = !error;
    if (!_usable) _files.clear();
}

bool ResourceIndex::covers(const std::string& path) const {
    if (!_usable || path.size() <= _prefix.size() || path.compare(0, _prefix.size(), _prefix) != 0) return false;
    // Below the folder, only plain names: "." and ".." parts and doubled slashes may lead
    // elsewhere, and the listing spells none of them.
    const std::string_view rest(path.data() + _prefix.size(), path.size() - _prefix.size());
    return rest.front() != '.' && rest.find("/.") == std::string_view::npos &&
           rest.find("//") == std::string_view::npos && rest.front() != '/';
}

void ResourceIndex::add(const std::string& path) {
    if (covers(path)) _files.insert(path);
}

}  // namespace engine
