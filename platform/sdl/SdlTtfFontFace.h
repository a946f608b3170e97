#pragma once
// One SDL2_ttf font at one size.

#include "engine/text/FontBackend.h"

#include <cstdint>
#include <memory>
#include <vector>

// Repeats SDL_ttf's own typedef, so includers don't need its header.
typedef struct _TTF_Font TTF_Font;

namespace platform {

class SdlTtfFontFace : public engine::backend::FontFace {
public:
    // Takes ownership of the font; `file` holds the bytes the font reads its glyphs from.
    SdlTtfFontFace(TTF_Font* font, std::shared_ptr<const std::vector<uint8_t>> file);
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
    TTF_Font* _font;
    std::shared_ptr<const std::vector<uint8_t>> _file;
};

}  // namespace platform
