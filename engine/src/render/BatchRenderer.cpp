/*
 * Turns quads and triangles in design coordinates into backend draws in output pixels, merging
 * neighbours that share texture and blend mode into one batch. Whatever changes the target or
 * clip, or draws past the batch, flushes first so that drawing order holds. Scissors, stencils and
 * sector masks are stacks that must be opened and closed in pairs between beginFrame and endFrame.
 * A stencil is drawn to a scratch target and read back, its content is drawn normally, and
 * endStencil then combines the pixels on the CPU. A sector mask instead draws its content to a
 * scratch target and copies out just the sector.
 */
#include "engine/render/BatchRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/QuadPlan.h"
#include "engine/render/SoftwareMask.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

using backend::BlendMode;
using backend::IntRect;
using backend::TextureHandle;

namespace {

// The destination factor is tested first, so ONE there means additive whatever the source factor
// is. Blends that match neither test are treated as plain alpha.
BlendMode toBlendMode(const BlendFunc& blend) {
    if (blend.dst == BlendFactor::ONE) return BlendMode::Additive;
    if (blend == BlendFunc::DISABLE) return BlendMode::Replace;
    return BlendMode::Alpha;
}

// Rectangles that do not meet give a width or height of 0, never a negative one: {0, 0, 10, 10}
// with {8, 8, 10, 10} gives {8, 8, 2, 2}.
IntRect intersect(const IntRect& a, const IntRect& b) {
    const int x0 = std::max(a.x, b.x);
    const int y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w);
    const int y1 = std::min(a.y + a.h, b.y + b.h);
    return IntRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

// Only the design size is kept here. beginFrame works out the pixel mapping from it, and must run
// before drawing.
BatchRenderer::BatchRenderer(backend::RenderBackend* renderBackend, const Size& designSize) : _backend(renderBackend) {
    _pixels.designSize = designSize;
}

// Destroys the scratch targets through the backend, which therefore has to outlive this renderer.
BatchRenderer::~BatchRenderer() { releaseTargets(); }

void BatchRenderer::beginFrame() {
    // Textures asked for from here on belong to this frame and stay in memory through it.
    Texture2D::advanceUseClock();
    // Worked out afresh each frame, so a resized output takes effect at the next beginFrame and
    // the mapping holds still within a frame.
    _pixels = PixelMapping::forOutput(_pixels.designSize, _backend->outputWidth(), _backend->outputHeight());
    _stats = FrameStats();
    _scissors.clear();
    _stencils.clear();
    _sectors.clear();
    _batchVertices.clear();
    _batchIndices.clear();
    // Must follow the clearing of the stacks, because setTarget recomputes the clip from them.
    setTarget(nullptr);
    _backend->clear(backend::RGBA{_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a});
}

// Clips or masks left open are logged and dropped, and the screen target and clip are restored
// before presenting.
void BatchRenderer::endFrame() {
    flush();
    if (!_stencils.empty() || !_sectors.empty() || !_scissors.empty()) {
        log("render: frame ended inside %zu clips, %zu masks and %zu scissors", _stencils.size(), _sectors.size(),
            _scissors.size());
        _stencils.clear();
        _sectors.clear();
        _scissors.clear();
        setTarget(nullptr);
    }
    _lastStats = _stats;
    // The batch is already flushed and _lastStats filled in when this callback runs.
    if (_beforePresent) _beforePresent();
    _backend->present();
}

void BatchRenderer::addQuad(const QuadCommand& quad) {
    ++_stats.quads;
    if (_clipEmpty || QuadPlan::isFlat(quad)) return;
    // At a threshold of 1 or more a quad marks its whole shape: it is drawn in opaque white
    // without its texture, so the texture's alpha plays no part in the mask.
    const bool wholeShapeStencil =
        !_stencils.empty() && _stencils.back().drawingStencil && _stencils.back().threshold >= 1.0f;
    // Done before the texture check and the plan, so the extent may come out larger than what is
    // really drawn, but does not miss a quad that is.
    if (!_stencils.empty() && _stencils.back().drawingStencil) growStencilExtent(quad.vertices, 4);

    TextureHandle texture = nullptr;
    if (quad.texture && !wholeShapeStencil) {
        texture = quad.texture->getBackendHandle();
        if (!texture) return;  // a texture the backend never received draws nothing
    }
    QuadCommand shape;
    const QuadCommand* drawn = &quad;
    if (wholeShapeStencil) {
        shape = quad;
        shape.texture = nullptr;
        for (Vertex& v : shape.vertices) v.color = Color4B(255, 255, 255, 255);
        drawn = &shape;
    }
    const BlendMode blend = toBlendMode(drawn->blend);
    QuadPlan plan = QuadPlan::decide(*drawn, _pixels, _copiesEnabled && _backend->prefersCopies());
    // Blending or adding at alpha 0 leaves every pixel as it was (a sprite faded all the
    // way out, a tint not yet faded in): such a copy or fill is left out.
    const bool invisible =
        blend != BlendMode::Replace && ((plan.kind == QuadPlan::Kind::Copy && plan.copy.modulate.a == 0) ||
                                        (plan.kind == QuadPlan::Kind::Fill && plan.fillColor.a == 0));
    if (invisible) return;
    switch (plan.kind) {
    case QuadPlan::Kind::Nothing: return;
    case QuadPlan::Kind::Copy:
        plan.copy.texture = texture;
        plan.copy.blend = blend;
        // Copies and fills go straight to the backend, so batched triangles issued earlier must be
        // drawn first or they would end up on top.
        flush();
        _backend->copy(plan.copy);
        ++_stats.copies;
        return;
    case QuadPlan::Kind::Fill:
        flush();
        _backend->fillRect(plan.fillRect, plan.fillColor, blend);
        ++_stats.fills;
        return;
    case QuadPlan::Kind::Triangles: break;
    }
    // Two triangles sharing the edge between corners 1 and 2, for corners ordered in rows rather
    // than around the outline.
    static const uint16_t quadIndices[6] = {0, 1, 2, 2, 1, 3};
    appendToBatch(texture, blend, drawn->vertices, 4, quadIndices, 6);
}

void BatchRenderer::addTriangles(const TrianglesCommand& triangles) {
    if (_clipEmpty || triangles.vertexCount == 0 || triangles.indexCount == 0) return;
    if (!_stencils.empty() && _stencils.back().drawingStencil)
        growStencilExtent(triangles.vertices, triangles.vertexCount);
    TextureHandle texture = nullptr;
    if (triangles.texture) {
        texture = triangles.texture->getBackendHandle();
        if (!texture) return;
    }
    appendToBatch(texture, toBlendMode(triangles.blend), triangles.vertices, triangles.vertexCount, triangles.indices,
                  triangles.indexCount);
}

void BatchRenderer::appendToBatch(TextureHandle texture, BlendMode blend, const Vertex* vertices,
                                  std::size_t vertexCount, const uint16_t* indices, std::size_t indexCount) {
    // A batch has a single texture and blend mode, so a change of either sends out what has
    // gathered so far.
    if (!_batchVertices.empty() && (texture != _batchTexture || blend != _batchBlend)) flush();
    _batchTexture = texture;
    _batchBlend = blend;
    // Incoming indices count from the command's own first vertex: with 4 vertices already batched,
    // index 2 becomes 6.
    const int base = int(_batchVertices.size());
    for (std::size_t i = 0; i < vertexCount; ++i) _batchVertices.push_back(toPixels(vertices[i]));
    for (std::size_t i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) continue;  // a broken index would read past the vertices
        _batchIndices.push_back(base + indices[i]);
    }
    // Keep whole triangles only, so one bad index never shifts the rest.
    _batchIndices.resize(_batchIndices.size() - (_batchIndices.size() % 3));
}

