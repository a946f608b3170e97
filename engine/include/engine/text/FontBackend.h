#pragma once
// Outline fonts behind an interface, so labels lay text out themselves while a platform
// library (SDL2_ttf on the desktop) rasterises glyphs.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::backend {

// One rasterised glyph: 8-bit coverage in a cell whose top-left sits at
// (pen x + offsetX, baseline - offsetY), y down.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int offsetX = 0;
    int offsetY = 0;
    float advance = 0.0f;
    std::vector<uint8_t> coverage;
};

class FontFace {
public:
    virtual ~FontFace() = default;
    virtual float ascent() const = 0;    // pixels above the baseline
    virtual float descent() const = 0;   // pixels below the baseline, positive
    virtual float lineSkip() const = 0;  // the font's natural distance between baselines
    // False when the face has no glyph for the code point.
    virtual bool renderGlyph(char32_t codePoint, GlyphBitmap& out) = 0;
    virtual float kerning(char32_t left, char32_t right) = 0;
};

class FontBackend {
public:
    virtual ~FontBackend() = default;
    // nullptr (after one log line) when the file is not a readable font.
    virtual std::unique_ptr<FontFace> openFace(const std::string& path, float pointSize) = 0;
};

}  // namespace engine::backend
