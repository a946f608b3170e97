#pragma once
// Fonts shared by every label: bitmap fonts (".fnt" plus page textures) parsed once per
// file, and outline fonts opened once per file and size through the platform's font
// backend. Problems log one line per font and yield nullptr.

#include "engine/BMFont.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Texture2D;
namespace backend {
class FontBackend;
class FontFace;
}

class FontCache {
public:
    // A parsed bitmap font with its page textures (retained), by page id.
    struct BitmapFont {
        BMFont font;
        std::vector<Texture2D*> pages;
    };

    static FontCache* getInstance();
    static void destroyInstance();

    // The platform installs its outline-font rasteriser; nullptr detaches it.
    void setFontBackend(backend::FontBackend* fontBackend);
    backend::FontBackend* getFontBackend() const { return _fontBackend; }

    const BitmapFont* getBitmapFont(const std::string& fntFile);
    backend::FontFace* getOutlineFont(const std::string& ttfFile, float pointSize);
    // Drops everything loaded (fonts, faces and the memory of failed names).
    void clear();

private:
    FontCache() = default;
    ~FontCache();

    backend::FontBackend* _fontBackend = nullptr;
    std::map<std::string, std::unique_ptr<BitmapFont>> _bitmapFonts;  // nullptr = failed
    std::map<std::pair<std::string, int>, std::unique_ptr<backend::FontFace>> _faces;
};

} // namespace engine
