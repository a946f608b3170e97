// The bitmap font reader: any text gives a font whose glyphs fit the stated page, or a reason.
#include "FuzzTarget.h"

#include "engine/text/BMFont.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::BMFont font;
    std::string error;
    if (!engine::BMFont::parse(std::string(reinterpret_cast<const char*>(data), size), font, error)) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    for (size_t page = 0; page < font.pages().size(); ++page) {
        if (!font.glyphOutsidePage(static_cast<int>(page), font.textureWidth(), font.textureHeight()).empty())
            std::abort();  // an accepted font's glyphs lie inside the page it states
    }
    font.kerning('A', 'V');
    return 0;
}
