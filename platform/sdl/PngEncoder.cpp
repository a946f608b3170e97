#include "PngEncoder.h"

#include "engine/core/Log.h"

#include <libdeflate.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace platform {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint8_t kFilterUp = 2;

void putBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    const uint8_t bytes[4] = {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
    out.insert(out.end(), bytes, bytes + 4);
}

// A chunk: length, type, data, and the CRC of type and data.
void putChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    putBigEndian(out, uint32_t(size));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    putBigEndian(out, libdeflate_crc32(0, out.data() + typeAt, size + 4));
}

using Bytes16 = uint8_t __attribute__((vector_size(16)));

// row - above, byte by byte, sixteen bytes at a time (the compiler's vector extension).
void subtractRow(uint8_t* out, const uint8_t* row, const uint8_t* above, size_t bytes) {
    size_t i = 0;
    for (; i + 16 <= bytes; i += 16) {
        Bytes16 a, b;
        std::memcpy(&a, row + i, 16);
        std::memcpy(&b, above + i, 16);
        a -= b;
        std::memcpy(out + i, &a, 16);
    }
    for (; i < bytes; ++i) out[i] = uint8_t(row[i] - above[i]);
}

// Each row as PNG's "up" filter gives it: the filter byte, then every byte minus the one
// above it (the first row minus zeros). Cheap, and it turns the flat and vertically
// repeating areas of a frame into runs the compressor squeezes well.
std::unique_ptr<uint8_t[]> filteredRows(const engine::backend::Image& image, size_t& size) {
    const size_t rowBytes = size_t(image.width) * 4;
    size = (rowBytes + 1) * size_t(image.height);
    std::unique_ptr<uint8_t[]> rows(new uint8_t[size]);  // every byte is written below
    const uint8_t* pixels = image.pixels.data();
    for (int y = 0; y < image.height; ++y) {
        uint8_t* out = rows.get() + (rowBytes + 1) * size_t(y);
        const uint8_t* row = pixels + rowBytes * size_t(y);
        out[0] = kFilterUp;
        if (y == 0)
            std::memcpy(out + 1, row, rowBytes);
        else
            subtractRow(out + 1, row, row - rowBytes, rowBytes);
    }
    return rows;
}

}  // namespace

bool PngEncoder::encode(const engine::backend::Image& image, std::vector<uint8_t>& png, int level) {
    if (image.empty() || image.pixels.size() != size_t(image.width) * size_t(image.height) * 4) return false;
    size_t rawSize = 0;
    const std::unique_ptr<uint8_t[]> raw = filteredRows(image, rawSize);
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
    if (!compressor) return false;
    const size_t bound = libdeflate_zlib_compress_bound(compressor, rawSize);
    std::unique_ptr<uint8_t[]> packed(new uint8_t[bound]);
    const size_t packedSize = libdeflate_zlib_compress(compressor, raw.get(), rawSize, packed.get(), bound);
    libdeflate_free_compressor(compressor);
    if (packedSize == 0) return false;

    png.clear();
    png.reserve(sizeof kSignature + 25 + packedSize + 12 + 12);
    png.insert(png.end(), kSignature, kSignature + sizeof kSignature);
    std::vector<uint8_t> header;
    putBigEndian(header, uint32_t(image.width));
    putBigEndian(header, uint32_t(image.height));
    const uint8_t layout[5] = {8, 6, 0, 0, 0};  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    header.insert(header.end(), layout, layout + 5);
    putChunk(png, "IHDR", header.data(), header.size());
    putChunk(png, "IDAT", packed.get(), packedSize);
    putChunk(png, "IEND", nullptr, 0);
    return true;
}

bool PngEncoder::write(const engine::backend::Image& image, const std::string& path) {
    std::vector<uint8_t> png;
    if (!encode(image, png)) {
        engine::log("render: cannot encode %s", path.c_str());
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file && std::fwrite(png.data(), 1, png.size(), file) == png.size();
    if (file && std::fclose(file) != 0) written = false;
    if (!written) engine::log("render: cannot write %s", path.c_str());
    return written;
}

}  // namespace platform
