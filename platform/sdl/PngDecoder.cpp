#include "PngDecoder.h"

#include "engine/Log.h"

#include <png.h>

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

void readFromMemory(png_structp png, png_bytep into, png_size_t length)
{
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->size - source->offset)
        png_error(png, "the file ends early");
    std::memcpy(into, source->data + source->offset, length);
    source->offset += length;
}

void reportError(png_structp png, png_const_charp message)
{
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
bool readImage(Decoding& d, engine::backend::Image& out)
{
    if (setjmp(png_jmpbuf(d.png)))
        return false;
    png_read_info(d.png, d.info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(d.png, d.info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    if (depth == 16)
        png_set_strip_16(d.png);
    if (colour == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(d.png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(d.png);
    if (png_get_valid(d.png, d.info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(d.png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(d.png);
    png_set_filler(d.png, 0xff, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);
    const size_t rowBytes = size_t(width) * 4;
    if (png_get_rowbytes(d.png, d.info) != rowBytes)
        png_error(d.png, "unexpected row layout");
    out.pixels.clear();
    if (passes > 1) {
        // Interlaced rows come in several passes over the whole image.
        out.pixels.resize(rowBytes * height);
        for (int pass = 0; pass < passes; ++pass)
            for (png_uint_32 y = 0; y < height; ++y)
                png_read_row(d.png, out.pixels.data() + rowBytes * y, nullptr);
    } else {
        out.pixels.reserve(rowBytes * height);
        d.row = static_cast<uint8_t*>(std::malloc(rowBytes));
        if (!d.row)
            png_error(d.png, "out of memory");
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

} // namespace

bool PngDecoder::isPng(const std::vector<uint8_t>& encoded)
{
    return encoded.size() >= 8 && png_sig_cmp(encoded.data(), 0, 8) == 0;
}

bool PngDecoder::decode(const std::vector<uint8_t>& encoded, engine::backend::Image& out)
{
    out = engine::backend::Image();
    if (!isPng(encoded))
        return false;
    Decoding d;
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, reportError, ignoreWarning);
    if (!d.png)
        return false;
    d.info = png_create_info_struct(d.png);
    Source source{encoded.data(), encoded.size(), 0};
    bool decoded = false;
    if (d.info) {
        png_set_read_fn(d.png, &source, readFromMemory);
        decoded = readImage(d, out);
    }
    std::free(d.row);
    png_destroy_read_struct(&d.png, d.info ? &d.info : nullptr, nullptr);
    if (!decoded)
        out = engine::backend::Image();
    return decoded;
}

} // namespace platform
