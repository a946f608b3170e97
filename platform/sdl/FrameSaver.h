#pragma once
// How both desktop platforms save their last frame, read back from the SDL renderer: as a
// PNG file now, or encoded on a worker thread of its own (the pixels fixed now) and handed
// to a sink there, so the frame does not wait; and the wait for those still being encoded.

#include "Platform.h"
#include "PngFileWriter.h"

#include "engine/render/RenderBackend.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

class FrameSaver {
public:
    // Reads the frame to save into `frame`; false when there is none.
    using Capture = std::function<bool(engine::backend::Image& frame)>;

    explicit FrameSaver(Capture capture);

    bool save(const std::string& pngPath);
    bool saveInBackground(std::string name, PngSink sink);
    // The names of the pictures that could not be encoded or that their sink refused.
    std::vector<std::string> finish();

private:
    Capture _capture;
    PngFileWriter _writer;
};

}  // namespace platform
