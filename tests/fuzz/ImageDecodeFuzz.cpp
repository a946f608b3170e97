// Picture bytes through the gate every decode passes, then the PNG decoder, as a file, an
// atlas page or an embedded image reaches them. Run with -malloc_limit_mb: whatever the
// bytes, nothing admitted may ask for more than the largest picture the gate lets through.
//
// Each input is decoded as it is and again with every chunk's CRC made right: a mutated
// chunk almost never keeps its CRC, and without the second pass the decoder's own paths
// past the checksum would hardly be reached.
#include "FuzzTarget.h"

#include "render/ImageLimits.h"
#include "sdl/PngDecoder.h"

#include <array>
#include <vector>

namespace {

uint32_t crc32(const uint8_t* data, size_t size) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t bigEndian(const uint8_t* b) {
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

void fixChunkChecksums(std::vector<uint8_t>& png) {
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = bigEndian(&png[at]);
        if (length > png.size() - at - 12) return;
        const uint32_t crc = crc32(&png[at + 4], size_t(length) + 4);
        for (int i = 0; i < 4; ++i) png[at + 8 + length + i] = uint8_t(crc >> (24 - 8 * i));
        at += size_t(length) + 12;
    }
}

void decodeIfAdmitted(const std::vector<uint8_t>& bytes) {
    uint32_t width = 0;
    uint32_t height = 0;
    if (!engine::imageProblem(bytes, width, height).empty()) return;
    engine::backend::Image image;
    platform::PngDecoder::decode(bytes, image);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    decodeIfAdmitted(bytes);
    fixChunkChecksums(bytes);
    decodeIfAdmitted(bytes);
    return 0;
}
