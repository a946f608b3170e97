#include "engine/Label.h"

#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// UTF-8 to code points; a malformed sequence becomes U+FFFD, which no font here has.
std::u32string decodeUtf8(const std::string& text)
{
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        char32_t cp = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
        bool valid = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (next & 0x3F);
        }
        if (!valid) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

bool isSpace(char32_t cp) { return cp == U' ' || cp == U'\t' || cp == 0x3000; }

// Scripts written without spaces: a line may break between any two of their characters.
bool isCjk(char32_t cp)
{
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF) || cp == 0x2026;
}

// Closing punctuation, small kana and the prolonged sound mark never start a line in
// Japanese typesetting; a break before them moves back by one character.
bool mayNotStartLine(char32_t cp)
{
    static const std::u32string closers = U"、。，．・：；？！ー…‥」』）〕］｝〉》】〙〗ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ)]},.!?:;";
    return closers.find(cp) != std::u32string::npos;
}

} // namespace

Label* Label::create() { return createAutoreleased<Label>(); }

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    auto* label = new Label();
    label->initWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment);
    label->autorelease();
    return label;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                               int maxLineWidth)
{
    auto* label = new Label();
    label->initWithBMFont(fntFile, text, hAlignment, maxLineWidth);
    label->autorelease();
    return label;
}

Label::Label() { _anchorPoint = Vec2(0.5f, 0.5f); }

Label::~Label()
{
    if (_textTexture)
        _textTexture->release();
}

bool Label::init() { return Node::init(); }

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                        TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    Node::init();
    _text = text;
    _boxWidth = std::max(0.0f, dimensions.width);
    _boxHeight = std::max(0.0f, dimensions.height);
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    const bool loaded = setTTFFont(fontFile, fontSize);
    if (!loaded)
        relayout();
    return loaded;
}

bool Label::initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                           int maxLineWidth)
{
    Node::init();
    _text = text;
    _hAlignment = hAlignment;
    _boxWidth = float(std::max(0, maxLineWidth));
    const bool loaded = setBMFontFilePath(fntFile);
    if (!loaded)
        relayout();
    return loaded;
}

bool Label::setBMFontFilePath(const std::string& fntFile)
{
    const FontCache::BitmapFont* font = FontCache::getInstance()->getBitmapFont(fntFile);
    if (!font)
        return false;
    _bitmapFont = font;
    _outlineFont = nullptr;
    _fontFile = fntFile;
    _fontSize = float(font->font.lineHeight());
    relayout();
    return true;
}

bool Label::setTTFFont(const std::string& fontFile, float fontSize)
{
    FontCache::OutlineFont* font = FontCache::getInstance()->getOutlineFont(fontFile, fontSize);
    if (!font)
        return false;
    _outlineFont = font;
    _bitmapFont = nullptr;
    _fontFile = fontFile;
    _fontSize = fontSize;
    relayout();
    return true;
}

void Label::setString(const std::string& text)
{
    if (text == _text)
        return;
    _text = text;
    relayout();
}

void Label::setDimensions(float width, float height)
{
    width = std::max(0.0f, width);
    height = std::max(0.0f, height);
    // Games set the same box again every frame; that must cost nothing.
    if (width == _boxWidth && height == _boxHeight)
        return;
    _boxWidth = width;
    _boxHeight = height;
    relayout();
}

void Label::setAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    if (hAlignment == _hAlignment && vAlignment == _vAlignment)
        return;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    relayout();
}

void Label::setLineHeight(float height)
{
    height = std::max(0.0f, height);
    if (height == _lineHeight)
        return;
    _lineHeight = height;
    relayout();
}

// A _lineHeight of 0 means none was set, and the font's own line height applies.
float Label::getLineHeight() const { return _lineHeight > 0 ? _lineHeight : naturalLineHeight(); }

void Label::setAdditionalKerning(float kerning)
{
    if (kerning == _additionalKerning)
        return;
    _additionalKerning = kerning;
    relayout();
}

// No relayout is needed, since emitQuad multiplies the colour in at each draw and the text texture
// itself is white.
void Label::setTextColor(const Color4B& color) { _textColor = color; }

float Label::naturalLineHeight() const
{
    if (_bitmapFont)
        return float(_bitmapFont->font.lineHeight());
    if (_outlineFont)
        return _outlineFont->face().lineSkip();
    return _fontSize;
}

float Label::advanceOf(char32_t codePoint) const
{
    if (_bitmapFont) {
        if (const BMFontGlyph* glyph = _bitmapFont->font.glyph(codePoint))
            return float(glyph->xAdvance);
        return -1.0f;
    }
    if (_outlineFont) {
        if (const backend::GlyphBitmap* glyph = _outlineFont->glyph(codePoint))
            return glyph->advance;
    }
    return -1.0f;
}

float Label::kerningOf(char32_t left, char32_t right) const
{
    if (_bitmapFont)
        return float(_bitmapFont->font.kerning(left, right));
    if (_outlineFont)
        return _outlineFont->face().kerning(left, right);
    return 0.0f;
}

