/*
 * Turns quads and triangles given in design units into backend draw calls, merging neighbours that
 * share texture and blend mode into one triangle batch. Where the backend prefers it, plain
 * rectangles go out as single copies or fills instead. Scissors, stencils and sector masks are
 * stacks: a stencil level compares pixels read back from the target, while a sector level draws
 * into its own target and brings a wedge of it back. Whatever changes the clip or target, or reads
 * pixels, flushes the pending batch first, so drawing order holds. Everything happens between
 * beginFrame, which measures the output and resets the stacks, and endFrame.
 */
#include "engine/BatchRenderer.h"

#include "engine/Log.h"
#include "engine/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

using backend::BlendMode;
using backend::IntRect;
using backend::TextureHandle;

namespace {

constexpr float kPi = 3.14159265358979f;
// Copies are used only when the quad really is a rectangle of whole texels; anything
// further off than this (in pixels) goes to triangles, which draw any shape exactly.
constexpr float kShapeTolerance = 0.02f;
constexpr float kTexelTolerance = 0.01f;

BlendMode toBlendMode(const BlendFunc& blend)
{
    // The destination factor is tested first, so a blend with ONE there is Additive whatever its
    // source factor; pairs that match neither test become Alpha.
    if (blend.dst == BlendFactor::ONE)
        return BlendMode::Additive;
    if (blend == BlendFunc::DISABLE)
        return BlendMode::Replace;
    return BlendMode::Alpha;
}

IntRect intersect(const IntRect& a, const IntRect& b)
{
    const int x0 = std::max(a.x, b.x);
    const int y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w);
    const int y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that do not meet give a zero side, not a negative one: x spans 0..10 and 20..25
    // yield x0 = 20, x1 = 10 and width 0.
    return IntRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

struct Point {
    float x, y;
};

// Clips a convex polygon to the half-plane `inside`, keeping the order of its corners.
template <typename Inside, typename Cross>
std::vector<Point> clipEdge(const std::vector<Point>& polygon, Inside inside, Cross cross)
{
    std::vector<Point> out;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        const bool aIn = inside(a);
        const bool bIn = inside(b);
        if (aIn)
            out.push_back(a);
        // An edge that changes sides adds its crossing point. Corners exactly on the line count as
        // inside, because the tests passed in use >= and <=.
        if (aIn != bIn)
            out.push_back(cross(a, b));
    }
    return out;
}

std::vector<Point> clipToRect(std::vector<Point> polygon, float width, float height)
{
    // The division cannot be by zero, since clipEdge asks for a crossing only when a and b lie on
    // different sides. From (-10, 0) to (30, 40) at x = 0, t is 0.25 and the point is (0, 10).
    auto atX = [](float x) {
        return [x](const Point& a, const Point& b) {
            const float t = (x - a.x) / (b.x - a.x);
            return Point{x, a.y + (b.y - a.y) * t};
        };
    };
    auto atY = [](float y) {
        return [y](const Point& a, const Point& b) {
            const float t = (y - a.y) / (b.y - a.y);
            return Point{a.x + (b.x - a.x) * t, y};
        };
    };
    // Each pass cuts the result of the one before, so a triangle may gain a corner per side and
    // end with up to seven; one wholly outside ends with none.
    polygon = clipEdge(polygon, [](const Point& p) { return p.x >= 0; }, atX(0));
    polygon = clipEdge(polygon, [width](const Point& p) { return p.x <= width; }, atX(width));
    polygon = clipEdge(polygon, [](const Point& p) { return p.y >= 0; }, atY(0));
    polygon = clipEdge(polygon, [height](const Point& p) { return p.y <= height; }, atY(height));
    return polygon;
}

// A quad scaled to nothing along one side (scale 0 is common: gauges, pop-ins) covers no
// pixel; the area of its parallelogram says so cheaply.
bool isFlat(const QuadCommand& quad)
{
    const Vec2 e1 = quad.vertices[1].position - quad.vertices[0].position;
    const Vec2 e2 = quad.vertices[2].position - quad.vertices[0].position;
    return std::abs(e1.x * e2.y - e1.y * e2.x) < 1e-6f;
}

} // namespace

// The backend is borrowed: it is not deleted here, but the destructor still hands the scratch
// targets back to it, so it must outlive the renderer.
BatchRenderer::BatchRenderer(backend::RenderBackend* renderBackend, const Size& designSize)
    : _backend(renderBackend), _designSize(designSize)
{
}

