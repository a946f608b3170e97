#include "engine/render/QuadPlan.h"

#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
// Copies are used only when the quad really is a rectangle of whole texels; anything
// further off than this (in pixels) goes to triangles, which draw any shape exactly.
constexpr float kShapeTolerance = 0.02f;
constexpr float kTexelTolerance = 0.01f;

QuadPlan triangles() { return QuadPlan{}; }

QuadPlan nothing() {
    QuadPlan plan;
    plan.kind = QuadPlan::Kind::Nothing;
    return plan;
}

QuadPlan planCopy(const QuadCommand& quad, const PixelMapping& mapping) {
    const Color4B color = quad.vertices[0].color;
    for (const Vertex& v : quad.vertices)
        if (v.color != color) return triangles();

    float uMin = quad.vertices[0].u, uMax = uMin, vMin = quad.vertices[0].v, vMax = vMin;
    for (const Vertex& v : quad.vertices) {
        uMin = std::min(uMin, v.u);
        uMax = std::max(uMax, v.u);
        vMin = std::min(vMin, v.v);
        vMax = std::max(vMax, v.v);
    }
    if (uMax <= uMin || vMax <= vMin) return triangles();

    // Name the corners by the texel corner they show: 0 top-left, 1 top-right,
    // 2 bottom-left, 3 bottom-right of the source rectangle.
    backend::Vertex corner[4];
    unsigned seen = 0;
    for (const Vertex& v : quad.vertices) {
        const bool right = std::abs(v.u - uMax) < std::abs(v.u - uMin);
        const bool bottom = std::abs(v.v - vMax) < std::abs(v.v - vMin);
        if (std::abs(v.u - (right ? uMax : uMin)) > 1e-6f || std::abs(v.v - (bottom ? vMax : vMin)) > 1e-6f)
            return triangles();
        const int index = (right ? 1 : 0) + (bottom ? 2 : 0);
        seen |= 1u << index;
        corner[index] = mapping.toPixels(v);
    }
    if (seen != 0xF) return triangles();

    const float exX = corner[1].x - corner[0].x, exY = corner[1].y - corner[0].y;
    const float eyX = corner[2].x - corner[0].x, eyY = corner[2].y - corner[0].y;
    const float lengthX = std::hypot(exX, exY);
    const float lengthY = std::hypot(eyX, eyY);
    if (lengthX <= 0 || lengthY <= 0) return triangles();
    if (std::abs(corner[3].x - (corner[0].x + exX + eyX)) > kShapeTolerance ||
        std::abs(corner[3].y - (corner[0].y + exY + eyY)) > kShapeTolerance)
        return triangles();
    if (std::abs(exX * eyX + exY * eyY) > 1e-4f * lengthX * lengthY) return triangles();

    const float texWidth = float(quad.texture->getPixelsWide());
    const float texHeight = float(quad.texture->getPixelsHigh());
    const float srcX = uMin * texWidth, srcY = vMin * texHeight;
    const float srcW = (uMax - uMin) * texWidth, srcH = (vMax - vMin) * texHeight;
    for (float f : {srcX, srcY, srcW, srcH})
        if (std::abs(f - std::round(f)) > kTexelTolerance) return triangles();

    QuadPlan plan;
    plan.kind = QuadPlan::Kind::Copy;
    backend::CopyCommand& copy = plan.copy;
    copy.source = backend::IntRect{int(std::lround(srcX)), int(std::lround(srcY)), int(std::lround(srcW)),
                                   int(std::lround(srcH))};
    // A mirrored quad (texture x and y axes turning the other way round on screen) is a
    // horizontal flip followed by the rotation of the flipped x axis.
    const bool mirrored = exX * eyY - exY * eyX < 0;
    const float dirX = mirrored ? -exX : exX;
    const float dirY = mirrored ? -exY : exY;
    double angle = std::atan2(dirY, dirX) * 180.0 / kPi;
    copy.flipX = mirrored;
    if (std::abs(angle) < 1e-3) angle = 0.0;
    if (mirrored && std::abs(std::abs(angle) - 180.0) < 1e-3) {
        // Mirrored and upside down is simply flipped vertically: no rotation needed.
        angle = 0.0;
        copy.flipX = false;
        copy.flipY = true;
    }
    copy.angleDegrees = angle;
    const float centreX = corner[0].x + (exX + eyX) * 0.5f;
    const float centreY = corner[0].y + (exY + eyY) * 0.5f;
    copy.destination = backend::PixelRect{centreX - lengthX * 0.5f, centreY - lengthY * 0.5f, lengthX, lengthY};
    copy.modulate = backend::RGBA{color.r, color.g, color.b, color.a};
    // Turned, the copy reaches up to half its diagonal from the centre in any direction.
    const float reach = 0.5f * std::hypot(lengthX, lengthY);
    if (centreX - reach >= mapping.outputWidth || centreY - reach >= mapping.outputHeight || centreX + reach < 0 ||
        centreY + reach < 0)
        return nothing();  // wholly off screen
    return plan;
}

QuadPlan planFill(const QuadCommand& quad, const PixelMapping& mapping) {
    const Color4B color = quad.vertices[0].color;
    backend::Vertex p[4];
    for (int i = 0; i < 4; ++i) {
        if (quad.vertices[i].color != color) return triangles();
        p[i] = mapping.toPixels(quad.vertices[i]);
    }
    // Bottom-left, bottom-right, top-left, top-right: an axis-aligned rectangle shares
    // rows and columns pairwise, either way round.
    auto near = [](float a, float b) { return std::abs(a - b) <= kShapeTolerance; };
    const bool upright = near(p[0].y, p[1].y) && near(p[2].y, p[3].y) && near(p[0].x, p[2].x) && near(p[1].x, p[3].x);
    const bool quarterTurned =
        near(p[0].x, p[1].x) && near(p[2].x, p[3].x) && near(p[0].y, p[2].y) && near(p[1].y, p[3].y);
    if (!upright && !quarterTurned) return triangles();
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const backend::Vertex& v : p) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    QuadPlan plan;
    plan.kind = QuadPlan::Kind::Fill;
    plan.fillRect = backend::PixelRect{minX, minY, maxX - minX, maxY - minY};
    plan.fillColor = backend::RGBA{color.r, color.g, color.b, color.a};
    return plan;
}

}  // namespace

// The area of the quad's parallelogram says cheaply that it covers no pixel.
bool QuadPlan::isFlat(const QuadCommand& quad) {
    const Vec2 e1 = quad.vertices[1].position - quad.vertices[0].position;
    const Vec2 e2 = quad.vertices[2].position - quad.vertices[0].position;
    return std::abs(e1.x * e2.y - e1.y * e2.x) < 1e-6f;
}

QuadPlan QuadPlan::decide(const QuadCommand& quad, const PixelMapping& mapping, bool copiesPreferred) {
    if (isFlat(quad)) return nothing();
    if (!copiesPreferred) return triangles();
    return quad.texture ? planCopy(quad, mapping) : planFill(quad, mapping);
}

}  // namespace engine
