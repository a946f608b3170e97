#pragma once
// The PNG layouts the game's pictures have (8-bit RGBA or RGB, not interlaced, no
// transparency key), which the decoders read on their own fast paths: the header, the image
// data, and the row filters.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct PngLayout {
    uint32_t width = 0;
    uint32_t height = 0;
    int channels = 0;  // 4 RGBA, 3 RGB

    // The IHDR layout and the image data (IDAT chunks joined, checksums checked); false for
    // any other layout and any damage.
    static bool read(const std::vector<uint8_t>& encoded, PngLayout& layout, std::vector<uint8_t>& data);
    // Undoes one row's filter in place; `prior` is the row above, unfiltered (zeros above
    // the first); false for an unknown filter.
    static bool unfilter(uint8_t filter, uint8_t* row, const uint8_t* prior, size_t bytes, size_t pixel);
};

}  // namespace platform