BatchRenderer::~BatchRenderer() { releaseTargets(); }

// Design space has y pointing up and pixels have y pointing down, hence the subtraction. With a
// 960x640 design on a 1920x1280 output, (10, 630) becomes (20, 20).
backend::Vertex BatchRenderer::toPixels(const Vertex& v) const
{
    backend::Vertex out;
    out.x = v.position.x * _scaleX;
    out.y = (_designSize.height - v.position.y) * _scaleY;
    out.color = backend::RGBA{v.color.r, v.color.g, v.color.b, v.color.a};
    out.u = v.u;
    out.v = v.v;
    return out;
}

// The order matters: setTarget applies the clip, which is worked out from the output size and the
// stacks, so these are refreshed first. Selecting the null target before clearing sends the clear
// to the output and not to a leftover scratch target.
void BatchRenderer::beginFrame()
{
    _outputWidth = _backend->outputWidth();
    _outputHeight = _backend->outputHeight();
    _scaleX = _designSize.width > 0 ? float(_outputWidth) / _designSize.width : 1.0f;
    _scaleY = _designSize.height > 0 ? float(_outputHeight) / _designSize.height : 1.0f;
    _stats = FrameStats();
    _scissors.clear();
    _stencils.clear();
    _sectors.clear();
    _batchVertices.clear();
    _batchIndices.clear();
    setTarget(nullptr);
    _backend->clear(backend::RGBA{_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a});
}

void BatchRenderer::endFrame()
{
    flush();
    // Levels left open are dropped without being composited, so their masks have no effect on this
    // frame; the stacks are emptied before setTarget so that the clip it applies is the full
    // output.
    if (!_stencils.empty() || !_sectors.empty() || !_scissors.empty()) {
        log("render: frame ended inside %zu clips, %zu masks and %zu scissors", _stencils.size(), _sectors.size(),
            _scissors.size());
        _stencils.clear();
        _sectors.clear();
        _scissors.clear();
        setTarget(nullptr);
    }
    // Copied before the hook runs, so anything the hook draws is not in the published figures.
    _lastStats = _stats;
    if (_beforePresent)
        _beforePresent();
    _backend->present();
}

// Counts the quad even if it is then skipped, and tries the cheap routes before falling back to
// two triangles.
void BatchRenderer::addQuad(const QuadCommand& quad)
{
    ++_stats.quads;
    if (_clipEmpty || isFlat(quad))
        return;
    // At a threshold of 1 or more the whole quad is the stencil: texture and colours give way to
    // opaque white, and endStencil then accepts any alpha above 0.
    const bool wholeShapeStencil = !_stencils.empty() && _stencils.back().drawingStencil &&
                                   _stencils.back().threshold >= 1.0f;
    if (!_stencils.empty() && _stencils.back().drawingStencil)
        growStencilExtent(quad.vertices, 4);

    TextureHandle texture = nullptr;
    if (quad.texture && !wholeShapeStencil) {
        texture = quad.texture->getBackendHandle();
        if (!texture)
            return;  // a texture the backend never received draws nothing
    }
    QuadCommand shape;
    const QuadCommand* drawn = &quad;
    if (wholeShapeStencil) {
        shape = quad;
        shape.texture = nullptr;
        for (Vertex& v : shape.vertices)
            v.color = Color4B(255, 255, 255, 255);
        drawn = &shape;
    }
    const BlendMode blend = toBlendMode(drawn->blend);
    if (_copiesEnabled && _backend->prefersCopies()) {
        // True means the quad is dealt with, which includes being off screen; false means nothing
        // was sent, so the triangles below draw it.
        if (texture ? tryCopy(*drawn, texture, blend) : tryFill(*drawn, blend))
            return;
    }
    // The corners run in zigzag order, so the two triangles share the diagonal between corners 1
    // and 2.
    static const uint16_t quadIndices[6] = {0, 1, 2, 2, 1, 3};
    appendToBatch(texture, blend, drawn->vertices, 4, quadIndices, 6);
}

