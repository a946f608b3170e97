/*
 * Checks UTF-8 text and repairs it where it is malformed. decodeAt() reads one character and moves
 * the position past it, or yields U+FFFD and moves by a single byte when the bytes form none.
 * isValid() and repaired() both walk the text through it, so they agree on what is malformed.
 */
#include "engine/core/Utf8.h"

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

}  // namespace

// The position must be below text.size() on entry, because the lead byte is read without a check.
char32_t Utf8::decodeAt(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const std::size_t start = at;
    const unsigned char lead = byte(at++);
    if (lead < 0x80) return lead;
    int length = 0;
    char32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 1, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 2, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 3, code = lead & 0x07;
    } else {
        return kReplacement;
    }
    for (int k = 0; k < length; ++k) {
        if (at >= text.size() || (byte(at) & 0xC0) != 0x80) {
            // Goes back to just after the lead byte, so a good character behind a cut-off one
            // survives: E2 41 gives U+FFFD, then A.
            at = start + 1;
            return kReplacement;
        }
        code = (code << 6) | (byte(at++) & 0x3F);
    }
    // Indexed by the number of continuation bytes, to refuse overlong forms: C0 80 decodes to 0,
    // below 0x80.
    const char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        at = start + 1;
        return kReplacement;
    }
    return code;
}

bool Utf8::isValid(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        // A U+FFFD written out in full is valid; one made up for a bad byte consumes one byte.
        if (decodeAt(text, at) == kReplacement && at == start + 1) return false;
    }
    return true;
}

std::string Utf8::repaired(std::string_view text) {
    if (isValid(text)) return std::string(text);
    std::string out;
    // One bad byte becomes three, so the 8 spare bytes cover four replacements.
    out.reserve(text.size() + 8);
    for (std::size_t at = 0; at < text.size();) appendUtf8(out, decodeAt(text, at));
    return out;
}

}  // namespace engine
