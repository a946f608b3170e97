#include "engine/text/TextLayout.h"

#include "engine/core/Utf8.h"

#include <algorithm>

namespace engine {

namespace {

bool isSpace(char32_t cp) { return cp == U' ' || cp == U'\t' || cp == 0x3000; }

// Scripts written without spaces: a line may break between any two of their characters.
bool isCjk(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF) || cp == 0x2026;
}

// Closing punctuation, small kana and the prolonged sound mark never start a line in
// Japanese typesetting; a break before them moves back by one character.
bool mayNotStartLine(char32_t cp) {
    static const std::u32string closers =
        U"、。，．・：；？！ー…‥」』）〕］｝〉》】〙〗ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ)]},.!?:;";
    return closers.find(cp) != std::u32string::npos;
}

// A line may break before index i when a space precedes it or CJK text meets there.
bool canBreakBefore(const TextLayout::Line& line, std::size_t i, char32_t next) {
    if (i == 0) return false;
    const char32_t prev = line[i - 1].codePoint;
    if (isSpace(prev)) return true;
    return (isCjk(prev) || isCjk(next)) && !mayNotStartLine(next);
}

void trimTrailingSpaces(TextLayout::Line& line) {
    while (!line.empty() && isSpace(line.back().codePoint)) line.pop_back();
}

}  // namespace

std::u32string TextLayout::decodeUtf8(const std::string& text) {
    // The engine's one strict rule: an overlong form such as C0 AF is two replacements,
    // never the "/" it would spell.
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) out.push_back(Utf8::decodeAt(text, at));
    return out;
}

std::vector<TextLayout::Line> TextLayout::breakLines(const std::u32string& text, const Metrics& metrics, float boxWidth,
                                                     float additionalKerning) {
    std::vector<Line> lines(1);
    auto endOf = [additionalKerning](const Line& line) {
        return line.empty() ? 0.0f : line.back().x + line.back().advance + additionalKerning;
    };
    char32_t previous = 0;
    for (char32_t cp : text) {
        if (cp == U'\r') continue;
        if (cp == U'\n') {
            lines.emplace_back();
            previous = 0;
            continue;
        }
        const float advance = metrics.advance(cp);
        if (advance < 0) continue;  // the font lacks it
        Line* line = &lines.back();
        float x = endOf(*line) + (previous ? metrics.kerning(previous, cp) : 0.0f);
        if (boxWidth > 0 && !line->empty() && !isSpace(cp) && x + advance > boxWidth + 0.01f) {
            std::size_t split = line->size();
            while (split > 0 && !canBreakBefore(*line, split, split < line->size() ? (*line)[split].codePoint : cp))
                --split;
            // Nowhere to break: cut before the glyph that overflows.
            if (split == 0) split = line->size();
            Line carried(line->begin() + long(split), line->end());
            line->resize(split);
            trimTrailingSpaces(*line);
            while (!carried.empty() && isSpace(carried.front().codePoint)) carried.erase(carried.begin());
            const float shift = carried.empty() ? 0.0f : carried.front().x;
            for (Glyph& g : carried) g.x -= shift;
            lines.push_back(std::move(carried));
            line = &lines.back();
            x = line->empty() ? 0.0f : endOf(*line) + metrics.kerning(line->back().codePoint, cp);
        }
        line->push_back(Glyph{cp, x, advance});
        previous = cp;
    }
    if (lines.size() == 1 && lines.front().empty() && text.empty()) lines.clear();
    return lines;
}

float TextLayout::lineWidth(const Line& line) { return line.empty() ? 0.0f : line.back().x + line.back().advance; }

float TextLayout::textWidth(const std::vector<Line>& lines) {
    float width = 0;
    for (const Line& line : lines)
        if (!line.empty()) width = std::max(width, lineWidth(line));
    return width;
}

float TextLayout::lineLeft(TextHAlignment alignment, float width, float lineWidth) {
    if (alignment == TextHAlignment::CENTER) return (width - lineWidth) * 0.5f;
    if (alignment == TextHAlignment::RIGHT) return width - lineWidth;
    return 0;
}

float TextLayout::textTop(TextVAlignment alignment, float height, float textHeight) {
    if (alignment == TextVAlignment::CENTER) return height - (height - textHeight) * 0.5f;
    if (alignment == TextVAlignment::BOTTOM) return textHeight;
    return height;
}

}  // namespace engine
