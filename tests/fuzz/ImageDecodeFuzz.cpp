// Picture bytes through the gate every decode passes, then the PNG decoder, as a file, an
// atlas page or an embedded image reaches them. Run with -malloc_limit_mb: whatever the
// bytes, nothing admitted may ask for more than the largest picture the gate lets through.
#include "FuzzTarget.h"

#include "ImageLimits.h"
#include "sdl/PngDecoder.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    uint32_t width = 0;
    uint32_t height = 0;
    if (!engine::imageProblem(bytes, width, height).empty()) return 0;
    engine::backend::Image image;
    platform::PngDecoder::decode(bytes, image);
    return 0;
}