std::vector<std::vector<Label::LineGlyph>> Label::breakLines(const std::u32string& text) const
{
    std::vector<std::vector<LineGlyph>> lines(1);
    auto endOf = [this](const std::vector<LineGlyph>& line) {
        return line.empty() ? 0.0f : line.back().x + line.back().advance + _additionalKerning;
    };
    // A line may break before index i when a space precedes it or CJK text meets there.
    auto canBreakBefore = [](const std::vector<LineGlyph>& line, std::size_t i, char32_t next) {
        if (i == 0)
            return false;
        const char32_t prev = line[i - 1].codePoint;
        if (isSpace(prev))
            return true;
        return (isCjk(prev) || isCjk(next)) && !mayNotStartLine(next);
    };
    auto trimTrailingSpaces = [](std::vector<LineGlyph>& line) {
        while (!line.empty() && isSpace(line.back().codePoint))
            line.pop_back();
    };
    char32_t previous = 0;
    for (char32_t cp : text) {
        if (cp == U'\r')
            continue;
        if (cp == U'\n') {
            lines.emplace_back();
            previous = 0;
            continue;
        }
        const float advance = advanceOf(cp);
        if (advance < 0)
            continue;  // the font lacks it
        std::vector<LineGlyph>* line = &lines.back();
        float x = endOf(*line) + (previous ? kerningOf(previous, cp) : 0.0f);
        if (_boxWidth > 0 && !line->empty() && !isSpace(cp) && x + advance > _boxWidth + 0.01f) {
            std::size_t split = line->size();
            while (split > 0 && !canBreakBefore(*line, split, split < line->size() ? (*line)[split].codePoint : cp))
                --split;
            // Nowhere to break: cut before the glyph that overflows.
            if (split == 0)
                split = line->size();
            std::vector<LineGlyph> carried(line->begin() + long(split), line->end());
            line->resize(split);
            trimTrailingSpaces(*line);
            while (!carried.empty() && isSpace(carried.front().codePoint))
                carried.erase(carried.begin());
            const float shift = carried.empty() ? 0.0f : carried.front().x;
            for (LineGlyph& g : carried)
                g.x -= shift;
            lines.push_back(std::move(carried));
            line = &lines.back();
            x = line->empty() ? 0.0f : endOf(*line) + kerningOf(line->back().codePoint, cp);
        }
        line->push_back(LineGlyph{cp, x, advance});
        previous = cp;
    }
    if (lines.size() == 1 && lines.front().empty() && text.empty())
        lines.clear();
    return lines;
}

void Label::relayout()
{
    _glyphs.clear();
    _textTextureDirty = true;
    const std::vector<std::vector<LineGlyph>> lines =
        (_bitmapFont || _outlineFont) ? breakLines(decodeUtf8(_text)) : std::vector<std::vector<LineGlyph>>();
    _lineCount = lines.size();
    float textWidth = 0;
    for (const auto& line : lines)
        if (!line.empty())
            textWidth = std::max(textWidth, line.back().x + line.back().advance);
    const float textHeight = float(lines.size()) * getLineHeight();
    const Size size(_boxWidth > 0 ? _boxWidth : textWidth, _boxHeight > 0 ? _boxHeight : textHeight);
    Node::setContentSize(size);
    placeGlyphs(lines, size.width, textHeight);
}

void Label::placeGlyphs(const std::vector<std::vector<LineGlyph>>& lines, float width, float textHeight)
{
    const float height = _contentSize.height;
    const float lineHeight = getLineHeight();
    float top = height;
    if (_vAlignment == TextVAlignment::CENTER)
        top = height - (height - textHeight) * 0.5f;
    else if (_vAlignment == TextVAlignment::BOTTOM)
        top = textHeight;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        const float lineWidth = line.empty() ? 0.0f : line.back().x + line.back().advance;
        float left = 0;
        if (_hAlignment == TextHAlignment::CENTER)
            left = (width - lineWidth) * 0.5f;
        else if (_hAlignment == TextHAlignment::RIGHT)
            left = width - lineWidth;
        const float lineTop = top - float(i) * lineHeight;
        for (const LineGlyph& g : line) {
            PlacedGlyph placed;
            if (_bitmapFont) {
                const BMFontGlyph* bm = _bitmapFont->font.glyph(g.codePoint);
                if (!bm || bm->width == 0 || bm->height == 0)
                    continue;
                const float glyphTop = lineTop - float(bm->yOffset);
                placed.rect = Rect(left + g.x + float(bm->xOffset), glyphTop - float(bm->height), float(bm->width),
                                   float(bm->height));
                placed.texels = Rect(float(bm->x), float(bm->y), float(bm->width), float(bm->height));
                placed.page = bm->page;
            } else {
                const backend::GlyphBitmap* bitmap = _outlineFont->glyph(g.codePoint);
                if (!bitmap || bitmap->width == 0 || bitmap->height == 0)
                    continue;
                // The font's own line box sits centred in a taller or shorter explicit one.
                const backend::FontFace& face = _outlineFont->face();
                const float baseline = lineTop - face.ascent() - (lineHeight - face.lineSkip()) * 0.5f;
                const float cellTop = baseline + float(bitmap->offsetY);
                placed.rect = Rect(left + g.x + float(bitmap->offsetX), cellTop - float(bitmap->height),
                                   float(bitmap->width), float(bitmap->height));
                placed.bitmap = bitmap;
            }
            _glyphs.push_back(placed);
        }
    }
}

