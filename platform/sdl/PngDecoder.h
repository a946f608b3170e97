#pragma once
// PNG bytes to straight 8-bit RGBA with libpng, the way SDL2_image reads them (palettes
// and grey expanded, transparency keys to alpha, 16-bit channels cut to their high byte,
// no gamma applied), straight into the image's rows without clearing them first. It
// touches no shared state, so several threads may decode at once.

#include "engine/render/RenderBackend.h"

#include <cstdint>
#include <vector>

namespace platform {

class PngDecoder {
public:
    static bool isPng(const std::vector<uint8_t>& encoded);
    // False (and out left empty) for a file that is not a whole, readable PNG.
    static bool decode(const std::vector<uint8_t>& encoded, engine::backend::Image& out);
};

}  // namespace platform
