#include "engine/render/DecodedPictureCache.h"

#include "engine/core/Log.h"
#include "render/ImageLimits.h"
#include "render/PictureCacheFolder.h"

#include <fcntl.h>
#include <lz4.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace engine {

namespace {

// Bumped whenever the layout or the meaning of the pixels changes: older files are stale.
constexpr char kMagic[8] = {'T', 'V', 'P', 'I', 'C', 'L', 'Z', '1'};

struct Header {
    char magic[8];
    uint32_t width;
    uint32_t height;
    uint64_t pngBytes;
    uint64_t keyLow;
    uint64_t keyHigh;
    uint64_t compressedBytes;
    uint64_t pixelsHash;
};

XXH128_hash_t keyOf(const std::vector<uint8_t>& png) { return XXH3_128bits(png.data(), png.size()); }

std::string hex(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

int64_t steadySeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class Descriptor {
public:
    explicit Descriptor(int fd) : _fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    int get() const { return _fd; }
    // The close's own verdict, which is where a full disk may first show.
    bool close() {
        const int fd = _fd;
        _fd = -1;
        return ::close(fd) == 0;
    }

private:
    int _fd;
};

enum class Found {
    kNothing,
    kFile,
    kFolder,
    kOther
};

// What stands at the path, opened for reading without waiting on a FIFO's writer, without
// following a link and without a terminal becoming ours. Only kFile leaves `file` open.
Found openForReading(const std::string& path, std::unique_ptr<Descriptor>& file, struct stat& info) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // No file, or no descriptor to spare right now: neither says anything of the file.
        const bool nothing = errno == ENOENT || errno == ENOTDIR || errno == EMFILE || errno == ENFILE ||
                             errno == ENOMEM || errno == EINTR;
        return nothing ? Found::kNothing : Found::kOther;
    }
    file = std::make_unique<Descriptor>(fd);
    if (::fstat(fd, &info) != 0) return Found::kOther;
    if (S_ISDIR(info.st_mode)) return Found::kFolder;
    return S_ISREG(info.st_mode) ? Found::kFile : Found::kOther;
}

// Exactly `size` bytes from the start of the file, read however the kernel hands them out.
bool readExactly(int fd, std::size_t size, std::vector<char>& out) {
    out.resize(size);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, out.data() + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += std::size_t(n);
    }
    return true;
}

bool writeAll(int fd, const std::vector<char>& bytes) {
    std::size_t put = 0;
    while (put < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + put, bytes.size() - put);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        put += std::size_t(n);
    }
    return true;
}

bool headerMatches(const Header& header, const std::vector<uint8_t>& png, std::size_t fileBytes) {
    const XXH128_hash_t key = keyOf(png);
    uint32_t width = 0, height = 0;
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.pngBytes != png.size() ||
        header.keyLow != key.low64 || header.keyHigh != key.high64)
        return false;
    // The pixels must be the picture the PNG declares, never a size of the file's own.
    if (!readPngSize(png.data(), png.size(), width, height) || header.width != width || header.height != height ||
        !imageSizeWithinLimits(width, height))
        return false;
    return header.compressedBytes == fileBytes - sizeof(Header);
}

// The pixels the file holds, when they are whole and those of this PNG.
bool unpack(const std::vector<char>& file, const std::vector<uint8_t>& png, uint32_t width, uint32_t height,
            backend::Image& image) {
    Header header;
    if (file.size() < sizeof header) return false;
    std::memcpy(&header, file.data(), sizeof header);
    if (!headerMatches(header, png, file.size())) return false;
    const uint64_t pixelBytes = uint64_t(width) * height * 4;
    image.width = int(width);
    image.height = int(height);
    image.pixels.resize(pixelBytes);
    const int unpacked = LZ4_decompress_safe(file.data() + sizeof header, reinterpret_cast<char*>(image.pixels.data()),
                                             int(header.compressedBytes), int(pixelBytes));
    return unpacked == int(pixelBytes) && XXH3_64bits(image.pixels.data(), pixelBytes) == header.pixelsHash;
}

}  // namespace

