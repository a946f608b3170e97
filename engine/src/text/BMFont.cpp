/*
 * Parses the text form of a bitmap font description into glyph boxes, kerning pairs and page file
 * names, then answers lookups on the result. parse takes one line at a time through splitLine,
 * checks the fields with requireField and readInt, and stores what passes in the BMFont it was
 * given. The first bad line ends the parse with an error carrying its line number. Checks that
 * need the whole text, such as whether a glyph's page exists, run after the last line. The lookups
 * treat absence as an ordinary answer: null for a glyph, 0 for kerning.
 */
#include "engine/text/BMFont.h"

#include <charconv>
#include <sstream>
#include <string_view>

namespace engine {

namespace {

// One line of the file: a tag followed by key=value pairs, values optionally quoted.
struct FntLine {
    // The tag, keys and values are views into the line given to splitLine, so they are valid only
    // while that string is alive and unchanged.
    std::string_view tag;
    std::unordered_map<std::string_view, std::string_view> values;
};

// Splits by hand with one cursor. For example, char id=65 x=10 gives the tag "char" and the values
// id="65" and x="10". A blank line gives an empty tag, which parse ignores.
FntLine splitLine(std::string_view line) {
    FntLine result;
    std::size_t i = 0;
    auto skipSpaces = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    };
    skipSpaces();
    const std::size_t tagStart = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    result.tag = line.substr(tagStart, i - tagStart);
    // Each pass consumes at least one character, even for a stray "=", so the loop ends on any
    // input.
    while (true) {
        skipSpaces();
        if (i >= line.size()) break;
        const std::size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        std::string_view key = line.substr(keyStart, i - keyStart);
        std::string_view value;
        if (i < line.size() && line[i] == '=') {
            ++i;
            if (i < line.size() && line[i] == '"') {
                // Quotes let a value hold spaces, as file names may. A missing closing quote takes
                // the rest of the line.
                const std::size_t valueStart = ++i;
                while (i < line.size() && line[i] != '"') ++i;
                value = line.substr(valueStart, i - valueStart);
                if (i < line.size()) ++i;
            } else {
                const std::size_t valueStart = i;
                while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
                value = line.substr(valueStart, i - valueStart);
            }
        }
        // A key without "=" is stored with an empty value, and a repeated key keeps its last
        // value.
        result.values[key] = value;
    }
    return result;
}

// Far beyond any real font's page or metrics, near enough to keep the sums of a line of
// text inside an int.
constexpr int kMaxFntMagnitude = 65535;
constexpr int kMaxCodePoint = 0x10FFFF;

// Reads an integer field; a missing field keeps `fallback`, a malformed one or one beyond
// [low, high] fails.
bool readInt(const FntLine& line, std::string_view key, int& out, int fallback, std::string& error,
             int low = -kMaxFntMagnitude, int high = kMaxFntMagnitude) {
    const auto it = line.values.find(key);
    if (it == line.values.end()) {
        out = fallback;
        return true;
    }
    const std::string_view v = it->second;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // The number must fill the whole value, so "12px", an empty value and one that overflows an
    // int all fail here.
    if (ec != std::errc() || end != v.data() + v.size()) {
        error = std::string(line.tag) + " has a bad " + std::string(key) + " \"" + std::string(v) + "\"";
        return false;
    }
    if (out < low || out > high) {
        error = std::string(line.tag) + " has " + std::string(key) + " " + std::to_string(out) + " outside " +
                std::to_string(low) + ".." + std::to_string(high);
        return false;
    }
    return true;
}

// Both sums stay small because readInt caps each field at 65535. On a 256-pixel-wide page, x=250
// fits with width=6 and fails with width=7.
bool glyphFitsPage(const BMFontGlyph& g, int pageWidth, int pageHeight) {
    // Pages of unstated size are checked when they are loaded.
    if (pageWidth <= 0 || pageHeight <= 0) return true;
    return g.x + g.width <= pageWidth && g.y + g.height <= pageHeight;
}

bool requireField(const FntLine& line, std::string_view key, std::string& error) {
    if (line.values.count(key)) return true;
    error = std::string(line.tag) + " lacks " + std::string(key);
    return false;
}

}  // namespace

// The pointer refers to the entry inside _glyphs, so it must not outlive this font or a new parse
// into it.
const BMFontGlyph* BMFont::glyph(char32_t codePoint) const {
    const auto it = _glyphs.find(codePoint);
    return it == _glyphs.end() ? nullptr : &it->second;
}

int BMFont::kerning(char32_t first, char32_t second) const {
    if (_kernings.empty()) return 0;
    const auto it = _kernings.find(pairKey(first, second));
    // Zero means no adjustment, which is why parse does not store pairs with a zero amount.
    return it == _kernings.end() ? 0 : it->second;
}