void BatchRenderer::addTriangles(const TrianglesCommand& triangles)
{
    if (_clipEmpty || triangles.vertexCount == 0 || triangles.indexCount == 0)
        return;
    if (!_stencils.empty() && _stencils.back().drawingStencil)
        growStencilExtent(triangles.vertices, triangles.vertexCount);
    TextureHandle texture = nullptr;
    if (triangles.texture) {
        texture = triangles.texture->getBackendHandle();
        if (!texture)
            return;
    }
    appendToBatch(texture, toBlendMode(triangles.blend), triangles.vertices, triangles.vertexCount,
                  triangles.indices, triangles.indexCount);
}

// Accepts only a quad that one rotated or flipped copy reproduces: one colour, whole texels, right
// angles. Every refusal comes before any flush or draw, so the caller can still batch the quad.
bool BatchRenderer::tryCopy(const QuadCommand& quad, TextureHandle texture, BlendMode blend)
{
    // A copy carries a single modulate colour, so a gradient across the corners has to go to
    // triangles.
    const Color4B color = quad.vertices[0].color;
    for (const Vertex& v : quad.vertices)
        if (v.color != color)
            return false;

    float uMin = quad.vertices[0].u, uMax = uMin, vMin = quad.vertices[0].v, vMax = vMin;
    for (const Vertex& v : quad.vertices) {
        uMin = std::min(uMin, v.u);
        uMax = std::max(uMax, v.u);
        vMin = std::min(vMin, v.v);
        vMax = std::max(vMax, v.v);
    }
    if (uMax <= uMin || vMax <= vMin)
        return false;

    // Name the corners by the texel corner they show: 0 top-left, 1 top-right,
    // 2 bottom-left, 3 bottom-right of the source rectangle.
    backend::Vertex corner[4];
    // One bit per corner found. A bottom-right vertex has index 1 + 2 = 3 and sets bit 8; only
    // when all four differ does this reach 0xF, which also guarantees that every entry of corner
    // is filled.
    unsigned seen = 0;
    for (const Vertex& v : quad.vertices) {
        const bool right = std::abs(v.u - uMax) < std::abs(v.u - uMin);
        const bool bottom = std::abs(v.v - vMax) < std::abs(v.v - vMin);
        if (std::abs(v.u - (right ? uMax : uMin)) > 1e-6f || std::abs(v.v - (bottom ? vMax : vMin)) > 1e-6f)
            return false;
        const int index = (right ? 1 : 0) + (bottom ? 2 : 0);
        seen |= 1u << index;
        corner[index] = toPixels(v);
    }
    if (seen != 0xF)
        return false;

    const float exX = corner[1].x - corner[0].x, exY = corner[1].y - corner[0].y;
    const float eyX = corner[2].x - corner[0].x, eyY = corner[2].y - corner[0].y;
    const float lengthX = std::hypot(exX, exY);
    const float lengthY = std::hypot(eyX, eyY);
    if (lengthX <= 0 || lengthY <= 0)
        return false;
    // The fourth corner must complete the parallelogram spanned by the other three; the next test
    // then demands a right angle, its dot product scaled by both lengths so that size does not
    // matter.
    if (std::abs(corner[3].x - (corner[0].x + exX + eyX)) > kShapeTolerance ||
        std::abs(corner[3].y - (corner[0].y + exY + eyY)) > kShapeTolerance)
        return false;
    if (std::abs(exX * eyX + exY * eyY) > 1e-4f * lengthX * lengthY)
        return false;

    const float texWidth = float(quad.texture->getPixelsWide());
    const float texHeight = float(quad.texture->getPixelsHigh());
    // On a texture 256 pixels wide, u from 0.25 to 0.75 gives srcX 64 and srcW 128, which passes.
    // A start at 64.5 is half a texel off and is refused.
    const float srcX = uMin * texWidth, srcY = vMin * texHeight;
    const float srcW = (uMax - uMin) * texWidth, srcH = (vMax - vMin) * texHeight;
    for (float f : {srcX, srcY, srcW, srcH})
        if (std::abs(f - std::round(f)) > kTexelTolerance)
            return false;

    backend::CopyCommand copy;
    copy.texture = texture;
    copy.source = IntRect{int(std::lround(srcX)), int(std::lround(srcY)), int(std::lround(srcW)), int(std::lround(srcH))};
    // A mirrored quad (texture x and y axes turning the other way round on screen) is a
    // horizontal flip followed by the rotation of the flipped x axis.
    const bool mirrored = exX * eyY - exY * eyX < 0;
    // With y pointing down, an unmirrored quad has a positive cross product. Axes (-10, 0) and (0,
    // 10) give -100, so the x axis is turned back to (10, 0), leaving angle 0 and flipX.
    const float dirX = mirrored ? -exX : exX;
    const float dirY = mirrored ? -exY : exY;
    double angle = std::atan2(dirY, dirX) * 180.0 / kPi;
    copy.flipX = mirrored;
    if (std::abs(angle) < 1e-3)
        angle = 0.0;
    // Axes (10, 0) and (0, -10) also count as mirrored, and the reversed x axis then points to 180
    // degrees. atan2 may report that as -180, so the size of the angle is compared.
    if (mirrored && std::abs(std::abs(angle) - 180.0) < 1e-3) {
        // Mirrored and upside down is simply flipped vertically: no rotation needed.
        angle = 0.0;
        copy.flipX = false;
        copy.flipY = true;
    }
    copy.angleDegrees = angle;
    const float centreX = corner[0].x + (exX + eyX) * 0.5f;
    const float centreY = corner[0].y + (exY + eyY) * 0.5f;
    // The destination is the unturned rectangle around the quad's centre, since the rotation
    // travels separately in angleDegrees.
    copy.destination = backend::PixelRect{centreX - lengthX * 0.5f, centreY - lengthY * 0.5f, lengthX, lengthY};
    copy.modulate = backend::RGBA{color.r, color.g, color.b, color.a};
    copy.blend = blend;
    // Turned, the copy reaches up to half its diagonal from the centre in any direction.
    const float reach = 0.5f * std::hypot(lengthX, lengthY);
    // Leaving before the flush keeps the pending batch whole, so an unseen quad does not split it.
    if (centreX - reach >= _outputWidth || centreY - reach >= _outputHeight || centreX + reach < 0 ||
        centreY + reach < 0)
        return true;  // wholly off screen
    // Earlier triangles must reach the backend first, or they would be painted over this copy
    // instead of under it.
    flush();
    _backend->copy(copy);
    ++_stats.copies;
    return true;
}

