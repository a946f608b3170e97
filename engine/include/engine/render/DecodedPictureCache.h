#pragma once
// Decoded pictures kept on disk, so a later launch reads pixels instead of decoding PNGs:
// one file a picture, named after a hash of the PNG's bytes, holding the RGBA pixels
// compressed with LZ4 and a checksum of them. A file that is damaged, of another format
// version or of other bytes is thrown away and written again. The cache is only ever a
// shortcut: a folder that is missing, unwritable or full just means decoding as before.
// Any thread may read and write it at once (a file is written aside and renamed in place).

#include "engine/render/RenderBackend.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class DecodedPictureCache {
public:
    static DecodedPictureCache* getInstance();

    // The folder the files live in (made when first written); "" turns the cache off.
    void setFolder(const std::string& folder);
    std::string getFolder() const;
    // The folder a user's cache belongs in: $XDG_CACHE_HOME/tavrel, else ~/.cache/tavrel;
    // "" when neither variable is set.
    static std::string defaultFolder();

    // The pixels stored for these PNG bytes; false when there are none (or none sound).
    bool load(const std::vector<uint8_t>& png, backend::Image& out);
    // Keeps the pixels decoded from these PNG bytes; false when they could not be written.
    bool store(const std::vector<uint8_t>& png, const backend::Image& image);

    // The file that holds (or would hold) the pixels of these PNG bytes; "" when off.
    std::string fileFor(const std::vector<uint8_t>& png) const;

    struct Counts {
        uint64_t hits = 0;
        uint64_t misses = 0;     // no file, or one thrown away
        uint64_t discarded = 0;  // damaged or stale files thrown away
        uint64_t writeFailures = 0;
    };
    Counts getCounts() const;

private:
    DecodedPictureCache() = default;

    mutable std::mutex _mutex;
    std::string _folder;
    std::atomic<uint64_t> _hits = 0, _misses = 0, _discarded = 0, _writeFailures = 0;
    std::atomic<uint64_t> _nextTemporary = 0;
};

}  // namespace engine
