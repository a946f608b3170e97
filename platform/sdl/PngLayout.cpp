/*
 * Parses a PNG's chunks and undoes its row filters, without inflating anything itself. A caller
 * runs read to get the layout and the joined compressed data, inflates that, then passes each row
 * to unfilter from the top down, because a row may depend on the restored row above it.
 */
#include "PngLayout.h"

#include <libdeflate.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

uint32_t bigEndian(const uint8_t* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
}

}  // namespace

bool PngLayout::read(const std::vector<uint8_t>& encoded, PngLayout& layout, std::vector<uint8_t>& data) {
    // The eight signature bytes are skipped here, not checked.
    size_t at = 8;
    bool header = false;
    while (at + 12 <= encoded.size()) {
        const uint32_t length = bigEndian(&encoded[at]);
        // The loop condition keeps this subtraction from wrapping, and comparing this way avoids
        // adding an untested length to the offset.
        if (length > encoded.size() - at - 12) return false;
        const uint8_t* type = &encoded[at + 4];
        const uint8_t* body = type + 4;
        // The checksum covers the type and the body but not the length field.
        if (libdeflate_crc32(0, type, length + 4) != bigEndian(body + length)) return false;
        if (std::memcmp(type, "IHDR", 4) == 0) {
            // width, height, depth, colour, compression, filter, interlace
            if (length != 13 || body[2 * 4] != 8 || body[10] != 0 || body[11] != 0 || body[12] != 0) return false;
            layout.width = bigEndian(body);
            layout.height = bigEndian(body + 4);
            layout.channels = body[9] == 6 ? 4 : body[9] == 2 ? 3 : 0;
            // At most 65536 pixels a side, so a row never exceeds 262144 bytes.
            if (layout.channels == 0 || layout.width == 0 || layout.height == 0 || layout.width > (1u << 16) ||
                layout.height > (1u << 16))
                return false;
            header = true;
        } else if (!header || std::memcmp(type, "tRNS", 4) == 0) {
            return false;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // Appended, so the caller passes in an empty vector; one zlib stream may be split
            // across chunks at any byte.
            data.insert(data.end(), body, body + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            return !data.empty();
        }
        at += size_t(length) + 12;
    }
    return false;
}

namespace {

// Picks the neighbour nearest to left + above - aboveLeft, ties going to left, then above. For 10,
// 20 and 15 the estimate is 15, so aboveLeft wins.
uint8_t paeth(int left, int above, int aboveLeft) {
    const int estimate = left + above - aboveLeft;
    const int toLeft = std::abs(estimate - left), toAbove = std::abs(estimate - above),
              toAboveLeft = std::abs(estimate - aboveLeft);
    if (toLeft <= toAbove && toLeft <= toAboveLeft) return uint8_t(left);
    return uint8_t(toAbove <= toAboveLeft ? above : aboveLeft);
}

}  // namespace

bool PngLayout::unfilter(uint8_t filter, uint8_t* row, const uint8_t* prior, size_t bytes, size_t pixel) {
    switch (filter) {
    case 0: return true;
    case 1:
        // The first pixel has no left neighbour and stays as it is; going forwards matters, since
        // each byte adds one already restored.
        for (size_t i = pixel; i < bytes; ++i) row[i] = uint8_t(row[i] + row[i - pixel]);
        return true;
    case 2:
        for (size_t i = 0; i < bytes; ++i) row[i] = uint8_t(row[i] + prior[i]);
        return true;
    case 3:
        // The sum is taken as an int, so 255 + 255 halves to 255 instead of wrapping first.
        for (size_t i = 0; i < bytes; ++i)
            row[i] = uint8_t(row[i] + ((i >= pixel ? row[i - pixel] : 0) + prior[i]) / 2);
        return true;
    case 4:
        for (size_t i = 0; i < bytes; ++i)
            row[i] =
                uint8_t(row[i] + paeth(i >= pixel ? row[i - pixel] : 0, prior[i], i >= pixel ? prior[i - pixel] : 0));
        return true;
    default: return false;
    }
}

}  // namespace platform
