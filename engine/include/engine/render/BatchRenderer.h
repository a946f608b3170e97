#pragma once
// The Renderer the scene graph draws into on every platform. It turns design-space
// commands into backend pixels (exact-fit stretch), merges consecutive commands that share
// a texture and blend into one triangle batch, and on software backends sends every quad
// that a texture copy or a fill draws exactly as one (QuadPlan decides), which a software
// rasteriser draws several times faster than triangles.
// Stencil clips, sector masks (the radial wipe) and scissors are done with render targets
// and read-back (SoftwareMask does the pixel work), so any backend that can copy, fill,
// draw triangles and read pixels works.

#include "engine/render/PixelMapping.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"

#include <functional>
#include <vector>

namespace engine {

class BatchRenderer : public Renderer {
public:
    // What the last finished frame cost the backend, for tests and benchmarks.
    struct FrameStats {
        int quads = 0;            // quads submitted
        int copies = 0;           // backend copy calls
        int fills = 0;            // backend solid rectangle fills
        int triangleBatches = 0;  // backend triangle calls
        int readBacks = 0;        // pixel read-backs (clipping)
    };

    explicit BatchRenderer(backend::RenderBackend* backend, const Size& designSize = Size(640, 1136));
    ~BatchRenderer() override;

    BatchRenderer(const BatchRenderer&) = delete;
    BatchRenderer& operator=(const BatchRenderer&) = delete;

    void setDesignSize(const Size& designSize) { _pixels.designSize = designSize; }
    const Size& getDesignSize() const { return _pixels.designSize; }
    void setClearColor(const Color4B& color) { _clearColor = color; }
    // Copies may be turned off to compare both paths (benchmarks, tests).
    void setCopiesEnabled(bool enabled) { _copiesEnabled = enabled; }
    // Runs after the frame is complete and before it is shown (screenshots).
    void setBeforePresent(std::function<void()> callback) { _beforePresent = std::move(callback); }
    backend::RenderBackend* getBackend() const { return _backend; }
    const FrameStats& getLastFrameStats() const { return _lastStats; }

    void beginFrame() override;
    void endFrame() override;
    void addQuad(const QuadCommand& quad) override;
    void addTriangles(const TrianglesCommand& triangles) override;
    void beginStencil(float alphaThreshold, bool inverted) override;
    void stencilDone() override;
    void endStencil() override;
    void pushScissor(const Rect& rect) override;
    void popScissor() override;
    void beginSectorMask(const Vec2& centre, float startDegrees, float sweepDegrees) override;
    void endSectorMask() override;

    // Design point to target pixel, for the current frame's output size.
    backend::Vertex toPixels(const Vertex& v) const { return _pixels.toPixels(v); }

private:
    struct StencilLevel {
        float threshold = 1.0f;
        bool inverted = false;
        bool drawingStencil = true;
        backend::TextureHandle savedTarget = nullptr;
        float minX = 0, minY = 0, maxX = 0, maxY = 0;  // stencil extent in pixels
        backend::IntRect region;
        backend::Image mask;
        backend::Image before;
    };
    struct SectorLevel {
        Vec2 centre;
        float startDegrees = 0;
        float sweepDegrees = 0;
        backend::TextureHandle savedTarget = nullptr;
        backend::TextureHandle target = nullptr;
    };

    void appendToBatch(backend::TextureHandle texture, backend::BlendMode blend, const Vertex* vertices,
                       std::size_t vertexCount, const uint16_t* indices, std::size_t indexCount);
    void flush();
    void growStencilExtent(const Vertex* vertices, std::size_t count);
    void setTarget(backend::TextureHandle target);
    void applyClip();
    backend::IntRect currentClip() const;
    backend::TextureHandle scratchTarget(std::vector<backend::TextureHandle>& pool, std::size_t depth);
    void releaseTargets();
    void drawSector(const SectorLevel& sector);

    backend::RenderBackend* _backend;
    PixelMapping _pixels;  // the design size, and the output of the frame under way
    Color4B _clearColor = Color4B(0, 0, 0, 255);
    bool _copiesEnabled = true;
    std::function<void()> _beforePresent;

    backend::TextureHandle _batchTexture = nullptr;
    backend::BlendMode _batchBlend = backend::BlendMode::Alpha;
    std::vector<backend::Vertex> _batchVertices;
    std::vector<int> _batchIndices;

    backend::TextureHandle _currentTarget = nullptr;
    std::vector<backend::IntRect> _scissors;
    bool _clipEmpty = false;
    std::vector<StencilLevel> _stencils;
    std::vector<SectorLevel> _sectors;
    std::vector<backend::TextureHandle> _stencilTargets;
    std::vector<backend::TextureHandle> _sectorTargets;
    int _targetsWidth = 0;
    int _targetsHeight = 0;

    FrameStats _stats;
    FrameStats _lastStats;
};

}  // namespace engine
