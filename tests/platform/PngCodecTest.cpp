// PNGs read and written by the backend: every pixel as SDL2_image reads the same file.
#include "sdl/PngDecoder.h"
#include "sdl/PngEncoder.h"
#include "sdl/PngFileWriter.h"
#include "sdl/PngSlicedDecoding.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <iterator>
#include <random>

using engine::backend::Image;
using platform::PngDecoder;
using platform::PngEncoder;

namespace {

// The reference: SDL2_image's own reading, converted to straight RGBA.
Image decodeWithSdlImage(const std::vector<uint8_t>& encoded) {
    Image out;
    // The final 1 makes IMG_Load_RW close the stream itself. The bytes are read in place, so
    // encoded must outlive the call. A file it cannot load comes back as the default Image, and
    // the caller's comparisons then fail.
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(encoded.data(), int(encoded.size())), 1);
    if (!loaded) return out;
    // RGBA32 names the order of bytes in memory, red first on any processor, which is the order
    // Image keeps.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    out.width = rgba->w;
    out.height = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        // SDL may pad its rows, so they are stepped by pitch and copied at w * 4 bytes; one block
        // copy would carry the padding along and shift the later rows.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        out.pixels.insert(out.pixels.end(), row, row + rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return out;
}

// Noise with every alpha level, so no filter or channel mix-up hides.
Image noise(int width, int height, unsigned seed) {
    Image image(width, height);
    // A fixed seed gives the same noise in every run, so a failure can be repeated.
    std::mt19937 random(seed);
    for (auto& byte : image.pixels) byte = uint8_t(random());
    return image;
}

// A file in one of PNG's other layouts, written by libpng from RGBA noise.
std::vector<uint8_t> pngInLayout(png_uint_32 format, const Image& source) {
    png_image image{};
    // libpng's simplified API refuses an image without this version, and needs the rest of the
    // struct zeroed first, as the braces above do.
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(source.width);
    image.height = png_uint_32(source.height);
    image.format = format;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> colourMap;
    const size_t count = size_t(source.width) * size_t(source.height);
    const int channels = PNG_IMAGE_SAMPLE_CHANNELS(format);
    const int sampleBytes = PNG_IMAGE_SAMPLE_COMPONENT_SIZE(format);
    if (format & PNG_FORMAT_FLAG_COLORMAP) {
        image.colormap_entries = 16;
        // Sixteen entries of four bytes: 0 to 7 are opaque, 8 to 15 have alphas from 120 to 225.
        // For the RGB palette libpng reads the same bytes as triples and so uses the first 48 of
        // the 64.
        for (int i = 0; i < 16; ++i)
            colourMap.insert(colourMap.end(),
                             {uint8_t(i * 16), uint8_t(255 - i * 9), uint8_t(i * 5), uint8_t(i < 8 ? 255 : i * 15)});
        // One index byte per pixel; the remainder keeps it within the sixteen entries.
        for (size_t i = 0; i < count; ++i) pixels.push_back(source.pixels[i * 4] % 16);
    } else {
        // The samples are raw bytes, not converted colours, since both readers are given the same
        // file and need not match the source. Sixteen-bit RGBA at 37x23 needs 37 * 23 * 8 = 6808
        // bytes and the noise has 3404, so the index wraps round.
        for (size_t i = 0; i < count * size_t(channels) * size_t(sampleBytes); ++i)
            pixels.push_back(source.pixels[i % source.pixels.size()]);
    }
    png_alloc_size_t size = 0;
    // A first pass writes nowhere and just measures; the second fills the buffer. Row stride 0
    // means rows without gaps, and the 0 for conversion keeps 16-bit samples at 16 bits.
    png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, colourMap.empty() ? nullptr : colourMap.data());
    std::vector<uint8_t> file(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, file.data(), &size, 0, pixels.data(), 0,
                                          colourMap.empty() ? nullptr : colourMap.data()));
    // The second pass sets size to the bytes really written, so nothing is left over behind the
    // file's end.
    file.resize(size);
    return file;
}

