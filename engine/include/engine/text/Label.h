#pragma once
// Text: from a bitmap font (".fnt", one quad per glyph from its page texture) or from an
// outline font (".ttf" through the platform's font backend, drawn as one texture made
// when the text or its layout changes). Both share one layout (TextLayout): UTF-8 text,
// lines broken at "\n" and, inside a box width, between words or between any two CJK
// characters; horizontal and vertical alignment, an explicit line height and additional
// kerning.
//
// The content size is the box where one is given (a zero side takes the text's extent)
// and the text's extent otherwise, and it is up to date as soon as a setter returns.
// Glyphs a font lacks are skipped.
//
// What one label draws is bounded, whatever its text: past MAX_CHARACTERS characters or
// MAX_LINES lines the text is cut and ends in an ellipsis, and an outline text's texture
// keeps its top left MAX_TEXTURE_SIDE pixels a side; a cut logs one line per text.
// getString() still gives the whole text.

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "engine/text/FontCache.h"
#include "engine/text/TextLayout.h"

#include <string>
#include <vector>

namespace engine {

class Texture2D;

class Label : public Node {
public:
    static constexpr std::size_t MAX_CHARACTERS = 4096;
    static constexpr std::size_t MAX_LINES = 256;
    static constexpr int MAX_TEXTURE_SIDE = 4096;

    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    // A font that cannot be loaded logs one line and gives a label that shows nothing
    // but still keeps its text and box, so careless callers never crash.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);

    bool init() override;
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                     TextHAlignment hAlignment, TextVAlignment vAlignment);
    bool initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                        int maxLineWidth);

    Label();
    ~Label() override;
    std::string getDescription() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }

    // Fonts can be switched later; a font that cannot load keeps the current one.
    bool setBMFontFilePath(const std::string& fntFile);
    bool setTTFFont(const std::string& fontFile, float fontSize);
    const std::string& getFontFile() const { return _fontFile; }
    float getFontSize() const { return _fontSize; }
    bool isBitmapFont() const { return _bitmapFont != nullptr; }

    // The box text is laid out in; 0 for a side means "as large as the text".
    void setDimensions(float width, float height);
    Size getDimensions() const { return Size(_boxWidth, _boxHeight); }
    void setWidth(float width) { setDimensions(width, _boxHeight); }
    void setHeight(float height) { setDimensions(_boxWidth, height); }
    float getWidth() const { return _boxWidth; }
    float getHeight() const { return _boxHeight; }
    void setMaxLineWidth(float width) { setWidth(width); }

    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }
    void setVerticalAlignment(TextVAlignment vAlignment) { setAlignment(_hAlignment, vAlignment); }
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }

    // Distance between baselines; 0 returns to the font's own.
    void setLineHeight(float height);
    float getLineHeight() const;
    // Added after every glyph's advance; negative draws glyphs closer.
    void setAdditionalKerning(float kerning);
    float getAdditionalKerning() const { return _additionalKerning; }

    // Multiplied with the node colour and opacity.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }

    int getStringNumLines() const { return int(_lineCount); }
    // Glyphs shown (skipped and blank ones not counted).
    std::size_t getGlyphCount() const { return _glyphs.size(); }

    void draw(Renderer* renderer, const AffineTransform& transform) override;

private:
    // One glyph placed in content space (y up): its rectangle and its texels.
    struct PlacedGlyph {
        Rect rect;
        Rect texels;
        int page = 0;
        const backend::GlyphBitmap* bitmap = nullptr;  // outline fonts only
    };
    class FontMetrics;

    void relayout();
    // Cuts the text and its lines to the limits; true when anything was cut.
    bool cutToLimits(std::u32string& text, std::vector<TextLayout::Line>& lines, const FontMetrics& metrics) const;
    void reportCut(const std::string& what);
    float naturalLineHeight() const;
    void placeGlyphs(const std::vector<TextLayout::Line>& lines, float textWidth, float textHeight);
    void rebuildTextTexture();
    void emitQuad(Renderer* renderer, const AffineTransform& transform, const Texture2D* texture, const Rect& rect,
                  const Rect& texels) const;

    std::string _text;
    std::string _fontFile;
    float _fontSize = 0;
    const FontCache::BitmapFont* _bitmapFont = nullptr;
    FontCache::OutlineFont* _outlineFont = nullptr;
    float _boxWidth = 0;
    float _boxHeight = 0;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    float _lineHeight = 0;  // 0 = the font's
    float _additionalKerning = 0;
    Color4B _textColor = Color4B(255, 255, 255, 255);

    std::vector<PlacedGlyph> _glyphs;
    std::size_t _lineCount = 0;
    Texture2D* _textTexture = nullptr;  // outline fonts; retained
    Rect _textTextureRect;              // where it sits in content space
    bool _textTextureDirty = false;
    bool _cutReported = false;  // for the current text
};

}  // namespace engine
