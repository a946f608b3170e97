#pragma once
// What the engine asks of a drawing backend. Everything here is in target pixels (origin
// top-left, y down); turning design points into pixels is the Renderer's job, so a backend
// only moves pixels and never sees a node.

#include "engine/render/ImageDecoding.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::backend {

// Straight (non-premultiplied) 8-bit RGBA, rows top to bottom, no padding.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* at(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Opaque to everyone but the backend that made it; nullptr means "no texture".
using TextureHandle = void*;

enum class BlendMode : uint8_t {
    Alpha,     // src * srcAlpha + dst * (1 - srcAlpha)
    Additive,  // src * srcAlpha + dst
    Replace,   // src, alpha included
};

struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
};

struct IntRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

struct RGBA {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const RGBA&) const = default;
};

// A texture rectangle drawn into a possibly rotated and mirrored destination rectangle:
// the shape an accelerated "copy" call draws exactly, and the fastest path in software.
struct CopyCommand {
    TextureHandle texture = nullptr;
    IntRect source;             // texels
    PixelRect destination;      // before rotation
    double angleDegrees = 0.0;  // clockwise on screen, about the destination centre
    bool flipX = false;
    bool flipY = false;
    RGBA modulate;  // colour and alpha multiplied into every texel
    BlendMode blend = BlendMode::Alpha;
};

struct Vertex {
    float x = 0, y = 0;  // pixels
    RGBA color;
    float u = 0, v = 0;  // 0..1 across the texture
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Pixels of the screen (or surface) the frame lands on.
    virtual int outputWidth() const = 0;
    virtual int outputHeight() const = 0;
    // True when copies are much cheaper than triangles (a software rasteriser).
    virtual bool prefersCopies() const = 0;

    // Textures. Creation returns nullptr and logs when the backend cannot make one.
    virtual TextureHandle createTexture(const Image& image) = 0;
    virtual TextureHandle createRenderTarget(int width, int height) = 0;
    virtual void destroyTexture(TextureHandle texture) = 0;

    // Image files in memory (PNG, JPEG ...) to pixels, and pixels to a PNG file. Decoding
    // may be called from several threads at once (start-up decodes in parallel).
    virtual bool decodeImage(const std::vector<uint8_t>& encoded, Image& out) = 0;
    // Called on a decoding thread for a picture createTexture is about to get: a backend may
    // do part of the texture's work here, off the engine thread.
    virtual void prepareTexture(const Image& /*image*/) {}
    // The same decode as decodeImage, in slices (ImageDecoding); nullptr where the backend
    // cannot slice this picture, which is then decoded whole.
    virtual std::unique_ptr<ImageDecoding> startDecoding(const std::vector<uint8_t>& /*encoded*/) { return nullptr; }
    virtual bool savePng(const Image& image, const std::string& path) = 0;

    // Drawing goes to the screen unless a render target is set (nullptr = screen).
    virtual void setRenderTarget(TextureHandle target) = 0;
    virtual void clear(RGBA color) = 0;
    virtual void copy(const CopyCommand& command) = 0;
    virtual void fillRect(const PixelRect& rect, RGBA color, BlendMode blend) = 0;
    virtual void drawTriangles(TextureHandle texture, const Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount, BlendMode blend) = 0;
    // Restricts drawing to a rectangle of the current target; nullptr lifts it.
    virtual void setClipRect(const IntRect* rect) = 0;
    // Reads a rectangle of the current target back (slow on GPUs; fine in software).
    virtual bool readPixels(const IntRect& rect, Image& out) = 0;
    // Shows the finished frame (a no-op for an off-screen surface).
    virtual void present() = 0;
};

}  // namespace engine::backend
