#pragma once
// A picture decoded a slice at a time: a thread that also draws (a page's only thread) can
// spread a large decode over the idle part of several frames instead of stalling one.

namespace engine::backend {

struct Image;

class ImageDecoding {
public:
    virtual ~ImageDecoding() = default;
    // Decodes on for about `seconds` (at least one small piece); true once the picture is
    // whole or has turned out broken.
    virtual bool advance(double seconds) = 0;
    // The whole picture, moved out; false for a broken one or one not finished.
    virtual bool take(Image& out) = 0;
};

}  // namespace engine::backend