bool BatchRenderer::tryFill(const QuadCommand& quad, BlendMode blend)
{
    const Color4B color = quad.vertices[0].color;
    backend::Vertex p[4];
    for (int i = 0; i < 4; ++i) {
        if (quad.vertices[i].color != color)
            return false;
        p[i] = toPixels(quad.vertices[i]);
    }
    // Bottom-left, bottom-right, top-left, top-right: an axis-aligned rectangle shares
    // rows and columns pairwise, either way round.
    auto near = [](float a, float b) { return std::abs(a - b) <= kShapeTolerance; };
    // A quarter turn swaps the pairs: corners 0 and 1, normally on one row, then share a column.
    // Both cases still cover an axis-aligned rectangle.
    const bool upright = near(p[0].y, p[1].y) && near(p[2].y, p[3].y) && near(p[0].x, p[2].x) && near(p[1].x, p[3].x);
    const bool quarterTurned =
        near(p[0].x, p[1].x) && near(p[2].x, p[3].x) && near(p[0].y, p[2].y) && near(p[1].y, p[3].y);
    if (!upright && !quarterTurned)
        return false;
    // Turned or mirrored quads may start at any corner, so the rectangle comes from the extremes
    // and not from p[0].
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const backend::Vertex& v : p) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    flush();
    _backend->fillRect(backend::PixelRect{minX, minY, maxX - minX, maxY - minY},
                       backend::RGBA{color.r, color.g, color.b, color.a}, blend);
    ++_stats.fills;
    return true;
}

// Draws nothing by itself unless texture or blend changes, in which case the old batch goes out
// first. The vertices are converted to pixels here, so the scale in force at this call is the one
// used.
void BatchRenderer::appendToBatch(TextureHandle texture, BlendMode blend, const Vertex* vertices,
                                  std::size_t vertexCount, const uint16_t* indices, std::size_t indexCount)
{
    if (!_batchVertices.empty() && (texture != _batchTexture || blend != _batchBlend))
        flush();
    _batchTexture = texture;
    _batchBlend = blend;
    // Indices are relative to their own command and are shifted past the vertices already waiting:
    // a second quad after four vertices gets 4, 5, 6, 6, 5, 7.
    const int base = int(_batchVertices.size());
    for (std::size_t i = 0; i < vertexCount; ++i)
        _batchVertices.push_back(toPixels(vertices[i]));
    for (std::size_t i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount)
            continue;  // a broken index would read past the vertices
        _batchIndices.push_back(base + indices[i]);
    }
    // Keep whole triangles only, so one bad index never shifts the rest.
    _batchIndices.resize(_batchIndices.size() - (_batchIndices.size() % 3));
}

