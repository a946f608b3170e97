/*
 * Measures and rasterises the glyphs of one open SDL_ttf font. Every method asks that font
 * directly, and renderGlyph reduces SDL_ttf's coloured picture to one coverage byte per pixel.
 */
#include "SdlTtfFontFace.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace platform {

SdlTtfFontFace::SdlTtfFontFace(TTF_Font* font, std::shared_ptr<const std::vector<uint8_t>> file)
    : _font(font), _file(std::move(file)) {}

// This body runs before the members are destroyed, so the font closes while _file still keeps its
// bytes alive.
SdlTtfFontFace::~SdlTtfFontFace() { TTF_CloseFont(_font); }

float SdlTtfFontFace::ascent() const { return static_cast<float>(TTF_FontAscent(_font)); }

// SDL_ttf counts depth below the baseline as negative; a descent of -5 is returned as 5.
float SdlTtfFontFace::descent() const { return static_cast<float>(-TTF_FontDescent(_font)); }

float SdlTtfFontFace::lineSkip() const { return static_cast<float>(TTF_FontLineSkip(_font)); }

bool SdlTtfFontFace::renderGlyph(char32_t codePoint, engine::backend::GlyphBitmap& out) {
    out = {};
    if (!TTF_GlyphIsProvided32(_font, codePoint)) return false;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(_font, codePoint, &minX, &maxX, &minY, &maxY, &advance) != 0) return false;
    out.advance = static_cast<float>(advance);
    // Blank glyphs (spaces) only advance.
    if (maxX <= minX || maxY <= minY) return true;

    // A glyph rendered alone is laid out like a one-character line: its cell starts at the
    // pen (moved left for glyphs reaching behind it) and its top is the font's ascent.
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(_font, codePoint, SDL_Color{255, 255, 255, 255});
    if (!rendered) return false;
    // The conversion fixes the pixel layout, so that alpha, which is the coverage of white text,
    // is the top byte of each pixel.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) return false;
    out.width = argb->w;
    out.height = argb->h;
    // A minX of -2 gives an offset of -2; a minX of 3 gives 0, because the cell already contains
    // that gap.
    out.offsetX = std::min(0, minX);
    out.offsetY = TTF_FontAscent(_font);
    out.coverage.resize(static_cast<size_t>(out.width) * out.height);
    const auto* rows = static_cast<const uint8_t*>(argb->pixels);
    for (int y = 0; y < out.height; ++y) {
        // The pitch is in bytes and may include padding, so rows are stepped in bytes and only
        // then read as pixels.
        const auto* row = reinterpret_cast<const Uint32*>(rows + static_cast<size_t>(y) * argb->pitch);
        for (int x = 0; x < out.width; ++x)
            out.coverage[static_cast<size_t>(y) * out.width + x] = static_cast<uint8_t>(row[x] >> 24);
    }
    SDL_FreeSurface(argb);
    return true;
}

float SdlTtfFontFace::kerning(char32_t left, char32_t right) {
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(_font, left, right));
}

}  // namespace platform
