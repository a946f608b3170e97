/*
 * Judges encoded images from their chunk headers alone, without decoding pixels. admitImage runs
 * imageProblem, which checks signature, header, size and later chunks in that order, and only then
 * reserves the decoded size from the budget. The size helpers also stand alone for callers that
 * hold just the first bytes of a stream.
 */
#include "render/ImageLimits.h"

#include "engine/core/Log.h"
#include "render/ImageBudget.h"

#include <cstring>

namespace engine {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Signature, IHDR length and type, then width and height.
constexpr size_t kPngSizeEnd = 24;
constexpr size_t kSignatureBytes = 8;
// Length, type and CRC around every chunk's body.
constexpr size_t kChunkFrame = 12;
constexpr uint32_t kHeaderBodyBytes = 13;
// PNG limits a chunk's length to 2^31 - 1.
constexpr uint32_t kLargestChunk = 0x7FFFFFFF;

// The casts come before the shifts because a uint8_t promotes to signed int, where a high byte
// moved up by 24 could overflow.
uint32_t bigEndian32(const uint8_t* bytes) {
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
}

// Walks the chunks after the header; a stream cut short ends the walk (the decoder refuses it).
std::string laterChunkProblem(const std::vector<uint8_t>& encoded) {
    // The first chunk after the header starts at 8 + 12 + 13 = 33. A body of 100 bytes there puts
    // the next chunk at 145.
    size_t at = kSignatureBytes + kChunkFrame + kHeaderBodyBytes;
    while (at + kChunkFrame <= encoded.size()) {
        const uint32_t length = bigEndian32(&encoded[at]);
        if (length > kLargestChunk) return "a chunk longer than PNG allows";
        if (std::memcmp(&encoded[at + 4], "IHDR", 4) == 0) return "a second header";
        // Whatever follows the end chunk is not looked at.
        if (std::memcmp(&encoded[at + 4], "IEND", 4) == 0) return {};
        at += kChunkFrame + length;
    }
    return {};
}

}  // namespace

// Needs only the first 24 bytes, so it works on a stream still being inflated. On false, width and
// height are left as they were.
bool readPngSize(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height) {
    if (size < kPngSizeEnd || std::memcmp(data, kPngSignature, sizeof kPngSignature) != 0 ||
        std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    width = bigEndian32(data + 16);
    height = bigEndian32(data + 20);
    return true;
}

bool imageSizeWithinLimits(uint32_t width, uint32_t height) {
    // Both tests matter: 8192x2048 is exactly the most pixels allowed, while 8192x8192 passes on
    // its sides and fails on its area. The product is taken in 64 bits so it cannot wrap.
    return width <= kMaxImageSide && height <= kMaxImageSide && uint64_t(width) * height <= kMaxImagePixels;
}

std::string imageProblem(const std::vector<uint8_t>& encoded, uint32_t& width, uint32_t& height) {
    if (encoded.size() < kSignatureBytes || std::memcmp(encoded.data(), kPngSignature, kSignatureBytes) != 0)
        return "it is not a PNG image, the only format decoded";
    if (!readPngSize(encoded.data(), encoded.size(), width, height) ||
        bigEndian32(&encoded[kSignatureBytes]) != kHeaderBodyBytes)
        return "its PNG stream does not open with a whole header";
    // Zero has to be caught here, since imageSizeWithinLimits accepts it.
    if (width == 0 || height == 0) return "it declares no pixels";
    if (!imageSizeWithinLimits(width, height))
        return "it declares " + std::to_string(width) + "x" + std::to_string(height) + " pixels, more than the " +
               std::to_string(kMaxImageSide) + "x" + std::to_string(kMaxImageSide) + " (and " +
               std::to_string(kMaxImagePixels) + " pixels) an image may have";
    if (const std::string later = laterChunkProblem(encoded); !later.empty()) return "its PNG stream holds " + later;
    return {};
}

bool admitImage(const std::vector<uint8_t>& encoded, const std::string& what, ImageBudget& budget, uint64_t& charge) {
    // Cleared first, so after any refusal the caller holds a charge of 0 and has nothing to give
    // back.
    charge = 0;
    if (encoded.empty()) return false;
    uint32_t width = 0;
    uint32_t height = 0;
    if (const std::string problem = imageProblem(encoded, width, height); !problem.empty()) {
        log("texture: \"%s\" is not decoded: %s", what.c_str(), problem.c_str());
        return false;
    }
    const uint64_t bytes = uint64_t(width) * height * 4;
    // The budget logs its own refusal, so no second line is written here.
    if (!budget.reserve(bytes, what)) return false;
    charge = bytes;
    return true;
}

uint64_t largestPngFileBytes(uint32_t width, uint32_t height) {
    // Each row is one filter byte plus 8 bytes per pixel. For 100x100 that is 80100, plus 5 for
    // one full block and 65536 for the rest: 145641 bytes.
    const uint64_t raw = uint64_t(height) * (1 + uint64_t(width) * 8);
    // Stored deflate blocks cost 5 bytes per 65535; chunk headers, palette, text: 64 KiB.
    return raw + raw / 65535 * 5 + 64 * 1024;
}

}  // namespace engine
