#pragma once
// Stand-ins for the platform backends, so engine tests see exactly what the engine asks
// of them without a window, SDL or real image files.
//
// Images: a PNG signature and header (fakePng) decodes to an image of the header's size
// filled with the byte after it, unless the bytes go on with "BROKEN"; a file whose bytes
// start with "IMG <width> <height>" (a backend asked directly; the engine lets only PNGs
// through to a decoder) to a transparent image of that size; anything else fails.
// Fonts: every glyph is a full 8 x 10 block advancing 10 (a space advances 5, "W" 20),
// ascent 8, descent 2, natural line skip 12; the face has no glyph for U+2603 (snowman);
// the pair "AV" kerns by -2.

#include "engine/render/RenderBackend.h"
#include "engine/text/FontBackend.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fake {

using namespace engine::backend;

// The PNG signature and header chunk of a picture of that size (no pixel data), then
// `fill`, the byte the fake backend fills its pixels with, then `rest`.
inline std::vector<uint8_t> fakePng(uint32_t width, uint32_t height, uint8_t fill, const std::string& rest = "") {
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(uint8_t(value >> shift));
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0, fill});
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

class RenderBackend : public engine::backend::RenderBackend {
public:
    // One flat record serves all kinds of command. Only the fields belonging to its kind are
    // filled in, and the rest keep their defaults, so check kind before reading them.
    struct Call {
        enum class Kind {
            Copy,
            Fill,
            Triangles,
            Clear
        } kind = Kind::Clear;
        CopyCommand copy;
        PixelRect fill;
        RGBA color;
        BlendMode blend = BlendMode::Alpha;
        TextureHandle texture = nullptr;
        // Vertices and indices are copied, because the caller's arrays need not outlive the draw
        // call.
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        // Look at this before clip: once clipping is switched off, clip still holds the last
        // rectangle.
        bool clipped = false;
        IntRect clip;
    };

    int width = 640;
    int height = 1136;
    bool software = true;
    std::vector<Call> calls;
    std::map<TextureHandle, Image> textures;
    std::atomic<int> decodes = 0;  // decoding may run on several threads

    int outputWidth() const override { return width; }
    int outputHeight() const override { return height; }
    bool prefersCopies() const override { return software; }

    TextureHandle createTexture(const Image& image) override {
        // Counting up first makes the first handle 1, so no texture gets the null handle. Numbers
        // are not used again after a texture is destroyed, so a stale handle cannot match a newer
        // texture.
        auto handle = reinterpret_cast<TextureHandle>(++_nextHandle);
        textures[handle] = image;
        return handle;
    }
    TextureHandle createRenderTarget(int w, int h) override { return createTexture(Image(w, h)); }
    void destroyTexture(TextureHandle texture) override { textures.erase(texture); }

    bool decodeImage(const std::vector<uint8_t>& encoded, Image& out) override {
        ++decodes;
        if (encoded.size() >= 34 && encoded[0] == 0x89 && encoded[1] == 'P') {
            const std::string rest(encoded.begin() + 34, encoded.end());
            const auto side = [&](std::size_t at) {
                return int(encoded[at]) << 24 | int(encoded[at + 1]) << 16 | int(encoded[at + 2]) << 8 |
                       encoded[at + 3];
            };
            if (rest.starts_with("BROKEN")) return false;
            if (side(16) <= 0 || side(20) <= 0) return false;
            out = Image(side(16), side(20));
            std::memset(out.pixels.data(), encoded[33], out.pixels.size());
            return true;
        }
        const std::string text(encoded.begin(), encoded.end());
        int w = 0, h = 0;
        if (std::sscanf(text.c_str(), "IMG %d %d", &w, &h) != 2 || w <= 0 || h <= 0) return false;
        out = Image(w, h);
        return true;
    }
    bool savePng(const Image&, const std::string&) override { return true; }

    void setRenderTarget(TextureHandle target) override { _target = target; }
    void clear(RGBA color) override {
        // A new Call is already of kind Clear, so only the colour needs setting.
        Call call;
        call.color = color;
        record(call);
    }
    void copy(const CopyCommand& command) override {
        Call call;
        call.kind = Call::Kind::Copy;
        call.copy = command;
        call.texture = command.texture;
        call.blend = command.blend;
        record(call);
    }
    void fillRect(const PixelRect& rect, RGBA color, BlendMode blend) override {
        Call call;
        call.kind = Call::Kind::Fill;
        call.fill = rect;
        call.color = color;
        call.blend = blend;
        record(call);
    }
    void drawTriangles(TextureHandle texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendMode blend) override {
        Call call;
        call.kind = Call::Kind::Triangles;
        call.texture = texture;
        call.blend = blend;
        call.vertices.assign(vertices, vertices + vertexCount);
        call.indices.assign(indices, indices + indexCount);
        record(call);
    }
    void setClipRect(const IntRect* rect) override {
        // A null rectangle ends clipping; the old one stays stored but no longer counts.
        _clipped = rect != nullptr;
        if (rect) _clip = *rect;
    }
    bool readPixels(const IntRect& rect, Image& out) override {
        // Gives back a blank image of the requested size, not what was drawn.
        out = Image(rect.w, rect.h);
        return true;
    }
    void present() override {}

    // Draw calls (clears left out).
    std::vector<Call> draws() const {
        // The result is a copy in drawing order, so it does not change when more calls are
        // recorded.
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.kind != Call::Kind::Clear) out.push_back(c);
        return out;
    }

private:
    // Every recorded command passes through here, so none can miss the clip in force at that
    // moment.
    void record(Call call) {
        call.clipped = _clipped;
        call.clip = _clip;
        calls.push_back(std::move(call));
    }

    std::uintptr_t _nextHandle = 0;
    TextureHandle _target = nullptr;
    bool _clipped = false;
    IntRect _clip;
};

class FontFace : public engine::backend::FontFace {
public:
    float ascent() const override { return 8; }
    float descent() const override { return 2; }
    float lineSkip() const override { return 12; }
    bool renderGlyph(char32_t codePoint, GlyphBitmap& out) override {
        if (codePoint == 0x2603) return false;
        // Starts from an empty bitmap so nothing from an earlier glyph is left in out.
        out = GlyphBitmap();
        out.advance = codePoint == U' ' ? 5.0f : codePoint == U'W' ? 20.0f : 10.0f;
        // A space has an advance but no bitmap, and still counts as a glyph the face has.
        if (codePoint == U' ') return true;
        out.width = 8;
        out.height = 10;
        out.offsetX = 0;
        out.offsetY = 8;
        // One byte for each of the 8 x 10 = 80 pixels; keep it in step with width and height.
        out.coverage.assign(80, 255);
        return true;
    }
    // The order matters: "VA" is not kerned. "AV" advances 10 - 2 + 10 = 18 in all.
    float kerning(char32_t left, char32_t right) override { return left == U'A' && right == U'V' ? -2.0f : 0.0f; }
};

class FontBackend : public engine::backend::FontBackend {
public:
    int opened = 0;
    std::unique_ptr<engine::backend::FontFace> openFace(const std::string& path, float) override {
        // The path is only searched for ".ttf" and no file is opened. The size is ignored, so
        // metrics are the same at every size, and opened counts only the successes.
        if (path.find(".ttf") == std::string::npos) return nullptr;
        ++opened;
        return std::make_unique<FontFace>();
    }
};

}  // namespace fake
