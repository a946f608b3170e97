/*
 * Lays out a string in a bitmap or outline font and draws it as textured quads. Setters that
 * change the text, font or box run relayout, which breaks the text into lines, sets the content
 * size and fills _glyphs with placed rectangles. draw then sends one quad per glyph for a bitmap
 * font, taken straight from the font's pages. For an outline font it first merges the glyph
 * bitmaps into one texture, rebuilt only when a relayout has marked it dirty, and sends a single
 * quad. The fonts belong to FontCache and must outlive their use here, while the merged texture is
 * retained by the label.
 */
#include "engine/text/Label.h"

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The loaded font as the layout sees it.
class Label::FontMetrics : public TextLayout::Metrics {
public:
    FontMetrics(const FontCache::BitmapFont* bitmapFont, FontCache::OutlineFont* outlineFont)
        : _bitmapFont(bitmapFont), _outlineFont(outlineFont) {}

    // A negative advance tells the layout that the font has no such glyph, which differs from a
    // glyph of zero width.
    float advance(char32_t codePoint) const override {
        if (_bitmapFont) {
            if (const BMFontGlyph* glyph = _bitmapFont->font.glyph(codePoint)) return float(glyph->xAdvance);
            return -1.0f;
        }
        if (_outlineFont) {
            if (const backend::GlyphBitmap* glyph = _outlineFont->glyph(codePoint)) return glyph->advance;
        }
        return -1.0f;
    }

    float kerning(char32_t left, char32_t right) const override {
        if (_bitmapFont) return float(_bitmapFont->font.kerning(left, right));
        if (_outlineFont) return _outlineFont->face().kerning(left, right);
        return 0.0f;
    }

private:
    // Neither pointer is owned, and an instance lives only for one relayout.
    const FontCache::BitmapFont* _bitmapFont;
    FontCache::OutlineFont* _outlineFont;
};

Label* Label::create() { return createAutoreleased<Label>(); }

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label();
    // The result is not checked, so the caller gets a label even when the font cannot be loaded.
    // It keeps its text, and a later font setter can lay it out.
    label->initWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment);
    label->autorelease();
    return label;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                               int maxLineWidth) {
    auto* label = new Label();
    label->initWithBMFont(fntFile, text, hAlignment, maxLineWidth);
    label->autorelease();
    return label;
}

Label::Label() { _anchorPoint = Vec2(0.5f, 0.5f); }

Label::~Label() {
    if (_textTexture) _textTexture->release();
}

bool Label::init() { return Node::init(); }

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                        TextHAlignment hAlignment, TextVAlignment vAlignment) {
    Node::init();
    // The text, box and alignment go in before the font, because a successful setTTFFont runs
    // relayout with them. After a failure relayout is called here, so the content size still
    // follows the box.
    _text = text;
    _boxWidth = std::max(0.0f, dimensions.width);
    _boxHeight = std::max(0.0f, dimensions.height);
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    const bool loaded = setTTFFont(fontFile, fontSize);
    if (!loaded) relayout();
    return loaded;
}

bool Label::initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                           int maxLineWidth) {
    Node::init();
    _text = text;
    _hAlignment = hAlignment;
    // A width of 0 makes the content size follow the text.
    _boxWidth = float(std::max(0, maxLineWidth));
    const bool loaded = setBMFontFilePath(fntFile);
    if (!loaded) relayout();
    return loaded;
}

bool Label::setBMFontFilePath(const std::string& fntFile) {
    const FontCache::BitmapFont* font = FontCache::getInstance()->getBitmapFont(fntFile);
    // On failure the label keeps its previous font and layout, as it does in setTTFFont.
    if (!font) return false;
    _bitmapFont = font;
    // Only one of the two font pointers may be set, since layout and drawing choose their path by
    // which one is non-null.
    _outlineFont = nullptr;
    _fontFile = fntFile;
    _fontSize = float(font->font.lineHeight());
    relayout();
    return true;
}

bool Label::setTTFFont(const std::string& fontFile, float fontSize) {
    FontCache::OutlineFont* font = FontCache::getInstance()->getOutlineFont(fontFile, fontSize);
    if (!font) return false;
    _outlineFont = font;
    _bitmapFont = nullptr;
    _fontFile = fontFile;
    _fontSize = fontSize;
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    // New text may be reported again if it is cut.
    _cutReported = false;
    relayout();
}

