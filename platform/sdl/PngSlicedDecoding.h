#pragma once
// A PNG of the common layout (PngLayout) decoded a few rows at a time: zlib inflates the
// image data into a small window of rows, which are unfiltered into the picture as they
// complete. The same pixels as PngDecoder; other layouts are not taken (start gives
// nullptr) and go to PngDecoder whole.

#include "PngLayout.h"

#include "engine/render/ImageDecoding.h"
#include "engine/render/RenderBackend.h"

#include <zlib.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class PngSlicedDecoding : public engine::backend::ImageDecoding {
public:
    static std::unique_ptr<PngSlicedDecoding> start(const std::vector<uint8_t>& encoded);
    ~PngSlicedDecoding() override;
    PngSlicedDecoding(const PngSlicedDecoding&) = delete;
    PngSlicedDecoding& operator=(const PngSlicedDecoding&) = delete;

    bool advance(double seconds) override;
    bool take(engine::backend::Image& out) override;

private:
    PngSlicedDecoding() = default;
    // Inflates into the window and stores the rows it completes; false once finished.
    bool step();
    void storeRow(const uint8_t* row);
    void fail();

    PngLayout _layout;
    std::vector<uint8_t> _data;    // the image data, compressed
    std::vector<uint8_t> _window;  // filtered rows being inflated (filter byte, then the row)
    std::vector<uint8_t> _prior;   // the row above, unfiltered
    std::size_t _filled = 0;       // bytes of the window inflated so far
    uint32_t _row = 0;             // rows stored
    z_stream _stream{};
    bool _streamOpen = false;
    bool _finished = false;
    bool _failed = false;
    engine::backend::Image _image;
};

}  // namespace platform