// Must run before the target or clip changes, because the batch records neither and would be drawn
// under the new ones. If all indices were dropped, the vertices are discarded without a draw call.
void BatchRenderer::flush()
{
    if (_batchVertices.empty())
        return;
    if (!_batchIndices.empty()) {
        _backend->drawTriangles(_batchTexture, _batchVertices.data(), int(_batchVertices.size()),
                                _batchIndices.data(), int(_batchIndices.size()), _batchBlend);
        ++_stats.triangleBatches;
    }
    _batchVertices.clear();
    _batchIndices.clear();
}

// Needs an open level, as it writes to the top of the stack. The bounds are in pixels and may go
// beyond the output; stencilDone cuts them back.
void BatchRenderer::growStencilExtent(const Vertex* vertices, std::size_t count)
{
    StencilLevel& level = _stencils.back();
    for (std::size_t i = 0; i < count; ++i) {
        const backend::Vertex p = toPixels(vertices[i]);
        level.minX = std::min(level.minX, p.x);
        level.minY = std::min(level.minY, p.y);
        level.maxX = std::max(level.maxX, p.x);
        level.maxY = std::max(level.maxY, p.y);
    }
}

// The clip is applied again after every switch, so the new target obeys the current stacks.
// Callers therefore update the stacks before calling this.
void BatchRenderer::setTarget(TextureHandle target)
{
    _backend->setRenderTarget(target);
    _currentTarget = target;
    applyClip();
}

IntRect BatchRenderer::currentClip() const
{
    IntRect clip{0, 0, _outputWidth, _outputHeight};
    // The top scissor is enough, because pushScissor has already cut it to the ones below.
    if (!_scissors.empty())
        clip = intersect(clip, _scissors.back());
    // A level still drawing its shape has no region yet, and an inverted one keeps content outside
    // the shape, so neither narrows the clip.
    for (const StencilLevel& level : _stencils)
        if (!level.drawingStencil && !level.inverted)
            clip = intersect(clip, level.region);
    return clip;
}

void BatchRenderer::applyClip()
{
    // With an empty clip the backend keeps its previous rectangle, so the drawing methods rely on
    // _clipEmpty to stay silent.
    const IntRect clip = currentClip();
    _clipEmpty = clip.empty();
    // An empty rectangle would switch SDL-style clipping off altogether, so nothing is
    // drawn then instead (see _clipEmpty).
    if (clip.x == 0 && clip.y == 0 && clip.w == _outputWidth && clip.h == _outputHeight)
        _backend->setClipRect(nullptr);
    else if (!clip.empty())
        _backend->setClipRect(&clip);
}

void BatchRenderer::pushScissor(const Rect& rect)
{
    flush();
    // The edges are rounded and the width is taken from them, so neighbours meet without a gap. At
    // scale 1.5, x from 1 to 3 becomes 2 to 5, and a rectangle starting at 3 also begins at 5. The
    // top row comes from the largest y.
    const float x0 = rect.getMinX() * _scaleX;
    const float x1 = rect.getMaxX() * _scaleX;
    const float y0 = (_designSize.height - rect.getMaxY()) * _scaleY;
    const float y1 = (_designSize.height - rect.getMinY()) * _scaleY;
    IntRect pixels{int(std::lround(x0)), int(std::lround(y0)), 0, 0};
    pixels.w = std::max(0, int(std::lround(x1)) - pixels.x);
    pixels.h = std::max(0, int(std::lround(y1)) - pixels.y);
    if (!_scissors.empty())
        pixels = intersect(pixels, _scissors.back());
    _scissors.push_back(pixels);
    applyClip();
}

void BatchRenderer::popScissor()
{
    // What was batched inside the scissor must be drawn before it is lifted. A pop on an empty
    // stack changes nothing but still reapplies the clip.
    flush();
    if (!_scissors.empty())
        _scissors.pop_back();
    applyClip();
}

