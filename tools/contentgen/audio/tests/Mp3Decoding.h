#pragma once
// Decodes MP3 bytes with libmpg123, honouring the encoder delay and padding that the
// file's Info frame records, as the game's audio backend does.

#include <mpg123.h>

#include <cstdint>
#include <string>
#include <vector>

struct DecodedSound {
    long rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;
    double seconds() const { return rate ? double(samples.size()) / rate : 0.0; }
};

inline DecodedSound decodeMp3(const std::vector<uint8_t>& mp3) {
    DecodedSound out;
    mpg123_init();
    int error = 0;
    mpg123_handle* h = mpg123_new(nullptr, &error);
    if (!h) return out;
    mpg123_param(h, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
    mpg123_open_feed(h);
    mpg123_feed(h, mp3.data(), mp3.size());
    unsigned char buffer[16384];
    size_t done = 0;
    int result;
    do {
        result = mpg123_read(h, buffer, sizeof buffer, &done);
        if (result == MPG123_NEW_FORMAT) {
            int encoding = 0;
            mpg123_getformat(h, &out.rate, &out.channels, &encoding);
        }
        auto* s = reinterpret_cast<int16_t*>(buffer);
        out.samples.insert(out.samples.end(), s, s + done / 2);
    } while (result == MPG123_OK || result == MPG123_NEW_FORMAT);
    mpg123_delete(h);
    return out;
}
