#pragma once
// What the game agrees to decode, judged from an image file's bytes before any pixel is
// decoded: a hostile or broken file must not make a decoder ask for gigabytes. Every path
// that decodes a picture (files, atlases, fonts, embedded images) goes through admitImage.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class ImageBudget;

// The game's largest picture is 2560 points wide; four times that fits any screen.
constexpr uint32_t kMaxImageSide = 8192;
// 64 MB once decoded to RGBA.
constexpr uint64_t kMaxImagePixels = 4096ull * 4096ull;

// The size a PNG header declares; false when the bytes do not start a PNG.
bool readPngSize(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height);

bool imageSizeWithinLimits(uint32_t width, uint32_t height);

// Empty when the bytes are a PNG (the one format the game ships) that opens with its header,
// holds no second one and declares a size within the limits; otherwise why not. The size
// is what every PNG decoder allocates for, so it is read only from that one header.
std::string imageProblem(const std::vector<uint8_t>& encoded, uint32_t& width, uint32_t& height);

// The gate before every decode: true when the bytes pass imageProblem and the decoded
// picture fits in the budget, whose share (`charge` bytes) the caller gives back when the
// picture is gone, or at once when decoding fails. False with one line naming `what`;
// silently for no bytes at all (whoever read them said why).
bool admitImage(const std::vector<uint8_t>& encoded, const std::string& what, ImageBudget& budget, uint64_t& charge);

// The most bytes a PNG of that size can take as a file (every row stored raw at 16 bits per
// channel, plus room for the chunks around the pixels).
uint64_t largestPngFileBytes(uint32_t width, uint32_t height);

}  // namespace engine
