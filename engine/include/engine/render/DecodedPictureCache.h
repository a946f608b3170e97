#pragma once
// Decoded pictures kept on disk, so a later launch reads pixels instead of decoding PNGs:
// one file a picture, named after a hash of the PNG's bytes, holding the RGBA pixels
// compressed with LZ4 and a checksum of them. A file that is damaged, of another format
// version or of other bytes is thrown away and written again. The cache is only ever a
// shortcut: a folder that is missing, unwritable or full just means decoding as before.
//
// Only regular files are read: a file is opened without waiting on it (a FIFO has no
// writer) and without following a link, and judged by what was opened. A FIFO, a device, a
// link or a socket in a picture's place is thrown away and the picture decoded; a folder
// there is removed, or, when it cannot be, that picture is decoded each time and one line
// says so once a launch.
//
// The folder holds a subfolder a content version, named after a hash of the text the
// launcher gives for the version, whose launch mark is touched at each launch and, while a
// game reads or writes pictures, once an hour. Every version's pictures together are kept under a size: a read refreshes a
// file's time, so the least recently used, across launches and versions, go first, down to
// three quarters of the size, at launch and whenever this run's writes take its count past
// the size (a count kept as files come and go, so a write needs no scan). At launch, a version
// not launched for a day goes whole, as do pictures of the older layout (loose in the folder)
// as old. Only names the cache makes are ever removed.
//
// Games sharing the folder, of one content version or of several: a file is written aside
// under a name of its process and renamed into place, so no game reads half a file; a file
// removed while another game reads it stays whole for that reader (an open file outlives its
// name), and what one game prunes the other decodes and writes again. A version launched
// within the day is never removed whole, so a game of another version running beside keeps
// its pictures, bar the least recently used ones past the shared size. Each game counts its
// own writes between scans, so together they can pass the size by what they wrote since, until
// one of them next scans. Any thread may read and write at once.

#include "engine/render/RenderBackend.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class DecodedPictureCache {
public:
    // Four content versions whole: every picture of the game takes about 12 MiB in the cache
    // (the plays of every outcome together about 8.2 MiB, a normal clear 6.3 MiB).
    static constexpr uint64_t kDefaultSizeLimit = 48ull << 20;

    static DecodedPictureCache* getInstance();

    // The folder the files live in, and the content version the pictures come from; "" turns
    // the cache off. Marks the version launched and tidies the folder (see above).
    void setFolder(const std::string& folder, const std::string& contentVersion = "");
    std::string getFolder() const;
    // The folder a user's cache belongs in: $XDG_CACHE_HOME/tavrel, else ~/.cache/tavrel;
    // "" when neither variable is set.
    static std::string defaultFolder();

    // The bytes the folder's pictures may take, every version together (0: no bound). Takes
    // effect at the next setFolder or write.
    void setSizeLimit(uint64_t bytes);
    uint64_t getSizeLimit() const;

    // The pixels stored for these PNG bytes; false when there are none (or none sound).
    bool load(const std::vector<uint8_t>& png, backend::Image& out);
    // Keeps the pixels decoded from these PNG bytes; false when they could not be written.
    bool store(const std::vector<uint8_t>& png, const backend::Image& image);

    // The file that holds (or would hold) the pixels of these PNG bytes; "" when off.
    std::string fileFor(const std::vector<uint8_t>& png) const;

    struct Counts {
        uint64_t hits = 0;
        uint64_t misses = 0;     // no file, or one thrown away
        uint64_t discarded = 0;  // damaged or stale files, or other things in a file's place, thrown away
        uint64_t writeFailures = 0;
        uint64_t pruned = 0;   // least recently used files removed past the size
        uint64_t expired = 0;  // files removed with a content version no longer launched
        uint64_t bytes = 0;    // what the folder's pictures take, as far as this process knows
    };
    Counts getCounts() const;

private:
    DecodedPictureCache() = default;

    std::string versionFolder() const;
    bool read(const std::string& path, const std::vector<uint8_t>& png, uint32_t width, uint32_t height,
              backend::Image& out);
    void discard(const std::string& path, int64_t bytes);
    void removeFolderInPlace(const std::string& path);
    void prune(bool atLaunch);
    void refreshLaunchMarkHourly();

    mutable std::mutex _mutex;
    std::string _folder;
    std::string _version;  // the subfolder's name
    std::mutex _pruning;
    std::atomic<uint64_t> _sizeLimit = kDefaultSizeLimit;
    std::atomic<int64_t> _bytes = 0;
    std::atomic<int64_t> _markedAt = 0;  // steady clock, seconds
    std::atomic<bool> _toldOfFolderInPlace = false;
    std::atomic<uint64_t> _hits = 0, _misses = 0, _discarded = 0, _writeFailures = 0, _pruned = 0, _expired = 0;
    std::atomic<uint64_t> _nextTemporary = 0;
};

}  // namespace engine