void Label::setDimensions(float width, float height) {
    // Clamping comes before the comparison, so a negative size set repeatedly counts as the same
    // zero box.
    width = std::max(0.0f, width);
    height = std::max(0.0f, height);
    // Games set the same box again every frame; that must cost nothing.
    if (width == _boxWidth && height == _boxHeight) return;
    _boxWidth = width;
    _boxHeight = height;
    relayout();
}

void Label::setAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (hAlignment == _hAlignment && vAlignment == _vAlignment) return;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    relayout();
}

void Label::setLineHeight(float height) {
    height = std::max(0.0f, height);
    if (height == _lineHeight) return;
    _lineHeight = height;
    relayout();
}

// An explicit height of 0 means the font's own line height.
float Label::getLineHeight() const { return _lineHeight > 0 ? _lineHeight : naturalLineHeight(); }

void Label::setAdditionalKerning(float kerning) {
    if (kerning == _additionalKerning) return;
    _additionalKerning = kerning;
    relayout();
}

// No relayout is needed: emitQuad applies the colour at draw time, and the merged texture is
// white.
void Label::setTextColor(const Color4B& color) { _textColor = color; }

float Label::naturalLineHeight() const {
    if (_bitmapFont) return float(_bitmapFont->font.lineHeight());
    if (_outlineFont) return _outlineFont->face().lineSkip();
    return _fontSize;
}

namespace {

// Drawn at the end of a cut text: the ellipsis, or three full stops in a font without it.
void appendEllipsis(TextLayout::Line& line, const TextLayout::Metrics& metrics) {
    const bool hasEllipsis = metrics.advance(U'\u2026') >= 0;
    // A font with neither character gets an empty mark, and the cut line ends bare.
    const std::u32string mark = hasEllipsis ? U"\u2026" : metrics.advance(U'.') >= 0 ? U"..." : U"";
    for (const char32_t c : mark) {
        TextLayout::Glyph glyph;
        glyph.codePoint = c;
        // The width is measured again after each push, so three full stops follow one another. The
        // mark is added after line breaking, so it is not wrapped.
        glyph.x = TextLayout::lineWidth(line);
        glyph.advance = metrics.advance(c);
        line.push_back(glyph);
    }
}

}  // namespace

// Applies the limits in two stages, because the number of wrapped lines is known only after
// breaking. Cutting characters and explicit newlines first bounds the work given to breakLines.
// The text passed in is shortened in place, while _text keeps the full string.
bool Label::cutToLimits(std::u32string& text, std::vector<TextLayout::Line>& lines, const FontMetrics& metrics) const {
    bool cut = false;
    if (text.size() > MAX_CHARACTERS) {
        text.resize(MAX_CHARACTERS);
        cut = true;
    }
    std::size_t breaks = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Cutting at newline number MAX_LINES leaves exactly that many lines. With a limit of 3,
        // "a\nb\nc\nd" is cut at its third newline and keeps a, b and c.
        if (text[i] == U'\n' && ++breaks == MAX_LINES) {
            text.resize(i);
            cut = true;
            break;
        }
    }
    lines = TextLayout::breakLines(text, metrics, _boxWidth, _additionalKerning);
    if (lines.size() > MAX_LINES) {  // wrapped inside a narrow box
        lines.resize(MAX_LINES);
        cut = true;
    }
    if (cut && !lines.empty()) appendEllipsis(lines.back(), metrics);
    return cut;
}

void Label::reportCut(const std::string& what) {
    // One message per string, so a label laid out or redrawn often does not flood the log.
    if (_cutReported) return;
    _cutReported = true;
    log("label: %s; the text (%zu bytes) is cut to what a label draws", what.c_str(), _text.size());
}

void Label::relayout() {
    _glyphs.clear();
    // The texture is only marked here and is built in draw, so several changes between two draws
    // cost one rebuild.
    _textTextureDirty = true;
    std::vector<TextLayout::Line> lines;
    if (_bitmapFont || _outlineFont) {
        const FontMetrics metrics(_bitmapFont, _outlineFont);
        std::u32string text = TextLayout::decodeUtf8(_text);
        if (cutToLimits(text, lines, metrics))
            reportCut("more than " + std::to_string(MAX_CHARACTERS) + " characters or " + std::to_string(MAX_LINES) +
                      " lines");
    }
    _lineCount = lines.size();
    const float textWidth = TextLayout::textWidth(lines);
    const float textHeight = float(lines.size()) * getLineHeight();
    // Each side of the box is independent: a width of 200 with a height of 0 gives a fixed width
    // and a height of line count times line height.
    const Size size(_boxWidth > 0 ? _boxWidth : textWidth, _boxHeight > 0 ? _boxHeight : textHeight);
    // This must come before placeGlyphs, which reads _contentSize.height to align the text
    // vertically.
    Node::setContentSize(size);
    placeGlyphs(lines, size.width, textHeight);
}

