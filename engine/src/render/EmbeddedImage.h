#pragma once
// Images embedded in content files as text: base64 of a gzip (or zlib) stream.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// No embedded image of the game's comes near this once inflated.
constexpr uint64_t kMaxEmbeddedImageBytes = 16u * 1024 * 1024;

// The decoded image file bytes, or empty (and the reason in `why`) when the text is not
// valid base64, the stream does not inflate completely, or it inflates past what its image
// can be. Whitespace and line breaks in the text are skipped.
std::vector<uint8_t> decodeEmbeddedImage(const std::string& base64Text, std::string* why = nullptr);

}  // namespace engine
