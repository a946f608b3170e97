#pragma once
// Where the characters of a text go, apart from any font file or drawing: UTF-8 decoding,
// lines broken at "\n" and, inside a box width, between words or between any two CJK
// characters (never before closing punctuation, small kana or the prolonged sound mark),
// and the offsets that align lines in a box. Label lays out every text through it.

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

enum class TextHAlignment {
    LEFT,
    CENTER,
    RIGHT
};
enum class TextVAlignment {
    TOP,
    CENTER,
    BOTTOM
};

class TextLayout {
public:
    // What the layout asks of a font.
    class Metrics {
    public:
        virtual ~Metrics() = default;
        // How far the pen moves after the glyph; negative when the font lacks it.
        virtual float advance(char32_t codePoint) const = 0;
        virtual float kerning(char32_t left, char32_t right) const = 0;
    };

    // One glyph on its line: x is where its pen position starts, from the line's left end.
    struct Glyph {
        char32_t codePoint = 0;
        float x = 0;
        float advance = 0;
    };
    using Line = std::vector<Glyph>;

    // A malformed sequence becomes U+FFFD, which no font here has.
    static std::u32string decodeUtf8(const std::string& text);
    // `boxWidth` 0 breaks only at "\n"; glyphs the font lacks and "\r" are left out. An
    // empty text has no line at all.
    static std::vector<Line> breakLines(const std::u32string& text, const Metrics& metrics, float boxWidth,
                                        float additionalKerning);
    static float lineWidth(const Line& line);
    // The widest line.
    static float textWidth(const std::vector<Line>& lines);
    // The left end of a line of `lineWidth` in a box of `width`.
    static float lineLeft(TextHAlignment alignment, float width, float lineWidth);
    // The top of the first line in a box of `height` (y up) holding text of `textHeight`.
    static float textTop(TextVAlignment alignment, float height, float textHeight);
};

}  // namespace engine
