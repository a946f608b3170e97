#pragma once
// What the game agrees to decode, judged from an image file's header before any pixel is
// decoded: a hostile or broken file must not make the decoder ask for gigabytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The game's largest picture is 2560 points wide; four times that fits any screen.
constexpr uint32_t kMaxImageSide = 8192;
// 64 MB once decoded to RGBA.
constexpr uint64_t kMaxImagePixels = 4096ull * 4096ull;

// The size a PNG header declares; false when the bytes do not start a PNG.
bool readPngSize(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height);

bool imageSizeWithinLimits(uint32_t width, uint32_t height);

// False, with one log line naming `what`, when a PNG header declares a size past the limits.
// Other formats pass: their decoder answers for them.
bool imageSizeAllowed(const std::vector<uint8_t>& encoded, const std::string& what);

// The most bytes a PNG of that size can take as a file (every row stored raw at 16 bits per
// channel, plus room for the chunks around the pixels).
uint64_t largestPngFileBytes(uint32_t width, uint32_t height);

}  // namespace engine
