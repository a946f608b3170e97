#pragma once
// Images embedded in content files as text: base64 of a gzip (or zlib) stream.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The decoded image file bytes, or empty when the text is not valid base64 or the
// stream does not inflate completely. Whitespace and line breaks in the text are skipped.
std::vector<uint8_t> decodeEmbeddedImage(const std::string& base64Text);

} // namespace engine