// Lets the owner check glyphs against a page's real texture size, which may differ from the scaleW
// and scaleH in the text. An empty string means that none was found outside.
std::string BMFont::glyphOutsidePage(int page, int pageWidth, int pageHeight) const {
    for (const auto& [id, g] : _glyphs) {
        if (g.page == page && !glyphFitsPage(g, pageWidth, pageHeight))
            return "char " + std::to_string(id) + " lies outside its " + std::to_string(pageWidth) + "x" +
                   std::to_string(pageHeight) + " page";
    }
    return {};
}

bool BMFont::parse(const std::string& text, BMFont& out, std::string& error) {
    // Starting from an empty font drops earlier contents. After a failure, out may hold part of
    // the new font, so use it only when parse returns true.
    out = BMFont();
    bool sawCommon = false;
    std::istringstream stream(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(stream, raw)) {
        ++lineNumber;
        const FntLine line = splitLine(raw);
        std::string fieldError;
        bool ok = true;
        if (line.tag == "common") {
            sawCommon = true;
            // The chain stops at the first failure, so fieldError describes that field. lineHeight
            // must be read before base, because base falls back to it.
            ok = requireField(line, "lineHeight", fieldError) &&
                 readInt(line, "lineHeight", out._lineHeight, 0, fieldError, 0) &&
                 readInt(line, "base", out._base, out._lineHeight, fieldError) &&
                 readInt(line, "scaleW", out._scaleW, 0, fieldError, 0) &&
                 readInt(line, "scaleH", out._scaleH, 0, fieldError, 0);
        } else if (line.tag == "page") {
            int id = 0;
            ok = requireField(line, "file", fieldError) && readInt(line, "id", id, 0, fieldError);
            if (ok && (id < 0 || id > 255)) {
                fieldError = "page id out of range";
                ok = false;
            }
            if (ok) {
                // Ids may arrive in any order or with gaps. Ids 0 and 2 give three entries, with
                // an empty name at 1, so a page's index stays equal to its id.
                if (out._pages.size() <= static_cast<std::size_t>(id)) out._pages.resize(id + 1);
                out._pages[id] = std::string(line.values.at("file"));
            }
        } else if (line.tag == "char") {
            int id = 0;
            BMFontGlyph g;
            ok = requireField(line, "id", fieldError) && readInt(line, "id", id, 0, fieldError, 0, kMaxCodePoint) &&
                 readInt(line, "x", g.x, 0, fieldError, 0) && readInt(line, "y", g.y, 0, fieldError, 0) &&
                 readInt(line, "width", g.width, 0, fieldError, 0) &&
                 readInt(line, "height", g.height, 0, fieldError, 0) &&
                 readInt(line, "xoffset", g.xOffset, 0, fieldError) &&
                 readInt(line, "yoffset", g.yOffset, 0, fieldError) &&
                 readInt(line, "xadvance", g.xAdvance, 0, fieldError) && readInt(line, "page", g.page, 0, fieldError);
            // The check uses the scaleW and scaleH read so far.
            if (ok && !glyphFitsPage(g, out._scaleW, out._scaleH)) {
                fieldError = "char " + std::to_string(id) + " lies outside its " + std::to_string(out._scaleW) + "x" +
                             std::to_string(out._scaleH) + " page";
                ok = false;
            }
            if (ok) out._glyphs[static_cast<char32_t>(id)] = g;
        } else if (line.tag == "kerning") {
            int first = 0, second = 0, amount = 0;
            ok = readInt(line, "first", first, 0, fieldError, 0, kMaxCodePoint) &&
                 readInt(line, "second", second, 0, fieldError, 0, kMaxCodePoint) &&
                 readInt(line, "amount", amount, 0, fieldError);
            if (ok && amount != 0)
                out._kernings[pairKey(static_cast<char32_t>(first), static_cast<char32_t>(second))] = amount;
        }
        if (!ok) {
            error = "line " + std::to_string(lineNumber) + ": " + fieldError;
            return false;
        }
    }
    if (!sawCommon) {
        error = "no common line";
        return false;
    }
    if (out._pages.empty()) {
        error = "no page";
        return false;
    }
    // This waits until the end because page lines may follow the char lines that use them. It
    // rejects negative pages, ones past the end and gaps left by the resize.
    for (const auto& [id, g] : out._glyphs) {
        if (g.page < 0 || static_cast<std::size_t>(g.page) >= out._pages.size() || out._pages[g.page].empty()) {
            error = "char " + std::to_string(id) + " names a missing page";
            return false;
        }
    }
    return true;
}

}  // namespace engine