DecodedPictureCache* DecodedPictureCache::getInstance() {
    static DecodedPictureCache cache;
    return &cache;
}

void DecodedPictureCache::setFolder(const std::string& folder, const std::string& contentVersion) {
    {
        const std::lock_guard<std::mutex> lock(_mutex);
        _folder = folder;
        _version = hex(XXH3_64bits(contentVersion.data(), contentVersion.size()));
    }
    _bytes = 0;
    _toldOfFolderInPlace = false;
    if (folder.empty()) return;
    // A folder that cannot be made now is told of by the first write, as before.
    PictureCacheFolder::markLaunched(versionFolder());
    _markedAt = steadySeconds();
    prune(true);
}

std::string DecodedPictureCache::getFolder() const {
    const std::lock_guard<std::mutex> lock(_mutex);
    return _folder;
}

std::string DecodedPictureCache::versionFolder() const {
    const std::lock_guard<std::mutex> lock(_mutex);
    return _folder.empty() ? "" : _folder + "/" + _version;
}

std::string DecodedPictureCache::defaultFolder() {
    const char* cacheHome = std::getenv("XDG_CACHE_HOME");
    if (cacheHome && *cacheHome == '/') return std::string(cacheHome) + "/tavrel";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return std::string(home) + "/.cache/tavrel";
    return "";
}

void DecodedPictureCache::setSizeLimit(uint64_t bytes) { _sizeLimit = bytes; }

uint64_t DecodedPictureCache::getSizeLimit() const { return _sizeLimit; }

std::string DecodedPictureCache::fileFor(const std::vector<uint8_t>& png) const {
    const std::string folder = versionFolder();
    if (folder.empty()) return "";
    const XXH128_hash_t key = keyOf(png);
    return folder + "/" + hex(key.high64) + hex(key.low64) + ".pic";
}

void DecodedPictureCache::discard(const std::string& path, int64_t bytes) {
    // Unlinking a link or a FIFO removes the name only: whatever it led to is left alone.
    if (::unlink(path.c_str()) == 0) _bytes -= bytes;
    ++_discarded;
}

void DecodedPictureCache::removeFolderInPlace(const std::string& path) {
    std::error_code error;
    std::filesystem::remove_all(path, error);
    if (!error) {
        ++_discarded;
        return;
    }
    if (!_toldOfFolderInPlace.exchange(true))
        log("picture cache: a folder stands where \"%s\" belongs and cannot be removed; that picture is "
            "decoded each time",
            path.c_str());
}

void DecodedPictureCache::prune(bool atLaunch) {
    const std::lock_guard<std::mutex> pruning(_pruning);
    const uint64_t bound = _sizeLimit;
    // A write that waited for another's pass finds the room made already.
    if (!atLaunch && (bound == 0 || _bytes <= int64_t(bound))) return;
    std::string folder, version;
    {
        const std::lock_guard<std::mutex> lock(_mutex);
        folder = _folder;
        version = _version;
    }
    if (folder.empty()) return;
    // The scan stands for what was counted before it; what other threads write or throw away
    // meanwhile stays counted (twice, if the scan saw it too: too much, never too little).
    const int64_t counted = _bytes;
    const PictureCacheFolder::Tidied tidied = PictureCacheFolder::tidy(folder, version, bound, bound / 4 * 3, atLaunch);
    _bytes += int64_t(tidied.bytes) - counted;
    _pruned += tidied.pruned;
    _expired += tidied.expired;
}

void DecodedPictureCache::refreshLaunchMarkHourly() {
    constexpr int64_t kHour = 3600;
    const int64_t now = steadySeconds();
    int64_t marked = _markedAt;
    if (now - marked < kHour || !_markedAt.compare_exchange_strong(marked, now)) return;
    // A game running for days keeps its version from looking as if no one launched it.
    PictureCacheFolder::markLaunched(versionFolder());
}

bool DecodedPictureCache::load(const std::vector<uint8_t>& png, backend::Image& out) {
    const std::string path = fileFor(png);
    if (path.empty()) return false;
    uint32_t width = 0, height = 0;
    if (!readPngSize(png.data(), png.size(), width, height) || !imageSizeWithinLimits(width, height)) return false;
    if (!read(path, png, width, height, out)) {
        ++_misses;
        return false;
    }
    ++_hits;
    refreshLaunchMarkHourly();
    return true;
}

