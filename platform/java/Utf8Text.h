#pragma once
// Strict UTF-8 on the Java side, which has no engine beneath it: the game's texts become
// Java strings through it, and the call record stays valid JSON whatever bytes a call held.

#include <string>

namespace java {

class Utf8Text {
public:
    // The code point at text[i], advancing i; U+FFFD for anything malformed, overlong,
    // a surrogate half or past U+10FFFF.
    static char32_t decodeAt(const std::string& text, size_t& i);
    // The text with every malformed sequence replaced by U+FFFD.
    static std::string repaired(const std::string& text);
};

}  // namespace java