// Turns line positions into rectangles in the label's space, where y grows upwards, so each later
// line sits one line height lower.
void Label::placeGlyphs(const std::vector<TextLayout::Line>& lines, float width, float textHeight) {
    const float lineHeight = getLineHeight();
    const float top = TextLayout::textTop(_vAlignment, _contentSize.height, textHeight);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        const float left = TextLayout::lineLeft(_hAlignment, width, TextLayout::lineWidth(line));
        const float lineTop = top - float(i) * lineHeight;
        for (const TextLayout::Glyph& g : line) {
            PlacedGlyph placed;
            if (_bitmapFont) {
                const BMFontGlyph* bm = _bitmapFont->font.glyph(g.codePoint);
                // Glyphs without pixels, such as spaces, need no quad. Their advance is already
                // part of the next glyph's x.
                if (!bm || bm->width == 0 || bm->height == 0) continue;
                // yOffset counts down from the top of the line. With lineTop 100, yOffset 4 and
                // height 20, the glyph spans y from 76 to 96.
                const float glyphTop = lineTop - float(bm->yOffset);
                placed.rect = Rect(left + g.x + float(bm->xOffset), glyphTop - float(bm->height), float(bm->width),
                                   float(bm->height));
                placed.texels = Rect(float(bm->x), float(bm->y), float(bm->width), float(bm->height));
                placed.page = bm->page;
            } else {
                // With no bitmap font, _outlineFont is set here, because relayout produces lines
                // only when one of the two fonts exists.
                const backend::GlyphBitmap* bitmap = _outlineFont->glyph(g.codePoint);
                if (!bitmap || bitmap->width == 0 || bitmap->height == 0) continue;
                // The font's own line box sits centred in a taller or shorter explicit one.
                const backend::FontFace& face = _outlineFont->face();
                // With ascent 16, lineSkip 20 and an explicit height of 30, half of the extra 10
                // goes above, so the baseline lies 21 below lineTop.
                const float baseline = lineTop - face.ascent() - (lineHeight - face.lineSkip()) * 0.5f;
                const float cellTop = baseline + float(bitmap->offsetY);
                placed.rect = Rect(left + g.x + float(bitmap->offsetX), cellTop - float(bitmap->height),
                                   float(bitmap->width), float(bitmap->height));
                // A borrowed pointer into the outline font's glyph store, read later by
                // rebuildTextTexture.
                placed.bitmap = bitmap;
            }
            _glyphs.push_back(placed);
        }
    }
}

