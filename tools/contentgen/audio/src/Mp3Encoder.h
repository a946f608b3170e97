#pragma once

#include <cstdint>
#include <vector>

namespace contentgen {

// Encodes mono 16-bit samples as a constant-bitrate MP3 with libmp3lame. The file starts with
// an Info frame that records the encoder delay and padding, so decoders that honour it give
// back exactly the samples that went in and looping music meets itself without a gap.
class Mp3Encoder {
public:
    // Throws std::runtime_error when the encoder rejects the settings.
    static std::vector<uint8_t> encode(const std::vector<int16_t>& samples, int sampleRate, int bitrateKbps);
};

}  // namespace contentgen