bool DecodedPictureCache::read(const std::string& path, const std::vector<uint8_t>& png, uint32_t width,
                               uint32_t height, backend::Image& out) {
    std::unique_ptr<Descriptor> file;
    struct stat info {};
    switch (openForReading(path, file, info)) {
    case Found::kNothing: return false;
    case Found::kFolder: removeFolderInPlace(path); return false;
    case Found::kOther: discard(path, 0); return false;
    case Found::kFile: break;
    }
    const uint64_t mostBytes = sizeof(Header) + uint64_t(LZ4_compressBound(int(uint64_t(width) * height * 4)));
    std::vector<char> bytes;
    backend::Image image;
    if (uint64_t(info.st_size) > mostBytes || !readExactly(file->get(), std::size_t(info.st_size), bytes) ||
        !unpack(bytes, png, width, height, image)) {
        // Damaged, cut short, of an older layout or of other bytes: decoding writes it anew.
        discard(path, info.st_size);
        return false;
    }
    // Its time is when it was last used: pruning lets the longest unused go first.
    ::futimens(file->get(), nullptr);
    out = std::move(image);
    return true;
}

bool DecodedPictureCache::store(const std::vector<uint8_t>& png, const backend::Image& image) {
    const std::string path = fileFor(png);
    if (path.empty() || image.empty()) return false;
    uint32_t width = 0, height = 0;
    if (!readPngSize(png.data(), png.size(), width, height) || width != uint32_t(image.width) ||
        height != uint32_t(image.height) || image.pixels.size() != std::size_t(width) * height * 4)
        return false;
    const int pixelBytes = int(image.pixels.size());
    std::vector<char> file(sizeof(Header) + std::size_t(LZ4_compressBound(pixelBytes)));
    const int packed = LZ4_compress_default(reinterpret_cast<const char*>(image.pixels.data()),
                                            file.data() + sizeof(Header), pixelBytes, LZ4_compressBound(pixelBytes));
    if (packed <= 0) return false;
    file.resize(sizeof(Header) + std::size_t(packed));
    const XXH128_hash_t key = keyOf(png);
    Header header;
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.width = width;
    header.height = height;
    header.pngBytes = png.size();
    header.keyLow = key.low64;
    header.keyHigh = key.high64;
    header.compressedBytes = uint64_t(packed);
    header.pixelsHash = XXH3_64bits(image.pixels.data(), image.pixels.size());
    std::memcpy(file.data(), &header, sizeof header);

    // Written aside under a name of this process and call, made new (never a name that stood
    // there already), then renamed: a reader never sees half a file, and two launches
    // writing the same picture do not mix their bytes.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    const std::string aside = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++_nextTemporary);
    bool written = false;
    {
        Descriptor out(::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666));
        if (out.get() >= 0) written = writeAll(out.get(), file) && out.close();
    }
    if (written && std::rename(aside.c_str(), path.c_str()) == 0) {
        refreshLaunchMarkHourly();
        if ((_bytes += int64_t(file.size())) > int64_t(_sizeLimit.load()) && _sizeLimit > 0) prune(false);
        return true;
    }
    const bool folderInPlace = written && (errno == EISDIR || errno == ENOTEMPTY || errno == EEXIST);
    std::remove(aside.c_str());
    if (folderInPlace) {
        // Said once already when the read found it; only the one picture is decoded each time.
        ++_writeFailures;
        removeFolderInPlace(path);
        return false;
    }
    if (_writeFailures++ == 0)
        log("picture cache: cannot write in \"%s\"; pictures are decoded each time", getFolder().c_str());
    return false;
}

DecodedPictureCache::Counts DecodedPictureCache::getCounts() const {
    return Counts{_hits.load(),
                  _misses.load(),
                  _discarded.load(),
                  _writeFailures.load(),
                  _pruned.load(),
                  _expired.load(),
                  uint64_t(std::max<int64_t>(0, _bytes.load()))};
}

}  // namespace engine
