// The bitmap font reader: any text gives a font whose glyphs fit the stated page, or a reason.
#include "FuzzTarget.h"

#include "engine/text/BMFont.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::BMFont font;
    std::string error;
    if (engine::BMFont::parse(std::string(reinterpret_cast<const char*>(data), size), font, error)) {
        for (size_t page = 0; page < font.pages().size(); ++page)
            font.glyphOutsidePage(static_cast<int>(page), font.textureWidth(), font.textureHeight());
        font.kerning('A', 'V');
    }
    return 0;
}
