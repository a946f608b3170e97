/*
 * Loads fonts once and shares them between callers, keeping bitmap fonts with their page textures
 * apart from outline faces with their rendered glyphs. A lookup records its entry before loading,
 * so a failure is remembered as null and not tried again until the entries are dropped. The cache
 * owns what it returns: callers get plain pointers that end with clear, destroyInstance or, for
 * outline fonts, a change of backend.
 */
#include "engine/text/FontCache.h"

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"

#include <cmath>

namespace engine {

namespace {
FontCache* sharedFontCache = nullptr;
}

FontCache* FontCache::getInstance() {
    if (!sharedFontCache) sharedFontCache = new FontCache();
    return sharedFontCache;
}

void FontCache::destroyInstance() {
    delete sharedFontCache;
    sharedFontCache = nullptr;
}

FontCache::~FontCache() { clear(); }

void FontCache::setFontBackend(backend::FontBackend* fontBackend) {
    if (fontBackend == _fontBackend) return;
    // Faces belong to the backend that opened them.
    _faces.clear();
    _fontBackend = fontBackend;
}

void FontCache::clear() {
    // Null fonts are remembered failures and null pages are gaps in the page ids. Each other page
    // gives back the reference taken in getBitmapFont.
    for (auto& [name, font] : _bitmapFonts) {
        if (!font) continue;
        for (Texture2D* page : font->pages)
            if (page) page->release();
    }
    _bitmapFonts.clear();
    _faces.clear();
}

const FontCache::BitmapFont* FontCache::getBitmapFont(const std::string& fntFile) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(fntFile);
    // Keying by the resolved path lets different names for one file share an entry. An unresolved
    // name is its own key, so its failure is remembered too.
    const std::string key = fullPath.empty() ? fntFile : fullPath;
    if (const auto it = _bitmapFonts.find(key); it != _bitmapFonts.end()) return it->second.get();
    std::unique_ptr<BitmapFont>& slot = _bitmapFonts[key];  // stays null when loading fails
    if (fullPath.empty()) {
        log("font: no bitmap font \"%s\"", fntFile.c_str());
        return nullptr;
    }
    auto loaded = std::make_unique<BitmapFont>();
    std::string error;
    if (!BMFont::parse(files->getStringFromFile(fullPath), loaded->font, error)) {
        log("font: \"%s\" is not a bitmap font: %s", fntFile.c_str(), error.c_str());
        return nullptr;
    }
    for (const std::string& page : loaded->font.pages()) {
        Texture2D* texture = nullptr;
        if (!page.empty()) {
            const std::string pagePath = files->fullPathFromRelativeFile(page, fullPath);
            texture = pagePath.empty() ? nullptr : TextureCache::getInstance()->addImage(pagePath);
        }
        if (!page.empty() && !texture) {
            log("font: \"%s\" has no loadable page \"%s\"", fntFile.c_str(), page.c_str());
            for (Texture2D* t : loaded->pages)
                if (t) t->release();
            return nullptr;
        }
        // The texture is not yet retained or in loaded->pages, so the failure path below releases
        // only earlier pages. The current size of that list is this page's id.
        const std::string outside =
            texture ? loaded->font.glyphOutsidePage(static_cast<int>(loaded->pages.size()), texture->getPixelsWide(),
                                                    texture->getPixelsHigh())
                    : std::string();
        if (!outside.empty()) {
            log("font: \"%s\" is not a bitmap font: %s", fntFile.c_str(), outside.c_str());
            for (Texture2D* t : loaded->pages)
                if (t) t->release();
            return nullptr;
        }
        if (texture) texture->retain();
        // Gaps are pushed as null to keep the indexes in step with each glyph's page.
        loaded->pages.push_back(texture);
    }
    slot = std::move(loaded);
    return slot.get();
}

const backend::GlyphBitmap* FontCache::OutlineFont::glyph(char32_t codePoint) {
    // A new entry starts as null and stays so if rendering fails, so each code point is rendered
    // at most once. The bitmap lives behind a unique_ptr, so its address holds as more glyphs are
    // added.
    auto [it, inserted] = _glyphs.try_emplace(codePoint);
    if (inserted) {
        auto bitmap = std::make_unique<backend::GlyphBitmap>();
        if (_face->renderGlyph(codePoint, *bitmap)) it->second = std::move(bitmap);
    }
    return it->second.get();
}

FontCache::OutlineFont* FontCache::getOutlineFont(const std::string& ttfFile, float pointSize) {
    // Sizes are keyed in steps of 1/64: 12.0 and 12.005 both give 768 and share the face opened
    // first.
    const auto key = std::make_pair(ttfFile, int(std::lround(pointSize * 64.0f)));
    if (const auto it = _faces.find(key); it != _faces.end()) return it->second.get();
    std::unique_ptr<OutlineFont>& slot = _faces[key];
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(ttfFile);
    if (fullPath.empty()) {
        log("font: no font file \"%s\"", ttfFile.c_str());
        return nullptr;
    }
    // The null entry recorded for this failure goes away when setFontBackend installs a backend,
    // so the font can then be opened.
    if (!_fontBackend) {
        log("font: no font backend to open \"%s\"", ttfFile.c_str());
        return nullptr;
    }
    if (std::unique_ptr<backend::FontFace> face = _fontBackend->openFace(fullPath, pointSize))
        slot = std::make_unique<OutlineFont>(std::move(face));
    return slot.get();
}

}  // namespace engine
