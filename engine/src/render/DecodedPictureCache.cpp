#include "engine/render/DecodedPictureCache.h"

#include "engine/core/Log.h"
#include "render/ImageLimits.h"

#include <lz4.h>
#include <unistd.h>
#include <xxhash.h>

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

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The whole file, if it is no larger than `limit`.
bool readWhole(const std::string& path, uint64_t limit, std::vector<char>& out) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) return false;
    if (std::fseek(file.get(), 0, SEEK_END) != 0) return false;
    const long size = std::ftell(file.get());
    if (size < 0 || uint64_t(size) > limit || std::fseek(file.get(), 0, SEEK_SET) != 0) return false;
    out.resize(std::size_t(size));
    return std::fread(out.data(), 1, out.size(), file.get()) == out.size();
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

}  // namespace

DecodedPictureCache* DecodedPictureCache::getInstance() {
    static DecodedPictureCache cache;
    return &cache;
}

void DecodedPictureCache::setFolder(const std::string& folder) {
    const std::lock_guard<std::mutex> lock(_mutex);
    _folder = folder;
}

std::string DecodedPictureCache::getFolder() const {
    const std::lock_guard<std::mutex> lock(_mutex);
    return _folder;
}

std::string DecodedPictureCache::defaultFolder() {
    const char* cacheHome = std::getenv("XDG_CACHE_HOME");
    if (cacheHome && *cacheHome == '/') return std::string(cacheHome) + "/tavrel";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return std::string(home) + "/.cache/tavrel";
    return "";
}

std::string DecodedPictureCache::fileFor(const std::vector<uint8_t>& png) const {
    const std::string folder = getFolder();
    if (folder.empty()) return "";
    const XXH128_hash_t key = keyOf(png);
    return folder + "/" + hex(key.high64) + hex(key.low64) + ".pic";
}

bool DecodedPictureCache::load(const std::vector<uint8_t>& png, backend::Image& out) {
    const std::string path = fileFor(png);
    if (path.empty()) return false;
    uint32_t width = 0, height = 0;
    if (!readPngSize(png.data(), png.size(), width, height) || !imageSizeWithinLimits(width, height)) return false;
    const uint64_t pixelBytes = uint64_t(width) * height * 4;
    std::vector<char> file;
    if (!readWhole(path, sizeof(Header) + uint64_t(LZ4_compressBound(int(pixelBytes))), file)) {
        ++_misses;
        return false;
    }
    Header header;
    bool sound = file.size() >= sizeof header;
    if (sound) std::memcpy(&header, file.data(), sizeof header);
    sound = sound && headerMatches(header, png, file.size());
    backend::Image image;
    if (sound) {
        image.width = int(width);
        image.height = int(height);
        image.pixels.resize(pixelBytes);
        const int unpacked =
            LZ4_decompress_safe(file.data() + sizeof header, reinterpret_cast<char*>(image.pixels.data()),
                                int(header.compressedBytes), int(pixelBytes));
        sound = unpacked == int(pixelBytes) && XXH3_64bits(image.pixels.data(), pixelBytes) == header.pixelsHash;
    }
    if (!sound) {
        // Damaged, cut short, of an older layout or of other bytes: decoding writes it anew.
        std::remove(path.c_str());
        ++_discarded;
        ++_misses;
        return false;
    }
    out = std::move(image);
    ++_hits;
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

    // Written aside under a name of this process and call, then renamed: a reader never
    // sees half a file, and two launches writing the same picture do not mix their bytes.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    const std::string aside = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++_nextTemporary);
    bool written = false;
    {
        File out(std::fopen(aside.c_str(), "wb"));
        if (out) {
            written = std::fwrite(file.data(), 1, file.size(), out.get()) == file.size();
            written = std::fflush(out.get()) == 0 && written;
            written = std::fclose(out.release()) == 0 && written;
        }
    }
    if (written && std::rename(aside.c_str(), path.c_str()) == 0) return true;
    std::remove(aside.c_str());
    if (_writeFailures++ == 0)
        log("picture cache: cannot write in \"%s\"; pictures are decoded each time", getFolder().c_str());
    return false;
}

DecodedPictureCache::Counts DecodedPictureCache::getCounts() const {
    return Counts{_hits.load(), _misses.load(), _discarded.load(), _writeFailures.load()};
}

}  // namespace engine