// Has to run before any change of target or clip, since the batch is drawn under whatever state is
// set at this moment.
void BatchRenderer::flush() {
    if (_batchVertices.empty()) return;
    if (!_batchIndices.empty()) {
        _backend->drawTriangles(_batchTexture, _batchVertices.data(), int(_batchVertices.size()), _batchIndices.data(),
                                int(_batchIndices.size()), _batchBlend);
        ++_stats.triangleBatches;
    }
    _batchVertices.clear();
    _batchIndices.clear();
}

// Grows the level's bounds in output pixels, from which stencilDone works out how much has to be
// read back.
void BatchRenderer::growStencilExtent(const Vertex* vertices, std::size_t count) {
    StencilLevel& level = _stencils.back();
    for (std::size_t i = 0; i < count; ++i) {
        const backend::Vertex p = toPixels(vertices[i]);
        level.minX = std::min(level.minX, p.x);
        level.minY = std::min(level.minY, p.y);
        level.maxX = std::max(level.maxX, p.x);
        level.maxY = std::max(level.maxY, p.y);
    }
}

// Does not flush, so callers do that first or pending triangles land in the new target. The clip
// is recomputed because it depends on the stencil levels, whose state changes along with the
// target.
void BatchRenderer::setTarget(TextureHandle target) {
    _backend->setRenderTarget(target);
    _currentTarget = target;
    applyClip();
}

