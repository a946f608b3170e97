/*
 * Works without state between calls: file names decide what an entry is, and modification times
 * stand for when it was last used or launched. markLaunched stamps a version, and lastLaunch later
 * reads that stamp when tidy runs with `atLaunch`. For each version folder tidy either calls
 * removeVersion or has gather add its pictures to one shared list; the loose files of the root
 * join that list last. Only then is the total known and the list sorted for pruning. Filesystem
 * calls report through error codes, so an entry that cannot be read is mostly passed over and the
 * walk goes on.
 */
#include "render/PictureCacheFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kPictureHexDigits = 32;
constexpr std::size_t kVersionHexDigits = 16;
constexpr std::string_view kPictureEnding = ".pic";
constexpr std::string_view kAsideEnding = ".tmp";

bool isLowerHex(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Tests only the first 36 characters, so that both full names and names with more behind them can
// build on it. The length is compared first because substr throws when its start lies past the end
// of the text.
bool startsAsPicture(const std::string& name) {
    const std::size_t stem = kPictureHexDigits + kPictureEnding.size();
    return name.size() >= stem && isLowerHex(std::string_view(name).substr(0, kPictureHexDigits)) &&
           std::string_view(name).substr(kPictureHexDigits, kPictureEnding.size()) == kPictureEnding;
}

struct Picture {
    fs::path path;
    uint64_t bytes = 0;
    // The file's modification time, which is what the pruning order goes by.
    fs::file_time_type used;
};

// Why an entry may go: names the cache makes, never anything else of a folder.
bool isOurs(const std::string& name) {
    return PictureCacheFolder::isPictureName(name) || PictureCacheFolder::isAsideName(name) ||
           name == PictureCacheFolder::kLaunchMark;
}

// Falls back from the mark's time to the folder's own, and from that to the latest possible time.
// A folder whose age cannot be read thus compares as newer than any cutoff and is kept.
fs::file_time_type lastLaunch(const fs::path& versionFolder) {
    std::error_code error;
    const fs::path mark = versionFolder / PictureCacheFolder::kLaunchMark;
    // symlink_status looks at the entry itself, so a link named like the mark does not lend the
    // time of its target.
    if (fs::is_regular_file(fs::symlink_status(mark, error))) {
        const fs::file_time_type when = fs::last_write_time(mark, error);
        if (!error) return when;
    }
    // A folder a writer made again after another game removed it has no mark yet.
    const fs::file_time_type when = fs::last_write_time(versionFolder, error);
    return error ? fs::file_time_type::max() : when;
}

// Every entry of ours goes, then the folder if nothing else is left in it.
uint64_t removeVersion(const fs::path& versionFolder) {
    uint64_t pictures = 0;
    std::error_code error;
    for (auto it = fs::directory_iterator(versionFolder, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code ignored;
        if (isOurs(name) && fs::remove_all(it->path(), ignored) > 0 && PictureCacheFolder::isPictureName(name))
            ++pictures;
    }
    // remove takes a directory only when it is empty; a foreign file inside makes it fail, and the
    // folder stays.
    fs::remove(versionFolder, error);
    return pictures;
}

// The pictures of one folder, but those last used before `picturesBefore`, which go (the
// older layout's); with `atLaunch`, leftovers of writers that died go too.
void gather(const fs::path& folder, bool atLaunch, fs::file_time_type picturesBefore, std::vector<Picture>& pictures,
            uint64_t& expired) {
    const fs::file_time_type now = fs::file_time_type::clock::now();
    std::error_code error;
    for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code ignored;
        // is_regular_file follows links, so links are turned away separately; folders, such as the
        // versions met when walking the root, stop here too.
        if (!it->is_regular_file(ignored) || it->is_symlink(ignored)) continue;
        const fs::file_time_type used = it->last_write_time(ignored);
        if (ignored) continue;
        if (PictureCacheFolder::isAsideName(name)) {
            // Age tells a dead writer from a live one: at launch a file last written 61 minutes
            // ago goes, one of 59 minutes stays for the writer that may still be busy with it.
            if (atLaunch && used < now - PictureCacheFolder::kAsideKept) fs::remove(it->path(), ignored);
        } else if (PictureCacheFolder::isPictureName(name)) {
            // With file_time_type::min() as the cutoff nothing is older, which is how callers
            // switch this removal off.
            if (used < picturesBefore) {
                if (fs::remove(it->path(), ignored)) ++expired;
                continue;
            }
            const uint64_t bytes = it->file_size(ignored);
            // A picture whose size cannot be read is left out of both the total and the pruning,
            // so the two stay in agreement.
            if (!ignored) pictures.push_back({it->path(), bytes, used});
        }
    }
}

uint64_t sizeOf(const std::vector<Picture>& pictures) {
    uint64_t bytes = 0;
    for (const Picture& picture : pictures) bytes += picture.bytes;
    return bytes;
}

}  // namespace