// Hands out one target per nesting depth and keeps it for later frames. A changed output size
// discards both pools, since masks are matched to the output pixel by pixel. On failure it returns
// null, and a later call tries again.
TextureHandle BatchRenderer::scratchTarget(std::vector<TextureHandle>& pool, std::size_t depth)
{
    if (_targetsWidth != _outputWidth || _targetsHeight != _outputHeight) {
        releaseTargets();
        _targetsWidth = _outputWidth;
        _targetsHeight = _outputHeight;
    }
    while (pool.size() <= depth) {
        TextureHandle target = _backend->createRenderTarget(_outputWidth, _outputHeight);
        if (!target)
            return nullptr;
        pool.push_back(target);
    }
    return pool[depth];
}

void BatchRenderer::releaseTargets()
{
    for (auto* pool : {&_stencilTargets, &_sectorTargets}) {
        for (TextureHandle target : *pool)
            _backend->destroyTexture(target);
        pool->clear();
    }
}

void BatchRenderer::beginStencil(float alphaThreshold, bool inverted)
{
    flush();
    StencilLevel level;
    level.threshold = alphaThreshold;
    level.inverted = inverted;
    level.savedTarget = _currentTarget;
    // The bounds start inside out, so the first vertex replaces all four.
    level.minX = level.minY = 1e30f;
    level.maxX = level.maxY = -1e30f;
    // Taken before the push, so the outermost level uses target 0.
    const std::size_t depth = _stencils.size();
    _stencils.push_back(level);
    TextureHandle target = scratchTarget(_stencilTargets, depth);
    if (!target) {
        // Without a target nothing can be masked: content then shows unclipped.
        _stencils.back().drawingStencil = false;
        // Marking the level inverted makes currentClip pass over it, as its region was never
        // worked out.
        _stencils.back().inverted = true;
        return;
    }
    setTarget(target);
    // Cleared to zero alpha, so that only what the stencil draws can pass the alpha test in
    // endStencil.
    _backend->clear(backend::RGBA{0, 0, 0, 0});
}

