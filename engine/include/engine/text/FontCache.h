#pragma once
// Fonts shared by every label: bitmap fonts (".fnt" plus page textures) parsed once per
// file, and outline fonts opened once per file and size through the platform's font
// backend. Problems log one line per font and yield nullptr.

#include "engine/text/BMFont.h"
#include "engine/text/FontBackend.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Texture2D;

class FontCache {
public:
    // A parsed bitmap font with its page textures (retained), by page id.
    struct BitmapFont {
        BMFont font;
        std::vector<Texture2D*> pages;
    };

    // An outline font at one size with the glyphs rasterised so far.
    class OutlineFont {
    public:
        explicit OutlineFont(std::unique_ptr<backend::FontFace> face) : _face(std::move(face)) {}
        backend::FontFace& face() { return *_face; }
        // nullptr when the font has no such glyph.
        const backend::GlyphBitmap* glyph(char32_t codePoint);

    private:
        std::unique_ptr<backend::FontFace> _face;
        std::unordered_map<char32_t, std::unique_ptr<backend::GlyphBitmap>> _glyphs;
    };

    static FontCache* getInstance();
    static void destroyInstance();

    // The platform installs its outline-font rasteriser; nullptr detaches it.
    void setFontBackend(backend::FontBackend* fontBackend);
    backend::FontBackend* getFontBackend() const { return _fontBackend; }

    const BitmapFont* getBitmapFont(const std::string& fntFile);
    OutlineFont* getOutlineFont(const std::string& ttfFile, float pointSize);
    // Drops everything loaded (fonts, faces and the memory of failed names).
    void clear();

private:
    FontCache() = default;
    ~FontCache();

    backend::FontBackend* _fontBackend = nullptr;
    std::map<std::string, std::unique_ptr<BitmapFont>> _bitmapFonts;  // nullptr = failed
    std::map<std::pair<std::string, int>, std::unique_ptr<OutlineFont>> _faces;
};

}  // namespace engine