bool PictureCacheFolder::isPictureName(const std::string& name) {
    // The exact length keeps files still being written, which begin the same way, from counting as
    // pictures.
    return name.size() == kPictureHexDigits + kPictureEnding.size() && startsAsPicture(name);
}

bool PictureCacheFolder::isAsideName(const std::string& name) {
    const std::size_t stem = kPictureHexDigits + kPictureEnding.size();
    // Whatever follows ".tmp" is accepted, so a writer's own suffix still matches. startsAsPicture
    // has already ensured that `stem` lies within the name.
    return startsAsPicture(name) && std::string_view(name).substr(stem, kAsideEnding.size()) == kAsideEnding;
}

bool PictureCacheFolder::isVersionName(const std::string& name) {
    return name.size() == kVersionHexDigits && isLowerHex(name);
}

bool PictureCacheFolder::markLaunched(const fs::path& versionFolder) {
    std::error_code error;
    // The result is not looked at here: without the folder the open below fails too, and the
    // function returns false.
    fs::create_directories(versionFolder, error);
    const fs::path mark = versionFolder / kLaunchMark;
    // The second round is for a mark that had to be cleared away first: the open then creates a
    // new file.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Never waits on what stands there, and never writes through a link.
        const int fd = ::open(mark.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
        struct stat info {};
        // The file type is checked on the open descriptor, so it is the very file that gets
        // stamped. futimens with a null pointer sets its times to now and leaves the content
        // alone.
        const bool touched =
            fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::futimens(fd, nullptr) == 0;
        if (fd >= 0) ::close(fd);
        if (touched) return true;
        // Something else in the mark's place (a folder, a FIFO, a link): ours to replace.
        fs::remove_all(mark, error);
    }
    return false;
}

PictureCacheFolder::Tidied PictureCacheFolder::tidy(const fs::path& root, const std::string& current, uint64_t bound,
                                                    uint64_t keep, bool atLaunch) {
    Tidied tidied;
    std::vector<Picture> pictures;
    const fs::file_time_type now = fs::file_time_type::clock::now();
    const fs::file_time_type notLaunchedSince = now - kVersionKept;
    std::error_code error;
    for (auto it = fs::directory_iterator(root, error); !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code ignored;
        // A link is skipped even when it leads to a folder, so tidying stays inside `root`.
        if (!isVersionName(name) || it->is_symlink(ignored) || !it->is_directory(ignored)) continue;
        // With kVersionKept at 24 hours, a version launched 25 hours ago goes and one of 23 hours
        // stays; `current` stays whatever its mark says.
        if (atLaunch && name != current && lastLaunch(it->path()) < notLaunchedSince) {
            tidied.expired += removeVersion(it->path());
            continue;
        }
        gather(it->path(), atLaunch, fs::file_time_type::min(), pictures, tidied.expired);
    }
    // Loose pictures have no launch mark, so their own times are held against the same cutoff.
    gather(root, atLaunch, atLaunch ? notLaunchedSince : fs::file_time_type::min(), pictures, tidied.expired);

    tidied.bytes = sizeOf(pictures);
    // Two limits keep pruning from running at every small excess. With bound 100, keep 80 and
    // pictures of 30, 30, 30 and 20 bytes, the total of 110 passes the bound; removing the oldest
    // 30 leaves 80, and the loop stops.
    if (bound == 0 || tidied.bytes <= bound) return tidied;
    // Equal times are ordered by path, so the order does not depend on how the directory was
    // listed.
    std::sort(pictures.begin(), pictures.end(),
              [](const Picture& a, const Picture& b) { return a.used != b.used ? a.used < b.used : a.path < b.path; });
    for (const Picture& picture : pictures) {
        if (tidied.bytes <= keep) break;
        std::error_code ignored;
        // Gone already when another game pruned it first: it counts for that game.
        if (fs::remove(picture.path, ignored)) ++tidied.pruned;
        tidied.bytes -= picture.bytes;
    }
    return tidied;
}

}  // namespace engine