void Label::rebuildTextTexture() {
    // Cleared before any early return, so empty text or a failed texture is not tried again on
    // every draw.
    _textTextureDirty = false;
    if (_textTexture) {
        _textTexture->release();
        _textTexture = nullptr;
    }
    if (_glyphs.empty()) return;
    float minX = _glyphs.front().rect.getMinX(), maxX = _glyphs.front().rect.getMaxX();
    float minY = _glyphs.front().rect.getMinY(), maxY = _glyphs.front().rect.getMaxY();
    for (const PlacedGlyph& g : _glyphs) {
        minX = std::min(minX, g.rect.getMinX());
        maxX = std::max(maxX, g.rect.getMaxX());
        minY = std::min(minY, g.rect.getMinY());
        maxY = std::max(maxY, g.rect.getMaxY());
    }
    // Rounding outwards covers partly touched pixels: a span from -1.5 to 10.2 becomes -2 to 11,
    // which is 13 pixels.
    int x0 = int(std::floor(minX)), y0 = int(std::floor(minY));
    int x1 = int(std::ceil(maxX)), y1 = int(std::ceil(maxY));
    if (x1 - x0 > MAX_TEXTURE_SIDE || y1 - y0 > MAX_TEXTURE_SIDE) {
        reportCut("its texture would be " + std::to_string(x1 - x0) + "x" + std::to_string(y1 - y0) +
                  " pixels, more than " + std::to_string(MAX_TEXTURE_SIDE) + " a side");
        x1 = std::min(x1, x0 + MAX_TEXTURE_SIDE);  // the start of every line is kept
        y0 = std::max(y0, y1 - MAX_TEXTURE_SIDE);  // and the first lines
    }
    backend::Image image(x1 - x0, y1 - y0);
    // The colour is white throughout and the glyph shapes live in alpha, so tinting in emitQuad
    // gives the exact text colour.
    for (std::size_t i = 0; i < image.pixels.size(); i += 4)
        image.pixels[i] = image.pixels[i + 1] = image.pixels[i + 2] = 255;
    for (const PlacedGlyph& g : _glyphs) {
        const backend::GlyphBitmap& bitmap = *g.bitmap;
        const int left = int(std::lround(g.rect.getMinX())) - x0;
        // Image rows run down from y1 while label y runs up. With y1 at 30 and a glyph top at
        // 27.6, rounded to 28, the glyph starts in row 2.
        const int row0 = y1 - int(std::lround(g.rect.getMaxY()));
        for (int y = 0; y < bitmap.height; ++y) {
            const int row = row0 + y;
            // Rows and columns outside the image are skipped, which is how glyphs beyond a cut
            // texture are dropped.
            if (row < 0 || row >= image.height) continue;
            for (int x = 0; x < bitmap.width; ++x) {
                const int column = left + x;
                if (column < 0 || column >= image.width) continue;
                uint8_t& alpha = image.at(column, row)[3];
                // Overlapping glyphs (negative kerning) keep the stronger coverage.
                alpha = std::max(alpha, bitmap.coverage[std::size_t(y) * bitmap.width + x]);
            }
        }
    }
    _textTexture = TextureCache::getInstance()->createUncachedTexture(image);
    // This reference is released by the next rebuild or by the destructor.
    if (_textTexture) _textTexture->retain();
    // The rectangle takes the image's final size, so one texel covers one unit of label space even
    // after a cut.
    _textTextureRect = Rect(float(x0), float(y0), float(image.width), float(image.height));
}

void Label::emitQuad(Renderer* renderer, const AffineTransform& transform, const Texture2D* texture, const Rect& rect,
                     const Rect& texels) const {
    const float texWidth = float(texture->getPixelsWide());
    const float texHeight = float(texture->getPixelsHigh());
    // Guards the divisions below against a texture without size.
    if (texWidth <= 0 || texHeight <= 0) return;
    // Texture coordinates are fractions of the page: x=64 with width 32 on a 256-pixel page runs
    // from 0.25 to 0.375.
    const float left = texels.getMinX() / texWidth, right = texels.getMaxX() / texWidth;
    const float top = texels.getMinY() / texHeight, bottom = texels.getMaxY() / texHeight;
    // Multiplies the node's displayed colour by the text colour, where 255 leaves the other factor
    // unchanged. For example, 200 and 128 give 25600 / 255, which is 100.
    const Color4B color(
        uint8_t(_displayedColor.r * _textColor.r / 255), uint8_t(_displayedColor.g * _textColor.g / 255),
        uint8_t(_displayedColor.b * _textColor.b / 255), uint8_t(_displayedOpacity * _textColor.a / 255));
    QuadCommand quad;
    quad.texture = texture;
    const Vec2 corners[4] = {Vec2(rect.getMinX(), rect.getMinY()), Vec2(rect.getMaxX(), rect.getMinY()),
                             Vec2(rect.getMinX(), rect.getMaxY()), Vec2(rect.getMaxX(), rect.getMaxY())};
    // These follow the order of the corners: lower left, lower right, upper left, upper right. The
    // smallest texel y is the top of the picture, so it pairs with the rectangle's largest y.
    const float uv[4][2] = {{left, bottom}, {right, bottom}, {left, top}, {right, top}};
    quad.setCorners(transform, corners, uv, color);
    renderer->addQuad(quad);
}

void Label::draw(Renderer* renderer, const AffineTransform& transform) {
    // Returning before the rebuild means an invisible label does not pay for a texture.
    if (!renderer || _displayedOpacity == 0 || _textColor.a == 0) return;
    if (_bitmapFont) {
        for (const PlacedGlyph& g : _glyphs) {
            const Texture2D* page =
                std::size_t(g.page) < _bitmapFont->pages.size() ? _bitmapFont->pages[g.page] : nullptr;
            if (page) emitQuad(renderer, transform, page, g.rect, g.texels);
        }
        return;
    }
    if (!_outlineFont) return;
    if (_textTextureDirty) rebuildTextTexture();
    if (_textTexture)
        emitQuad(renderer, transform, _textTexture, _textTextureRect,
                 Rect(0, 0, _textTextureRect.size.width, _textTextureRect.size.height));
}

}  // namespace engine
