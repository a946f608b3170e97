#pragma once
// What a JSON text from outside must keep to before the reader sees it. The reader recurses
// once per nested object or array and counts the depth of arrays only, so a deeply nested
// text would exhaust the stack; and it passes the bytes of strings through unchecked, so a
// text that is not UTF-8 would be kept and later written into JSON that no longer parses.

#include <string>
#include <string_view>

namespace engine {

class JsonLimits {
public:
    // Objects and arrays counted alike; real documents nest two or three levels.
    static constexpr int MAX_DEPTH = 64;

    // Empty when the text may be read; otherwise what is wrong with it.
    static std::string problemWith(std::string_view text);
    // The deepest nesting of objects and arrays outside strings, counting no further than
    // one past `limit`.
    static int nestingDepth(std::string_view text, int limit = MAX_DEPTH);
};

}  // namespace engine
