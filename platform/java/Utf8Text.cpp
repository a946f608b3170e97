#include "Utf8Text.h"

namespace java {

namespace {
constexpr const char* kReplacement = "\xEF\xBF\xBD";
}

// The engine's rule, kept here because this side has no engine beneath it: anything
// malformed is one U+FFFD for its first byte, and decoding goes on at the next byte.
char32_t Utf8Text::decodeAt(const std::string& text, size_t& i) {
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    const size_t start = i;
    const unsigned char lead = byte(i++);
    int length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 1, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 2, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 3, code = lead & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < length; ++k) {
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) {
            i = start + 1;
            return 0xFFFD;
        }
        code = (code << 6) | (byte(i++) & 0x3F);
    }
    const char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        i = start + 1;
        return 0xFFFD;
    }
    return code;
}

std::string Utf8Text::repaired(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        const bool malformed = decodeAt(text, i) == 0xFFFD && text.compare(start, i - start, kReplacement) != 0;
        if (malformed) {
            out += kReplacement;
        } else {
            out.append(text, start, i - start);
        }
    }
    return out;
}

}  // namespace java