void Label::rebuildTextTexture()
{
    _textTextureDirty = false;
    if (_textTexture) {
        _textTexture->release();
        _textTexture = nullptr;
    }
    if (_glyphs.empty())
        return;
    float minX = _glyphs.front().rect.getMinX(), maxX = _glyphs.front().rect.getMaxX();
    float minY = _glyphs.front().rect.getMinY(), maxY = _glyphs.front().rect.getMaxY();
    for (const PlacedGlyph& g : _glyphs) {
        minX = std::min(minX, g.rect.getMinX());
        maxX = std::max(maxX, g.rect.getMaxX());
        minY = std::min(minY, g.rect.getMinY());
        maxY = std::max(maxY, g.rect.getMaxY());
    }
    const int x0 = int(std::floor(minX)), y0 = int(std::floor(minY));
    const int x1 = int(std::ceil(maxX)), y1 = int(std::ceil(maxY));
    backend::Image image(x1 - x0, y1 - y0);
    for (std::size_t i = 0; i < image.pixels.size(); i += 4)
        image.pixels[i] = image.pixels[i + 1] = image.pixels[i + 2] = 255;
    for (const PlacedGlyph& g : _glyphs) {
        const backend::GlyphBitmap& bitmap = *g.bitmap;
        const int left = int(std::lround(g.rect.getMinX())) - x0;
        const int row0 = y1 - int(std::lround(g.rect.getMaxY()));
        for (int y = 0; y < bitmap.height; ++y) {
            const int row = row0 + y;
            if (row < 0 || row >= image.height)
                continue;
            for (int x = 0; x < bitmap.width; ++x) {
                const int column = left + x;
                if (column < 0 || column >= image.width)
                    continue;
                uint8_t& alpha = image.at(column, row)[3];
                // Overlapping glyphs (negative kerning) keep the stronger coverage.
                alpha = std::max(alpha, bitmap.coverage[std::size_t(y) * bitmap.width + x]);
            }
        }
    }
    _textTexture = TextureCache::getInstance()->createUncachedTexture(image);
    if (_textTexture)
        _textTexture->retain();
    _textTextureRect = Rect(float(x0), float(y0), float(image.width), float(image.height));
}

void Label::emitQuad(Renderer* renderer, const AffineTransform& transform, const Texture2D* texture,
                     const Rect& rect, const Rect& texels) const
{
    const float texWidth = float(texture->getPixelsWide());
    const float texHeight = float(texture->getPixelsHigh());
    if (texWidth <= 0 || texHeight <= 0)
        return;
    const float left = texels.getMinX() / texWidth, right = texels.getMaxX() / texWidth;
    const float top = texels.getMinY() / texHeight, bottom = texels.getMaxY() / texHeight;
    const Color4B color(uint8_t(_displayedColor.r * _textColor.r / 255), uint8_t(_displayedColor.g * _textColor.g / 255),
                        uint8_t(_displayedColor.b * _textColor.b / 255),
                        uint8_t(_displayedOpacity * _textColor.a / 255));
    QuadCommand quad;
    quad.texture = texture;
    const Vec2 corners[4] = {Vec2(rect.getMinX(), rect.getMinY()), Vec2(rect.getMaxX(), rect.getMinY()),
                             Vec2(rect.getMinX(), rect.getMaxY()), Vec2(rect.getMaxX(), rect.getMaxY())};
    const float uv[4][2] = {{left, bottom}, {right, bottom}, {left, top}, {right, top}};
    for (int i = 0; i < 4; ++i) {
        quad.vertices[i].position = transform.apply(corners[i]);
        quad.vertices[i].color = color;
        quad.vertices[i].u = uv[i][0];
        quad.vertices[i].v = uv[i][1];
    }
    renderer->addQuad(quad);
}

void Label::draw(Renderer* renderer, const AffineTransform& transform)
{
    if (!renderer || _displayedOpacity == 0 || _textColor.a == 0)
        return;
    if (_bitmapFont) {
        for (const PlacedGlyph& g : _glyphs) {
            const Texture2D* page = std::size_t(g.page) < _bitmapFont->pages.size() ? _bitmapFont->pages[g.page] : nullptr;
            if (page)
                emitQuad(renderer, transform, page, g.rect, g.texels);
        }
        return;
    }
    if (!_outlineFont)
        return;
    if (_textTextureDirty)
        rebuildTextTexture();
    if (_textTexture)
        emitQuad(renderer, transform, _textTexture, _textTextureRect,
                 Rect(0, 0, _textTextureRect.size.width, _textTextureRect.size.height));
}

} // namespace engine
