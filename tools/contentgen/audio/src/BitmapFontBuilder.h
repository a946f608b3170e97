#pragma once

#include <string>

#include "picojson.h"

namespace contentgen {

// Renders a bitmap font in the AngelCode BMFont text format: a ".fnt" file and one PNG page
// beside it. The glyphs come from a TTF/OTF file through FreeType and cairo, filled with a
// vertical gradient and surrounded by an outline and a small drop shadow, so the digits read on
// light and dark backgrounds alike.
class BitmapFontBuilder {
public:
    struct Style {
        std::string characters;  // UTF-8; every character must exist in the font
        double sizePx = 40.0;
        double outlinePx = 4.0;
        double shadowPx = 2.0;
        unsigned fillTop = 0xffffff, fillBottom = 0xffe27a, outline = 0x4a2300;
        int pageWidth = 256;
    };

    // Reads a style from a recipe object (see Resources/audio/bitmap_fonts.json).
    static Style styleFromJson(const picojson::object& settings);

    // Writes fntPath and the page PNG next to it (same base name, ".png"). Throws
    // std::runtime_error when the font cannot be opened or lacks one of the characters.
    static void build(const std::string& fontFile, const Style& style, const std::string& fntPath);
};

}  // namespace contentgen