IntRect BatchRenderer::currentClip() const {
    IntRect clip{0, 0, _pixels.outputWidth, _pixels.outputHeight};
    // The top entry is enough, as pushScissor has already cut it to the ones beneath.
    if (!_scissors.empty()) clip = intersect(clip, _scissors.back());
    // A level still drawing its stencil has no region yet, and an inverted one shows content
    // outside its shape, so neither narrows the clip.
    for (const StencilLevel& level : _stencils)
        if (!level.drawingStencil && !level.inverted) clip = intersect(clip, level.region);
    return clip;
}

void BatchRenderer::applyClip() {
    const IntRect clip = currentClip();
    _clipEmpty = clip.empty();
    // An empty rectangle would switch SDL-style clipping off altogether, so nothing is
    // drawn then instead (see _clipEmpty).
    if (clip.x == 0 && clip.y == 0 && clip.w == _pixels.outputWidth && clip.h == _pixels.outputHeight)
        _backend->setClipRect(nullptr);
    else if (!clip.empty())
        _backend->setClipRect(&clip);
}

// Design y runs upwards and pixel rows run down, so top and bottom swap: with design height 600
// and scale 2, y 100 to 200 becomes rows 800 to 1000. The edges are rounded rather than the size,
// so rectangles sharing an edge meet without a gap or overlap.
void BatchRenderer::pushScissor(const Rect& rect) {
    flush();
    const float x0 = rect.getMinX() * _pixels.scaleX;
    const float x1 = rect.getMaxX() * _pixels.scaleX;
    const float y0 = (_pixels.designSize.height - rect.getMaxY()) * _pixels.scaleY;
    const float y1 = (_pixels.designSize.height - rect.getMinY()) * _pixels.scaleY;
    IntRect pixels{int(std::lround(x0)), int(std::lround(y0)), 0, 0};
    pixels.w = std::max(0, int(std::lround(x1)) - pixels.x);
    pixels.h = std::max(0, int(std::lround(y1)) - pixels.y);
    if (!_scissors.empty()) pixels = intersect(pixels, _scissors.back());
    _scissors.push_back(pixels);
    applyClip();
}

void BatchRenderer::popScissor() {
    flush();
    if (!_scissors.empty()) _scissors.pop_back();
    applyClip();
}

// Returns the pool's target for a nesting depth, creating it on first use and keeping it for later
// frames. A changed output size discards both pools, as their targets must match the output. Null
// means the backend could not create one, and callers must handle that.
TextureHandle BatchRenderer::scratchTarget(std::vector<TextureHandle>& pool, std::size_t depth) {
    if (_targetsWidth != _pixels.outputWidth || _targetsHeight != _pixels.outputHeight) {
        releaseTargets();
        _targetsWidth = _pixels.outputWidth;
        _targetsHeight = _pixels.outputHeight;
    }
    while (pool.size() <= depth) {
        TextureHandle target = _backend->createRenderTarget(_pixels.outputWidth, _pixels.outputHeight);
        if (!target) return nullptr;
        pool.push_back(target);
    }
    return pool[depth];
}

void BatchRenderer::releaseTargets() {
    for (auto* pool : {&_stencilTargets, &_sectorTargets}) {
        for (TextureHandle target : *pool) _backend->destroyTexture(target);
        pool->clear();
    }
}

void BatchRenderer::beginStencil(float alphaThreshold, bool inverted) {
    flush();
    StencilLevel level;
    level.threshold = alphaThreshold;
    level.inverted = inverted;
    level.savedTarget = _currentTarget;
    level.minX = level.minY = 1e30f;
    level.maxX = level.maxY = -1e30f;
    // Taken before the push, so the outermost stencil uses target 0 and each nested one its own.
    const std::size_t depth = _stencils.size();
    _stencils.push_back(level);
    TextureHandle target = scratchTarget(_stencilTargets, depth);
    if (!target) {
        // Without a target nothing can be masked: content then shows unclipped.
        _stencils.back().drawingStencil = false;
        _stencils.back().inverted = true;
        return;
    }
    setTarget(target);
    // Starts from alpha 0, so pixels the stencil does not touch stay empty in the mask.
    _backend->clear(backend::RGBA{0, 0, 0, 0});
}

