/*
 * Each save captures the frame on the calling thread first. Then save encodes and writes before
 * returning, while saveInBackground moves the pixels to the writer, whose failures show up only in
 * finish.
 */
#include "FrameSaver.h"

#include "PngEncoder.h"

#include <utility>

namespace platform {

FrameSaver::FrameSaver(Capture capture) : _capture(std::move(capture)) {}

bool FrameSaver::save(const std::string& pngPath) {
    engine::backend::Image frame;
    return _capture(frame) && !frame.empty() && PngEncoder::write(frame, pngPath);
}

bool FrameSaver::saveInBackground(std::string name, PngSink sink) {
    engine::backend::Image frame;
    if (!_capture(frame)) return false;
    _writer.write(std::move(frame), std::move(name), std::move(sink));
    return true;
}

std::vector<std::string> FrameSaver::finish() { return _writer.finish(); }

}  // namespace platform
