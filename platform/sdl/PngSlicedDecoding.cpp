/*
 * Decodes a picture in short slices, so that a caller can spread the work over time. start parses
 * the file and opens a zlib stream, advance repeats step until the time is up or the work ends,
 * and take gives the image away. Each step inflates into a small window, unfilters the complete
 * rows there and copies them into the image. _finished ends the stepping, and _failed tells
 * whether there is an image to take.
 */
#include "PngSlicedDecoding.h"

#include <chrono>
#include <cstring>

namespace platform {

namespace {

// Rows inflated in one piece: small enough that a piece of a wide picture takes well under a
// millisecond, large enough that the clock is read rarely.
constexpr std::size_t kWindowRows = 8;

}  // namespace

std::unique_ptr<PngSlicedDecoding> PngSlicedDecoding::start(const std::vector<uint8_t>& encoded) {
    std::unique_ptr<PngSlicedDecoding> decoding(new PngSlicedDecoding());
    if (!PngLayout::read(encoded, decoding->_layout, decoding->_data)) return nullptr;
    if (inflateInit(&decoding->_stream) != Z_OK) return nullptr;
    // Set only after inflateInit succeeds, so the destructor never ends a stream that was not
    // opened.
    decoding->_streamOpen = true;
    const std::size_t rowBytes = std::size_t(decoding->_layout.width) * std::size_t(decoding->_layout.channels);
    decoding->_window.resize((rowBytes + 1) * kWindowRows);
    // The first row is unfiltered against zeros.
    decoding->_prior.assign(rowBytes, 0);
    decoding->_image = engine::backend::Image(int(decoding->_layout.width), int(decoding->_layout.height));
    // The stream reads straight from _data, which must stay unchanged until decoding ends.
    decoding->_stream.next_in = decoding->_data.data();
    decoding->_stream.avail_in = uInt(decoding->_data.size());
    return decoding;
}

PngSlicedDecoding::~PngSlicedDecoding() {
    if (_streamOpen) inflateEnd(&_stream);
}

// True means there is nothing left to do, after a failure too; take tells the two apart. The clock
// is read after a step, so even zero seconds makes progress.
bool PngSlicedDecoding::advance(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (step()) {
        if (std::chrono::steady_clock::now() >= until) return false;
    }
    return true;
}

bool PngSlicedDecoding::take(engine::backend::Image& out) {
    if (!_finished || _failed) return false;
    out = std::move(_image);
    _failed = true;  // taken: nothing more to give
    return true;
}

bool PngSlicedDecoding::step() {
    if (_finished) return false;
    const std::size_t rowBytes = _prior.size();
    // Output goes after the bytes of an incomplete row kept from the previous step.
    _stream.next_out = _window.data() + _filled;
    _stream.avail_out = uInt(_window.size() - _filled);
    const int result = inflate(&_stream, Z_NO_FLUSH);
    if (result != Z_OK && result != Z_STREAM_END) {
        fail();
        return false;
    }
    _filled = _window.size() - _stream.avail_out;
    std::size_t used = 0;
    while (_filled - used >= rowBytes + 1 && _row < _layout.height) {
        uint8_t* row = _window.data() + used;
        if (!PngLayout::unfilter(row[0], row + 1, _prior.data(), rowBytes, std::size_t(_layout.channels))) {
            fail();
            return false;
        }
        storeRow(row + 1);
        used += rowBytes + 1;
    }
    // The incomplete row moves to the front for the next step to continue: with rows of 301 bytes,
    // 1000 filled bytes give three rows and leave 97.
    std::memmove(_window.data(), _window.data() + used, _filled - used);
    _filled -= used;
    if (_row == _layout.height) {
        // Every row is there; data past the last row means a damaged file, as for PngDecoder.
        if (_filled != 0) fail();
        _finished = true;
        return false;
    }
    // Used-up input alone is no failure: while the window is full, zlib may still hold output for
    // the next step.
    if (result == Z_STREAM_END || (_stream.avail_in == 0 && _stream.avail_out != 0)) fail();  // the data ends early
    return !_finished;
}

// Keeps a copy of the restored row in _prior, because the next row's filter needs it after the
// window has been overwritten.
void PngSlicedDecoding::storeRow(const uint8_t* row) {
    std::memcpy(_prior.data(), row, _prior.size());
    uint8_t* to = _image.at(0, int(_row));
    if (_layout.channels == 4) {
        std::memcpy(to, row, _prior.size());
    } else {
        for (uint32_t x = 0; x < _layout.width; ++x) {
            to[4 * x] = row[3 * x];
            to[4 * x + 1] = row[3 * x + 1];
            to[4 * x + 2] = row[3 * x + 2];
            to[4 * x + 3] = 0xff;
        }
    }
    ++_row;
}

// Setting _finished as well stops further steps, and _failed makes take refuse the partial image.
void PngSlicedDecoding::fail() {
    _failed = true;
    _finished = true;
}

}  // namespace platform