void BatchRenderer::stencilDone() {
    flush();
    if (_stencils.empty() || !_stencils.back().drawingStencil) return;
    StencilLevel& level = _stencils.back();
    // Has to be read before drawingStencil is cleared, or this level's own unset region would join
    // the clip.
    IntRect region = currentClip();  // while still drawing the stencil: the clip around this level
    level.drawingStencil = false;
    if (!level.inverted) {
        const int x0 = int(std::floor(level.minX)), y0 = int(std::floor(level.minY));
        const int x1 = int(std::ceil(level.maxX)), y1 = int(std::ceil(level.maxY));
        // The extent is rounded outwards, so partly covered pixels are included: 10.2 to 20.7
        // becomes columns 10 to 21, a width of 11. An inverted stencil keeps the whole surrounding
        // clip.
        region = intersect(region, IntRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    }
    // Set before setTarget below, so the clip applied there already limits the content to this
    // region.
    level.region = region;
    if (!region.empty()) {
        // The mask must be read while the stencil's target is still current. The second read,
        // after the switch back, saves what lies behind the content.
        _backend->readPixels(region, level.mask);
        ++_stats.readBacks;
    }
    setTarget(level.savedTarget);
    if (!region.empty()) {
        _backend->readPixels(region, level.before);
        ++_stats.readBacks;
    }
}

void BatchRenderer::endStencil() {
    flush();
    if (_stencils.empty()) return;
    // Closes the stencil phase if the caller went straight to the end, so that the saved target is
    // restored.
    if (_stencils.back().drawingStencil) stencilDone();
    StencilLevel level = std::move(_stencils.back());
    _stencils.pop_back();
    // With nothing read back there is nothing to combine, so only the surrounding clip is
    // restored.
    if (level.region.empty() || level.mask.empty() || level.before.empty()) {
        applyClip();
        return;
    }
    backend::Image after;
    _backend->readPixels(level.region, after);
    ++_stats.readBacks;
    // Combines three pictures of the region: the mask, the pixels before the content and the
    // pixels after it. The result is left in after, which is uploaded below.
    SoftwareMask::applyStencil(level.mask, level.before, level.threshold, level.inverted, after);
    applyClip();
    TextureHandle composite = _backend->createTexture(after);
    if (!composite) return;
    backend::CopyCommand copy;
    copy.texture = composite;
    copy.source = IntRect{0, 0, after.width, after.height};
    copy.destination =
        backend::PixelRect{float(level.region.x), float(level.region.y), float(level.region.w), float(level.region.h)};
    // The image already contains the background, so it must overwrite the region; blending would
    // mix the content in twice.
    copy.blend = BlendMode::Replace;
    _backend->copy(copy);
    ++_stats.copies;
    _backend->destroyTexture(composite);
}

void BatchRenderer::beginSectorMask(const Vec2& centre, float startDegrees, float sweepDegrees) {
    flush();
    SectorLevel level;
    level.centre = centre;
    level.startDegrees = startDegrees;
    level.sweepDegrees = sweepDegrees;
    level.savedTarget = _currentTarget;
    level.target = scratchTarget(_sectorTargets, _sectors.size());
    // Pushed even without a target, so that endSectorMask still finds its matching level.
    _sectors.push_back(level);
    if (!level.target) return;  // drawn unmasked
    setTarget(level.target);
    // Filled with the clear colour because the sector is later copied out with Replace: inside it,
    // pixels the content leaves untouched show this colour, not what was drawn beneath.
    _backend->clear(backend::RGBA{_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a});
}

void BatchRenderer::endSectorMask() {
    flush();
    if (_sectors.empty()) return;
    const SectorLevel level = _sectors.back();
    _sectors.pop_back();
    if (!level.target) return;
    // Must come before drawSector, which uses level.target as its texture and so cannot also be
    // drawing into it.
    setTarget(level.savedTarget);
    drawSector(level);
}

// Draws the sector's triangles textured with the scratch target, leaving pixels outside the sector
// as they were. It goes past the batch, so the caller must have flushed.
void BatchRenderer::drawSector(const SectorLevel& sector) {
    if (_clipEmpty) return;
    std::vector<backend::Vertex> vertices;
    std::vector<int> indices;
    SoftwareMask::sectorTriangles(_pixels, sector.centre, sector.startDegrees, sector.sweepDegrees, vertices, indices);
    if (indices.empty()) return;
    _backend->drawTriangles(sector.target, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()),
                            BlendMode::Replace);
    ++_stats.triangleBatches;
}

}  // namespace engine