// Ends the shape and starts the content. The mask is read while the stencil target is still
// selected, and the untouched background after switching back, before any content covers it.
void BatchRenderer::stencilDone()
{
    flush();
    if (_stencils.empty() || !_stencils.back().drawingStencil)
        return;
    StencilLevel& level = _stencils.back();
    IntRect region = currentClip();  // while still drawing the stencil: the clip around this level
    level.drawingStencil = false;
    if (!level.inverted) {
        // Rounded outwards to include partly covered pixels: 10.3 to 20.2 becomes 10 to 21. An
        // inverted level skips this and keeps the whole surrounding clip, since its content shows
        // outside the shape.
        const int x0 = int(std::floor(level.minX)), y0 = int(std::floor(level.minY));
        const int x1 = int(std::ceil(level.maxX)), y1 = int(std::ceil(level.maxY));
        region = intersect(region, IntRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    }
    level.region = region;
    if (!region.empty()) {
        _backend->readPixels(region, level.mask);
        ++_stats.readBacks;
    }
    // Comes after region and drawingStencil are set, so the clip applied here already limits the
    // content to this level.
    setTarget(level.savedTarget);
    if (!region.empty()) {
        _backend->readPixels(region, level.before);
        ++_stats.readBacks;
    }
}

// The content was drawn unmasked into the real target; here the pixels that fail the mask get
// their earlier value back, and the result is written over the region.
void BatchRenderer::endStencil()
{
    flush();
    if (_stencils.empty())
        return;
    if (_stencils.back().drawingStencil)
        stencilDone();
    // Popped before applyClip runs, so the clip goes back to that of the surrounding levels.
    StencilLevel level = std::move(_stencils.back());
    _stencils.pop_back();
    if (level.region.empty() || level.mask.empty() || level.before.empty()) {
        applyClip();
        return;
    }
    backend::Image after;
    _backend->readPixels(level.region, after);
    ++_stats.readBacks;
    // A threshold of 0.5 gives 127, so alpha 128 is inside and 127 is outside.
    const int limit = level.threshold >= 1.0f ? 0 : int(level.threshold * 255.0f);
    for (int y = 0; y < after.height; ++y) {
        for (int x = 0; x < after.width; ++x) {
            const bool inside = level.mask.at(x, y)[3] > limit;
            // Restores the background outside the shape, or inside it when the level is inverted.
            if (inside == level.inverted)
                std::copy_n(level.before.at(x, y), 4, after.at(x, y));
        }
    }
    applyClip();
    TextureHandle composite = _backend->createTexture(after);
    if (!composite)
        return;
    backend::CopyCommand copy;
    copy.texture = composite;
    copy.source = IntRect{0, 0, after.width, after.height};
    copy.destination = backend::PixelRect{float(level.region.x), float(level.region.y), float(level.region.w),
                                          float(level.region.h)};
    // The pixels read back are already blended with the background, so blending them again would
    // count it twice.
    copy.blend = BlendMode::Replace;
    _backend->copy(copy);
    ++_stats.copies;
    _backend->destroyTexture(composite);
}

void BatchRenderer::beginSectorMask(const Vec2& centre, float startDegrees, float sweepDegrees)
{
    flush();
    SectorLevel level;
    level.centre = centre;
    level.startDegrees = startDegrees;
    level.sweepDegrees = sweepDegrees;
    level.savedTarget = _currentTarget;
    // A null target is still pushed with its level, so that endSectorMask stays paired with this
    // call.
    level.target = scratchTarget(_sectorTargets, _sectors.size());
    _sectors.push_back(level);
    if (!level.target)
        return;  // drawn unmasked
    setTarget(level.target);
    // The clear colour is used because drawSector writes with Replace: inside the wedge, pixels
    // the content leaves bare show this colour and not what lay beneath.
    _backend->clear(backend::RGBA{_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a});
}

void BatchRenderer::endSectorMask()
{
    flush();
    if (_sectors.empty())
        return;
    const SectorLevel level = _sectors.back();
    _sectors.pop_back();
    if (!level.target)
        return;
    // The target must be switched back first, because drawSector reads from the sector's target
    // while drawing into the saved one.
    setTarget(level.savedTarget);
    drawSector(level);
}

void BatchRenderer::drawSector(const SectorLevel& sector)
{
    // A sweep of zero or less draws nothing, so the masked content disappears altogether; anything
    // above 360 counts as a full circle.
    const float sweep = std::clamp(sector.sweepDegrees, 0.0f, 360.0f);
    if (sweep <= 0.0f || _clipEmpty)
        return;
    // Far enough out that the arc never crosses the screen; the triangles are then cut to
    // the screen so no texture coordinate leaves the target.
    const float radius = 2.0f * (_designSize.width + _designSize.height);
    // Slices span at most 10 degrees: a sweep of 95 gives 10 slices of 9.5 degrees each, and a
    // full circle gives 36.
    const int steps = std::max(1, int(std::ceil(sweep / 10.0f)));
    const float w = float(_outputWidth), h = float(_outputHeight);
    auto pixelAt = [&](float degrees) {
        const float radians = degrees * kPi / 180.0f;
        Vertex v;
        // Sine for x and cosine for y put 0 degrees straight up and 90 degrees to the right.
        v.position = sector.centre + Vec2(std::sin(radians), std::cos(radians)) * radius;
        const backend::Vertex p = toPixels(v);
        return Point{p.x, p.y};
    };
    Vertex centreVertex;
    centreVertex.position = sector.centre;
    const backend::Vertex c = toPixels(centreVertex);
    std::vector<backend::Vertex> vertices;
    std::vector<int> indices;
    for (int i = 0; i < steps; ++i) {
        // Counter-clockwise from the start: the angle (clockwise from up) decreases.
        const float a0 = sector.startDegrees - sweep * float(i) / float(steps);
        const float a1 = sector.startDegrees - sweep * float(i + 1) / float(steps);
        const std::vector<Point> piece = clipToRect({Point{c.x, c.y}, pixelAt(a1), pixelAt(a0)}, w, h);
        if (piece.size() < 3)
            continue;
        const int base = int(vertices.size());
        for (const Point& p : piece) {
            backend::Vertex v;
            v.x = p.x;
            v.y = p.y;
            // The target has the size of the output, so dividing by that size makes each pixel
            // sample its own position: x = 480 of 1920 gives u = 0.25.
            v.u = p.x / w;
            v.v = p.y / h;
            vertices.push_back(v);
        }
        // The cut slice is convex, so a fan from its first corner fills it: five corners give
        // triangles 0-1-2, 0-2-3 and 0-3-4.
        for (std::size_t k = 1; k + 1 < piece.size(); ++k) {
            indices.push_back(base);
            indices.push_back(base + int(k));
            indices.push_back(base + int(k) + 1);
        }
    }
    if (indices.empty())
        return;
    _backend->drawTriangles(sector.target, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()),
                            BlendMode::Replace);
    ++_stats.triangleBatches;
}

} // namespace engine
