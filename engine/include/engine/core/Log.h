#pragma once
// One line to stderr per call, printf-style, UTF-8 passes through untouched.

#include <string>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// printf-style formatting into a string.
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
