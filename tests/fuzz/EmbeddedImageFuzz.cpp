// base64 of a gzip or zlib stream, as images are embedded in content files.
#include "FuzzTarget.h"

#include "render/EmbeddedImage.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    engine::decodeEmbeddedImage(std::string(reinterpret_cast<const char*>(data), size), &why);
    return 0;
}
