#include "PngDecoder.h"

#include "PngLayout.h"

#include "engine/core/Log.h"

#include <libdeflate.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

struct Source {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t offset = 0;
};

void readFromMemory(png_structp png, png_bytep into, png_size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->size - source->offset) png_error(png, "the file ends early");
    std::memcpy(into, source->data + source->offset, length);
    source->offset += length;
}

void reportError(png_structp png, png_const_charp message) {
    engine::log("render: cannot decode PNG: %s", message);
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// What libpng's error path may leave behind, freed by the caller.
struct Decoding {
    png_structp png = nullptr;
    png_infop info = nullptr;
    uint8_t* row = nullptr;
};

// Only plain data lives in this frame: libpng leaves it by longjmp on a broken file.
bool readImage(Decoding& d, engine::backend::Image& out) {
    if (setjmp(png_jmpbuf(d.png))) return false;
    png_read_info(d.png, d.info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(d.png, d.info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    if (depth == 16) png_set_strip_16(d.png);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(d.png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(d.png);
    if (png_get_valid(d.png, d.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(d.png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(d.png);
    png_set_filler(d.png, 0xff, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);
    const size_t rowBytes = size_t(width) * 4;
    if (png_get_rowbytes(d.png, d.info) != rowBytes) png_error(d.png, "unexpected row layout");
    out.pixels.clear();
    if (passes > 1) {
        // Interlaced rows come in several passes over the whole image.
        out.pixels.resize(rowBytes * height);
        for (int pass = 0; pass < passes; ++pass)
            for (png_uint_32 y = 0; y < height; ++y) png_read_row(d.png, out.pixels.data() + rowBytes * y, nullptr);
    } else {
        out.pixels.reserve(rowBytes * height);
        d.row = static_cast<uint8_t*>(std::malloc(rowBytes));
        if (!d.row) png_error(d.png, "out of memory");
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(d.png, d.row, nullptr);
            out.pixels.insert(out.pixels.end(), d.row, d.row + rowBytes);
        }
    }
    png_read_end(d.png, nullptr);
    out.width = int(width);
    out.height = int(height);
    return true;
}

// The common layouts (PngLayout) are read here: libdeflate inflates the whole image at once
// several times faster than zlib's stream (pictures of flat colour are long runs, which zlib
// copies a byte at a time), and the rows are unfiltered straight into the picture. Anything
// else, and any file this path finds wrong, goes to libpng, which says what is wrong with it.
// Rows as they come out of the filter (a filter byte, then the row) become the picture's
// rows in the same buffer: RGBA rows move down over the filter bytes, RGB rows spread out
// to four bytes a pixel from the end backwards, so nothing is overwritten before it is read.
void toPictureRows(std::vector<uint8_t>& pixels, const PngLayout& layout) {
    const size_t width = layout.width, rowBytes = width * size_t(layout.channels);
    uint8_t* buffer = pixels.data();
    if (layout.channels == 4) {
        for (size_t y = 0; y < layout.height; ++y)
            std::memmove(buffer + y * rowBytes, buffer + y * (rowBytes + 1) + 1, rowBytes);
    } else {
        for (size_t y = layout.height; y-- > 0;) {
            const uint8_t* row = buffer + y * (rowBytes + 1) + 1;
            for (size_t x = width; x-- > 0;) {
                const uint8_t r = row[3 * x], g = row[3 * x + 1], b = row[3 * x + 2];
                uint8_t* to = buffer + (y * width + x) * 4;
                to[0] = r;
                to[1] = g;
                to[2] = b;
                to[3] = 0xff;
            }
        }
    }
    pixels.resize(width * layout.height * 4);
}

bool decodeCommonLayout(const std::vector<uint8_t>& encoded, engine::backend::Image& out) {
    PngLayout layout;
    std::vector<uint8_t> data;
    if (!PngLayout::read(encoded, layout, data)) return false;
    const size_t rowBytes = size_t(layout.width) * size_t(layout.channels);
    const size_t rawSize = (rowBytes + 1) * layout.height;
    // One buffer holds the inflated rows and then the picture: the larger of the two.
    out.pixels.resize(std::max(rawSize, size_t(layout.width) * layout.height * 4));
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    if (!inflater) return false;
    size_t inflated = 0;
    const libdeflate_result result =
        libdeflate_zlib_decompress(inflater, data.data(), data.size(), out.pixels.data(), rawSize, &inflated);
    libdeflate_free_decompressor(inflater);
    if (result != LIBDEFLATE_SUCCESS || inflated != rawSize) return false;
    const std::vector<uint8_t> zeros(rowBytes, 0);
    const uint8_t* prior = zeros.data();
    for (uint32_t y = 0; y < layout.height; ++y) {
        uint8_t* row = out.pixels.data() + y * (rowBytes + 1);
        if (!PngLayout::unfilter(row[0], row + 1, prior, rowBytes, size_t(layout.channels))) return false;
        prior = row + 1;
    }
    toPictureRows(out.pixels, layout);
    out.width = int(layout.width);
    out.height = int(layout.height);
    return true;
}

}  // namespace

bool PngDecoder::isPng(const std::vector<uint8_t>& encoded) {
    return encoded.size() >= 8 && png_sig_cmp(encoded.data(), 0, 8) == 0;
}

bool PngDecoder::decode(const std::vector<uint8_t>& encoded, engine::backend::Image& out) {
    out = engine::backend::Image();
    if (!isPng(encoded)) return false;
    if (decodeCommonLayout(encoded, out)) return true;
    out = engine::backend::Image();
    Decoding d;
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, reportError, ignoreWarning);
    if (!d.png) return false;
    d.info = png_create_info_struct(d.png);
    Source source{encoded.data(), encoded.size(), 0};
    bool decoded = false;
    if (d.info) {
        png_set_read_fn(d.png, &source, readFromMemory);
        decoded = readImage(d, out);
    }
    std::free(d.row);
    png_destroy_read_struct(&d.png, d.info ? &d.info : nullptr, nullptr);
    if (!decoded) out = engine::backend::Image();
    return decoded;
}

}  // namespace platform
