/*
 * Reads the width and height that a PNG header declares and weighs them against the side and pixel
 * limits. imageSizeAllowed joins the two steps and logs a refusal. largestPngFileBytes works the
 * other way, from a picture size to an upper bound on its file.
 */
#include "ImageLimits.h"

#include "engine/Log.h"

#include <cstring>

namespace engine {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Signature, IHDR length and type, then width and height.
constexpr size_t kPngSizeEnd = 24;

uint32_t bigEndian32(const uint8_t* bytes) {
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
}

}  // namespace

// The length test comes first so that the compares and reads stay inside data. On false, width and
// height keep their old values.
bool readPngSize(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height) {
    if (size < kPngSizeEnd || std::memcmp(data, kPngSignature, sizeof kPngSignature) != 0 ||
        std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    width = bigEndian32(data + 16);
    height = bigEndian32(data + 20);
    return true;
}

bool imageSizeWithinLimits(uint32_t width, uint32_t height) {
    // Both limits apply: 8192x2048 just fits, while 8192x2049 passes on its sides and fails on
    // pixels.
    return width <= kMaxImageSide && height <= kMaxImageSide && uint64_t(width) * height <= kMaxImagePixels;
}

bool imageSizeAllowed(const std::vector<uint8_t>& encoded, const std::string& what) {
    uint32_t width = 0;
    uint32_t height = 0;
    if (!readPngSize(encoded.data(), encoded.size(), width, height)) return true;
    if (imageSizeWithinLimits(width, height)) return true;
    log("texture: \"%s\" declares %ux%u pixels, more than the %ux%u (and %llu pixels) an image may have", what.c_str(),
        width, height, kMaxImageSide, kMaxImageSide, static_cast<unsigned long long>(kMaxImagePixels));
    return false;
}

uint64_t largestPngFileBytes(uint32_t width, uint32_t height) {
    // The 1 is the filter byte of a row. 100x100 gives 80100 here and 145641 as the result.
    const uint64_t raw = uint64_t(height) * (1 + uint64_t(width) * 8);
    // Stored deflate blocks cost 5 bytes per 65535; chunk headers, palette, text: 64 KiB.
    return raw + raw / 65535 * 5 + 64 * 1024;
}

}  // namespace engine
