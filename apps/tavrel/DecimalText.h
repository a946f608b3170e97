#pragma once

#include <charconv>

namespace tavrel {

// std::from_chars for a double: the whole of [first, last) in the plain decimal form, no
// leading blank or plus sign. Where the standard library has no floating-point from_chars
// (emscripten's libc++), the C library's strtod stands in, held to the same form.
std::from_chars_result parseDecimal(const char* first, const char* last, double& value);

// std::to_chars in its shortest form: the fewest digits that read back as the same value.
// Without a floating-point to_chars, printf's %g at the least precision that reads back.
std::to_chars_result formatDecimal(char* first, char* last, double value);
std::to_chars_result formatDecimal(char* first, char* last, float value);

}  // namespace tavrel
