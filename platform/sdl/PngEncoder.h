#pragma once
// Straight RGBA pixels to a PNG file's bytes: 8-bit RGBA, no interlacing, every row with
// the "up" filter, the image data squeezed by libdeflate at a fast level. Any viewer
// opens the file and decodes exactly the pixels given; it is several times faster to make
// than zlib's default level with adaptive filters, for files a little larger.

#include "engine/render/RenderBackend.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class PngEncoder {
public:
    // libdeflate's levels, 1 (fastest) to 12 (smallest).
    static constexpr int kFastLevel = 2;

    // False for an empty image.
    static bool encode(const engine::backend::Image& image, std::vector<uint8_t>& png, int level = kFastLevel);
    // Encodes and writes the file; false (and one log line) when it cannot be written.
    static bool write(const engine::backend::Image& image, const std::string& path);
};

}  // namespace platform
