/*
 * Checks text for valid UTF-8, then measures its nesting in one pass without recursion, and words
 * the first problem found; an empty result means neither check failed.
 */
#include "engine/services/JsonLimits.h"

#include "engine/core/Utf8.h"

#include <algorithm>

namespace engine {

int JsonLimits::nestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;  // an escaped quote does not end the string
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
            // Stops at the first level past the limit, so the result need not be the full depth:
            // "[[[[" with a limit of 2 returns 3.
            if (deepest > limit) return deepest;
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

std::string JsonLimits::problemWith(std::string_view text) {
    if (!Utf8::isValid(text)) return "it is not valid UTF-8";
    if (nestingDepth(text) > MAX_DEPTH) return "it nests deeper than " + std::to_string(MAX_DEPTH) + " levels";
    return {};
}

}  // namespace engine
