#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace contentgen {

// Code points of a UTF-8 string; a malformed sequence throws std::runtime_error.
std::vector<uint32_t> utf8CodePoints(const std::string& text);

}  // namespace contentgen
