/*
 * Turns embedded text into image file bytes in two stages: base64 to a compressed stream, then
 * zlib inflation under a byte limit. The limit starts at a flat cap and tightens as soon as enough
 * output exists to read a PNG header. The first stage to fail supplies the reason.
 */
#include "render/EmbeddedImage.h"

#include "render/ImageLimits.h"

#include <zlib.h>

#include <algorithm>
#include <array>

namespace engine {

namespace {

constexpr int8_t kSkip = -2;
constexpr int8_t kInvalid = -1;

std::array<int8_t, 256> makeBase64Table() {
    std::array<int8_t, 256> table{};
    table.fill(kInvalid);
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);
    for (char c : {' ', '\n', '\r', '\t'}) table[static_cast<unsigned char>(c)] = kSkip;
    return table;
}

// Collects six bits per character and emits a byte once eight are held: "TQ==" gives 19 and 16,
// twelve bits in all, whose top eight are 77, and the four left over are dropped. Old bits shifted
// off the top of `bits` do no harm, as only the lowest few are read. Text that yields no byte at
// all fails.
bool decodeBase64(const std::string& text, std::vector<uint8_t>& out) {
    static const std::array<int8_t, 256> table = makeBase64Table();
    uint32_t bits = 0;
    int bitCount = 0;
    bool padding = false;
    out.reserve(text.size() * 3 / 4);
    for (char ch : text) {
        if (ch == '=') {
            padding = true;
            continue;
        }
        int8_t v = table[static_cast<unsigned char>(ch)];
        if (v == kSkip) continue;
        // After the first '=' only more '=' or whitespace may follow.
        if (v == kInvalid || padding) return false;
        bits = (bits << 6) | static_cast<uint32_t>(v);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            out.push_back(static_cast<uint8_t>((bits >> bitCount) & 0xFF));
        }
    }
    return !out.empty();
}

// Inflates no further than the image can be: what its PNG header declares (checked against
// the image limits first), and never past kMaxEmbeddedImageBytes.
bool inflateAll(const std::vector<uint8_t>& compressed, std::vector<uint8_t>& out, std::string& why) {
    z_stream stream{};
    // 15 + 32: accept both gzip and zlib headers.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        why = "zlib cannot start";
        return false;
    }
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    uint64_t limit = kMaxEmbeddedImageBytes;
    bool sizeKnown = false;
    // The buffer may reach one byte past the limit, so that output which is too long shows up as
    // total_out > limit instead of looking like a full buffer.
    out.resize(std::min<uint64_t>(compressed.size() * 4 + 1024, limit + 1));
    int status = Z_OK;
    while (status == Z_OK) {
        // The check at the end of the previous pass left total_out at or below the limit, so a
        // full buffer can still grow here. Growing may move it, which is why next_out is worked
        // out again on each pass.
        if (stream.total_out >= out.size()) out.resize(std::min<uint64_t>(out.size() * 2, limit + 1));
        stream.next_out = out.data() + stream.total_out;
        stream.avail_out = static_cast<uInt>(out.size() - stream.total_out);
        status = inflate(&stream, Z_NO_FLUSH);
        if (status == Z_BUF_ERROR && stream.avail_in == 0) break;  // truncated stream
        if (status == Z_BUF_ERROR) status = Z_OK;                  // needs more room
        uint32_t width = 0;
        uint32_t height = 0;
        // Fails until 24 bytes are out, and is tried again on the next pass. Output that is no PNG
        // keeps the flat cap.
        if (!sizeKnown && readPngSize(out.data(), stream.total_out, width, height)) {
            sizeKnown = true;
            if (!imageSizeWithinLimits(width, height)) {
                why = "it declares " + std::to_string(width) + "x" + std::to_string(height) +
                      " pixels, past the image limits";
                status = Z_DATA_ERROR;
                break;
            }
            limit = std::min(limit, largestPngFileBytes(width, height));
        }
        if (stream.total_out > limit) {
            why = "it inflates past " + std::to_string(limit) + " bytes, more than its image can hold";
            // Overrides the status because this same pass may have reached Z_STREAM_END, which
            // would otherwise be returned as success.
            status = Z_DATA_ERROR;
            break;
        }
    }
    out.resize(stream.total_out);
    inflateEnd(&stream);
    if (status != Z_STREAM_END && why.empty()) why = "it is not a complete gzip or zlib stream";
    return status == Z_STREAM_END;
}

}  // namespace

std::vector<uint8_t> decodeEmbeddedImage(const std::string& base64Text, std::string* why) {
    std::vector<uint8_t> compressed;
    std::vector<uint8_t> image;
    std::string reason;
    if (!decodeBase64(base64Text, compressed)) {
        reason = "it is not base64";
    } else if (inflateAll(compressed, image, reason)) {
        return image;
    }
    // On success `why` is left untouched; on failure partly inflated bytes are dropped, not
    // returned.
    if (why) *why = reason;
    return {};
}

}  // namespace engine
