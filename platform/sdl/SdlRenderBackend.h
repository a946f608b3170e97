#pragma once
// The one RenderBackend: SDL_Renderer, on a window (whatever driver SDL picks) or, through
// SDL's software renderer, on a plain surface for headless runs.

#include "Letterbox.h"
#include "TextureMemory.h"

#include "engine/render/RenderBackend.h"

#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>

struct SDL_Renderer;
struct SDL_Surface;

namespace platform {

class RowBands;

class SdlRenderBackend : public engine::backend::RenderBackend {
public:
    // Draws through a renderer someone else owns (the window's).
    explicit SdlRenderBackend(SDL_Renderer* renderer);
    // A software renderer on its own width x height surface; nullptr when SDL refuses.
    static std::unique_ptr<SdlRenderBackend> createSoftware(int width, int height);
    ~SdlRenderBackend() override;

    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    SDL_Renderer* sdlRenderer() const { return _renderer; }
    // The software surface, or nullptr on a window.
    SDL_Surface* surface() const { return _surface; }

    // A window's picture area inside its output (the letterbox): drawing, clips, read-backs
    // and the output size all refer to it, and a clear leaves the bars around it black.
    void setPictureArea(const Letterbox& area);

    int outputWidth() const override;
    int outputHeight() const override;
    bool prefersCopies() const override { return _software; }

    engine::backend::TextureHandle createTexture(const engine::backend::Image& image) override;
    engine::backend::TextureHandle createRenderTarget(int width, int height) override;
    void destroyTexture(engine::backend::TextureHandle texture) override;

    bool decodeImage(const std::vector<uint8_t>& encoded, engine::backend::Image& out) override;
    void prepareTexture(const engine::backend::Image& image) override;
    std::unique_ptr<engine::backend::ImageDecoding> startDecoding(const std::vector<uint8_t>& encoded) override;
    bool savePng(const engine::backend::Image& image, const std::string& path) override;

    void setRenderTarget(engine::backend::TextureHandle target) override;
    void clear(engine::backend::RGBA color) override;
    void copy(const engine::backend::CopyCommand& command) override;
    void fillRect(const engine::backend::PixelRect& rect, engine::backend::RGBA color,
                  engine::backend::BlendMode blend) override;
    void drawTriangles(engine::backend::TextureHandle texture, const engine::backend::Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount, engine::backend::BlendMode blend) override;
    void setClipRect(const engine::backend::IntRect* rect) override;
    bool readPixels(const engine::backend::IntRect& rect, engine::backend::Image& out) override;
    void present() override;

private:
    SdlRenderBackend(SDL_Renderer* renderer, SDL_Surface* ownedSurface);
    struct Readied;
    std::optional<Readied> takeReadied(const engine::backend::Image& image);
    bool blendFillOnOwnSurface(const engine::backend::PixelRect& rect, engine::backend::RGBA color);
    bool copyOntoWindowSurface(const engine::backend::CopyCommand& command);
    // Whether drawing goes to the window itself with a picture area set.
    bool drawsIntoPictureArea() const;

    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _surface = nullptr;  // owned together with _renderer when set
    bool _software = false;
    std::optional<Letterbox> _area;
    // Textures without a single see-through texel: blending them is a plain copy.
    std::unordered_set<engine::backend::TextureHandle> _opaqueTextures;
    // What a decoding thread readied for a texture, by the decoded picture's pixels.
    struct Readied {
        TextureMemory memory;
        bool opaque = false;
    };
    std::mutex _readiedMutex;
    std::unordered_map<const uint8_t*, Readied> _readied;
    // Large copies onto a software window, drawn in bands side by side (made when first needed).
    std::unique_ptr<RowBands> _bands;
};

}  // namespace platform
