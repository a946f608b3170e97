#include "Mp3Encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace contentgen {

std::vector<uint8_t> Mp3Encoder::encode(const std::vector<int16_t>& samples, int sampleRate, int bitrateKbps) {
    std::unique_ptr<lame_global_flags, decltype(&lame_close)> lame(lame_init(), &lame_close);
    if (!lame) throw std::runtime_error("lame_init failed");
    lame_set_num_channels(lame.get(), 1);
    lame_set_mode(lame.get(), MONO);
    lame_set_in_samplerate(lame.get(), sampleRate);
    lame_set_out_samplerate(lame.get(), sampleRate);
    lame_set_brate(lame.get(), bitrateKbps);
    lame_set_quality(lame.get(), 3);
    lame_set_bWriteVbrTag(lame.get(), 1);
    if (lame_init_params(lame.get()) < 0) throw std::runtime_error("lame rejected the settings");

    std::vector<uint8_t> out;
    const std::size_t chunk = 8192;
    std::vector<uint8_t> buffer(chunk * 5 / 4 + 7200);
    // lame_encode_buffer takes non-const pointers although it only reads the samples.
    auto* pcm = const_cast<short*>(reinterpret_cast<const short*>(samples.data()));
    for (std::size_t from = 0; from < samples.size(); from += chunk) {
        int n = static_cast<int>(std::min(chunk, samples.size() - from));
        int written =
            lame_encode_buffer(lame.get(), pcm + from, pcm + from, n, buffer.data(), static_cast<int>(buffer.size()));
        if (written < 0) throw std::runtime_error("lame_encode_buffer failed");
        out.insert(out.end(), buffer.begin(), buffer.begin() + written);
    }
    int flushed = lame_encode_flush(lame.get(), buffer.data(), static_cast<int>(buffer.size()));
    if (flushed < 0) throw std::runtime_error("lame_encode_flush failed");
    out.insert(out.end(), buffer.begin(), buffer.begin() + flushed);

    // The first frame was left empty for the Info frame, which is only known now.
    // Without it the decoded sound starts with the encoder's delay as silence, which breaks
    // seamless loops; LAME drops it when a frame at this bitrate is too small to hold it.
    std::size_t tagSize = lame_get_lametag_frame(lame.get(), buffer.data(), buffer.size());
    if (tagSize == 0 || tagSize > out.size())
        throw std::runtime_error("no room for the Info frame at " + std::to_string(bitrateKbps) +
                                 " kbps; use a higher bitrate");
    std::copy_n(buffer.begin(), tagSize, out.begin());
    return out;
}

}  // namespace contentgen