// The same noise written with one row filter forced (or a transparency key added), so
// every way of unfiltering rows is exercised.
std::vector<uint8_t> pngWithFilter(const Image& source, int colourType, int filter, bool transparencyKey) {
    std::vector<uint8_t> file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &file,
        [](png_structp p, png_bytep data, png_size_t length) {
            // libpng hands the file over in pieces, so each is appended to the vector given above
            // as the io pointer.
            auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            out->insert(out->end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(source.width), png_uint_32(source.height), 8, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // This has to come before the first row: up, average and Paeth use the previous row, which
    // libpng must know to keep from the start.
    png_set_filter(png, 0, filter);
    png_color_16 key{0, 0x10, 0x20, 0x30, 0};
    // The key marks one exact RGB colour as transparent. It is set before png_write_info, which
    // writes the chunks that stand ahead of the pixels.
    if (transparencyKey) png_set_tRNS(png, info, nullptr, 0, &key);
    png_write_info(png, info);
    const int channels = colourType == PNG_COLOR_TYPE_RGBA ? 4 : 3;
    std::vector<uint8_t> row(size_t(source.width) * size_t(channels));
    for (int y = 0; y < source.height; ++y) {
        // For RGB the noise's alpha is dropped, leaving three bytes a pixel.
        for (int x = 0; x < source.width; ++x)
            for (int c = 0; c < channels; ++c) row[size_t(x * channels + c)] = source.at(x, y)[c];
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}

}  // namespace

TEST(PngCodec, EveryLayoutDecodesToTheRgbaSdlImageReads) {
    struct Case {
        const char* name;
        png_uint_32 format;
    };
    const Case cases[] = {
        {"RGBA", PNG_FORMAT_RGBA},
        {"RGB", PNG_FORMAT_RGB},
        {"grey", PNG_FORMAT_GRAY},
        {"grey and alpha", PNG_FORMAT_GA},
        {"16-bit RGBA", PNG_FORMAT_LINEAR_RGB_ALPHA},
        {"16-bit grey", PNG_FORMAT_LINEAR_Y},
        {"palette with alpha", PNG_FORMAT_RGBA | PNG_FORMAT_FLAG_COLORMAP},
        {"palette", PNG_FORMAT_RGB | PNG_FORMAT_FLAG_COLORMAP},
    };
    // Odd sides, so a row's length is not a round number of bytes and a wrong stride would show.
    const Image source = noise(37, 23, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> file = pngInLayout(c.format, source);
        Image ours;
        // A failed decode ends the whole test here, as there would be no pixels to compare.
        ASSERT_TRUE(PngDecoder::decode(file, ours));
        const Image reference = decodeWithSdlImage(file);
        EXPECT_EQ(ours.width, reference.width);
        EXPECT_EQ(ours.height, reference.height);
        EXPECT_TRUE(ours.pixels == reference.pixels);
    }
}

TEST(PngCodec, EveryRowFilterDecodesToTheRgbaSdlImageReads) {
    const Image source = noise(29, 17, 11);
    const int filters[] = {PNG_FILTER_NONE, PNG_FILTER_SUB,   PNG_FILTER_UP,
                           PNG_FILTER_AVG,  PNG_FILTER_PAETH, PNG_ALL_FILTERS};
    for (const int colourType : {PNG_COLOR_TYPE_RGBA, PNG_COLOR_TYPE_RGB}) {
        for (const int filter : filters) {
            for (const bool key : {false, true}) {
                // PNG forbids a transparency key in a file that has an alpha channel, so RGBA runs
                // without one: six files for RGBA and twelve for RGB.
                if (key && colourType == PNG_COLOR_TYPE_RGBA) continue;
                SCOPED_TRACE(testing::Message() << "colour " << colourType << " filter " << filter << " key " << key);
                const std::vector<uint8_t> file = pngWithFilter(source, colourType, filter, key);
                Image ours;
                ASSERT_TRUE(PngDecoder::decode(file, ours));
                const Image reference = decodeWithSdlImage(file);
                EXPECT_EQ(ours.width, reference.width);
                EXPECT_EQ(ours.height, reference.height);
                EXPECT_TRUE(ours.pixels == reference.pixels);
            }
        }
    }
}

// Decoded a few rows a call (no time for more than one piece each), a picture of the common
// layouts comes out as the whole decode's; others and damaged files are not taken or refused.
TEST(PngCodec, SlicedDecodingGivesTheWholeDecodesPixelsPieceByPiece) {
    const Image source = noise(300, 61, 13);
    for (const int colourType : {PNG_COLOR_TYPE_RGBA, PNG_COLOR_TYPE_RGB}) {
        for (const int filter : {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG, PNG_FILTER_PAETH}) {
            SCOPED_TRACE(testing::Message() << "colour " << colourType << " filter " << filter);
            const std::vector<uint8_t> file = pngWithFilter(source, colourType, filter, false);
            auto decoding = platform::PngSlicedDecoding::start(file);
            ASSERT_NE(decoding, nullptr);
            // Starts at 1 to count the last call, the one that returns true and ends the loop
            // without reaching the increment.
            int calls = 1;
            while (!decoding->advance(0.0)) ++calls;
            // With no time to spend, advance must still move forward and then stop. Five or more
            // calls show that the work was split; a decoder that did it all in one call would give
            // the right pixels but fail here.
            EXPECT_GT(calls, 4);
            Image sliced, whole;
            ASSERT_TRUE(decoding->take(sliced));
            ASSERT_TRUE(PngDecoder::decode(file, whole));
            EXPECT_EQ(sliced.width, whole.width);
            EXPECT_EQ(sliced.height, whole.height);
            EXPECT_TRUE(sliced.pixels == whole.pixels);
        }
    }
    // A palette file is valid but not of the layouts taken, so start returns null and a caller
    // needs the whole decode for it.
    EXPECT_EQ(platform::PngSlicedDecoding::start(pngInLayout(PNG_FORMAT_RGB | PNG_FORMAT_FLAG_COLORMAP, source)),
              nullptr);
    // A file cut in half is turned away by start itself, before any call to advance.
    std::vector<uint8_t> cut = pngWithFilter(source, PNG_COLOR_TYPE_RGBA, PNG_FILTER_SUB, false);
    cut.resize(cut.size() / 2);
    EXPECT_EQ(platform::PngSlicedDecoding::start(cut), nullptr);
}

TEST(PngCodec, BrokenFilesAreRefusedWithoutPixels) {
    std::vector<uint8_t> file;
    ASSERT_TRUE(PngEncoder::encode(noise(16, 16, 3), file));
    const std::vector<std::vector<uint8_t>> broken = {
        {},
        {0x89, 'P', 'N', 'G'},
        std::vector<uint8_t>(file.begin(), file.begin() + long(file.size() / 2)),  // cut short
        [&] {
            // The signature and the IHDR chunk fill bytes 0 to 32, and the next chunk's length
            // bytes 33 to 36. Byte 40 is therefore the last letter of that chunk's type, and
            // flipping it spoils both the type and the checksum over it.
            auto bad = file;
            bad[40] ^= 0xff;
            return bad;
        }(),  // a damaged chunk
    };
    for (const auto& bytes : broken) {
        // A fresh Image for each file, so pixels left by a failed decode cannot be mistaken for
        // those of an earlier one.
        Image out;
        EXPECT_FALSE(PngDecoder::decode(bytes, out));
        EXPECT_TRUE(out.empty() && out.pixels.empty());
    }
}

TEST(PngCodec, WrittenFilesReadBackAsTheSamePixels) {
    const Image images[] = {noise(1, 1, 1), noise(3, 5, 2), noise(640, 48, 3), Image(64, 64)};
    for (const Image& image : images) {
        SCOPED_TRACE(std::to_string(image.width) + "x" + std::to_string(image.height));
        std::vector<uint8_t> file;
        ASSERT_TRUE(PngEncoder::encode(image, file));
        const Image reference = decodeWithSdlImage(file);  // an independent reader
        EXPECT_EQ(reference.width, image.width);
        EXPECT_TRUE(reference.pixels == image.pixels);
        // Our decoder could share a mistake with the encoder and hide it, so this round trip
        // counts beside the outside reading, not in its place.
        Image ours;
        ASSERT_TRUE(PngDecoder::decode(file, ours));
        EXPECT_TRUE(ours.pixels == image.pixels);
    }
    std::vector<uint8_t> file;
    // An empty Image has no pixels to write, and encode reports that as a failure.
    EXPECT_FALSE(PngEncoder::encode(Image(), file));
}

TEST(PngCodec, TheBackgroundWriterDeliversInOrderAndReportsWhatFailed) {
    // These stand outside the block because the writer still calls a sink while being destroyed,
    // and the sinks write into them.
    std::vector<std::string> order;
    std::vector<uint8_t> last, afterFinish;
    const auto keepInto = [&order](std::vector<uint8_t>& into, std::string name) {
        // The name is captured by value, as the parameter is gone when the sink runs; order and
        // into are references to the test's own vectors. Returning true reports the delivery as a
        // success.
        return [&order, &into, name](const std::vector<uint8_t>& png) {
            order.push_back(name);
            into = png;
            return true;
        };
    };
    {
        platform::PngFileWriter writer(1);
        writer.write(noise(8, 8, 1), "a", keepInto(last, "a"));
        writer.write(noise(8, 8, 2), "refused", [](const std::vector<uint8_t>&) { return false; });
        writer.write(Image(), "empty", keepInto(last, "empty"));  // nothing to encode: its sink is not called
        writer.write(noise(9, 4, 3), "b", keepInto(last, "b"));
        // Both kinds of failure are listed by name in the order written: a sink that returned
        // false and a picture that could not be encoded.
        EXPECT_EQ(writer.finish(), (std::vector<std::string>{"refused", "empty"}));
        // The list is handed over once; a second finish with nothing new has nothing to report.
        EXPECT_TRUE(writer.finish().empty());
        writer.write(noise(2, 2, 4), "c", keepInto(afterFinish, "c"));  // delivered before it goes
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    Image read;
    // Sinks a and b share this vector, so it holds the later picture, b's 9x4, if the order was
    // kept.
    ASSERT_TRUE(PngDecoder::decode(last, read));
    EXPECT_TRUE(read.pixels == noise(9, 4, 3).pixels);
    EXPECT_FALSE(afterFinish.empty());
}
