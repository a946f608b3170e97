#include "DataPaths.h"

#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace tavrel {

namespace {

std::filesystem::path homeDir() {
    // An empty HOME counts as unset; the user database is asked next, and the current folder is
    // the last resort.
    if (const char* home = std::getenv("HOME"); home && *home) {
        return home;
    }
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) {
        return entry->pw_dir;
    }
    return std::filesystem::current_path();
}

bool isFolder(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

// What the title shows and reads at once: its configuration document, its pictures and the
// stage select's backdrop. A page that fetches the rest later has these from the start (the
// outline font comes with the stage's part: neither screen writes with it).
constexpr const char* kTitleContent[] = {
    "tavrel/json/android.json",
    "ui_top/top_illust.png",
    "ui_top/top_logo_japanese.png",
    "ui_stage/stage_background.png",
};
constexpr size_t kMissingNamed = 2;

}  // namespace

std::filesystem::path DataPaths::defaultDataDir() {
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::filesystem::path(xdg) / "tavrel";
    }
    return homeDir() / ".local" / "share" / "tavrel";
}

std::string DataPaths::missingContent(const std::filesystem::path& resources) {
    std::vector<std::string> missing;
    for (const char* name : kTitleContent) {
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(resources / name, ignored)) missing.push_back(name);
    }
    std::string text;
    for (size_t i = 0; i < missing.size() && i < kMissingNamed; ++i) {
        if (i > 0) text += missing.size() == 2 ? " and " : ", ";
        text += missing[i];
    }
    if (missing.size() > kMissingNamed) text += " and " + std::to_string(missing.size() - kMissingNamed) + " more";
    return text;
}

std::optional<std::filesystem::path> DataPaths::findResources(const std::optional<std::string>& requested) {
    if (requested) {
        // A folder asked for by name is used or refused; it never falls back to the candidates
        // below.
        return isFolder(*requested) ? std::optional(std::filesystem::absolute(*requested)) : std::nullopt;
    }
    std::vector<std::filesystem::path> candidates;
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // Two steps up drop the program's name and its folder: /opt/x/bin/tavrel gives /opt/x, so
        // /opt/x/Resources is tried before /opt/x/share/tavrel/Resources.
        const auto prefix = program.parent_path().parent_path();
        candidates.push_back(prefix / "Resources");                       // the build tree
        candidates.push_back(prefix / "share" / "tavrel" / "Resources");  // an installed copy
    }
    candidates.emplace_back(TAVREL_INSTALLED_RESOURCES_DIR);
    for (const auto& candidate : candidates) {
        if (isFolder(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace tavrel
