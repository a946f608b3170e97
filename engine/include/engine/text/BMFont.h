#pragma once
// A bitmap font in the AngelCode ".fnt" text format: common metrics, page images, glyph
// rectangles and kerning pairs. Parsing is pure; Label turns it into quads.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct BMFontGlyph {
    int x = 0, y = 0, width = 0, height = 0;  // texels on its page, y down
    int xOffset = 0, yOffset = 0;             // from the pen and the line top
    int xAdvance = 0;
    int page = 0;
};

class BMFont {
public:
    // The parsed font, or false with a one-line reason in `error`.
    static bool parse(const std::string& text, BMFont& out, std::string& error);

    int lineHeight() const { return _lineHeight; }
    int base() const { return _base; }
    int textureWidth() const { return _scaleW; }
    int textureHeight() const { return _scaleH; }
    // Page image file names as written in the file, indexed by page id.
    const std::vector<std::string>& pages() const { return _pages; }
    // nullptr when the font has no such glyph.
    const BMFontGlyph* glyph(char32_t codePoint) const;
    int kerning(char32_t first, char32_t second) const;
    std::size_t glyphCount() const { return _glyphs.size(); }
    // Why some glyph of `page` reaches past a page image of that size; "" when none does.
    std::string glyphOutsidePage(int page, int pageWidth, int pageHeight) const;

private:
    static uint64_t pairKey(char32_t first, char32_t second) { return (uint64_t(first) << 32) | second; }

    int _lineHeight = 0;
    int _base = 0;
    int _scaleW = 0;
    int _scaleH = 0;
    std::vector<std::string> _pages;
    std::unordered_map<char32_t, BMFontGlyph> _glyphs;
    std::unordered_map<uint64_t, int> _kernings;
};

}  // namespace engine
