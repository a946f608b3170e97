/*
 * Measures and rasterises the glyphs of one font handle, which it owns.
 */
#pragma once
// One SDL2_ttf font at one size.

#include "engine/backend/FontBackend.h"

// Repeats SDL_ttf's own typedef, so includers don't need its header.
typedef struct _TTF_Font TTF_Font;

namespace platform {

class SdlTtfFontFace : public engine::backend::FontFace {
public:
    explicit SdlTtfFontFace(TTF_Font* font);  // takes ownership
    ~SdlTtfFontFace() override;

    // A copy would close the same font twice.
    SdlTtfFontFace(const SdlTtfFontFace&) = delete;
    SdlTtfFontFace& operator=(const SdlTtfFontFace&) = delete;

    float ascent() const override;
    float descent() const override;
    float lineSkip() const override;
    bool renderGlyph(char32_t codePoint, engine::backend::GlyphBitmap& out) override;
    float kerning(char32_t left, char32_t right) override;

private:
    // Passed to SDL_ttf unchecked, so it must not be null.
    TTF_Font* _font;
};

}  // namespace platform
