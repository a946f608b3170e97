#pragma once
// Strict UTF-8: the shortest form of each code point, no surrogate halves, nothing past
// U+10FFFF. Texts from outside (documents, downloads) are held to it before they are kept,
// and text written out as JSON is repaired to it so the output always parses.

#include <string>
#include <string_view>

namespace engine {

class Utf8 {
public:
    // The code point at text[at], advancing `at`; U+FFFD (one byte consumed) for anything
    // malformed, truncated, overlong or out of range.
    static char32_t decodeAt(std::string_view text, std::size_t& at);
    static bool isValid(std::string_view text);
    // The text with every malformed sequence replaced by U+FFFD.
    static std::string repaired(std::string_view text);
};

}  // namespace engine
