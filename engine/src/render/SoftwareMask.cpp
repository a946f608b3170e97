/*
 * Does the arithmetic of masking on the CPU, in two independent parts. applyStencil undoes drawing
 * by copying earlier pixels back wherever the stencil hides them. sectorTriangles turns a pie
 * slice into thin triangles, cuts each to the output rectangle through clipToRect and four passes
 * of clipEdge, and appends the pieces as indexed triangles. Neither part keeps anything between
 * calls.
 */
#include "engine/render/SoftwareMask.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Point {
    float x, y;
};

// Clips a convex polygon to the half-plane `inside`, keeping the order of its corners.
template <typename Inside, typename Cross>
std::vector<Point> clipEdge(const std::vector<Point>& polygon, Inside inside, Cross cross) {
    // Walks the edges a to b, the last one closing the polygon: a is kept when inside, and a
    // crossing is added when the edge changes sides. `cross` is thus called only for ends on
    // opposite sides, which keeps its divisor from being zero.
    std::vector<Point> out;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        const bool aIn = inside(a);
        const bool bIn = inside(b);
        if (aIn) out.push_back(a);
        if (aIn != bIn) out.push_back(cross(a, b));
    }
    return out;
}

std::vector<Point> clipToRect(std::vector<Point> polygon, float width, float height) {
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
    // Each pass cuts what the previous one left. A triangle can grow to seven corners, or vanish
    // when it lies wholly outside.
    polygon = clipEdge(
        polygon, [](const Point& p) { return p.x >= 0; }, atX(0));
    polygon = clipEdge(
        polygon, [width](const Point& p) { return p.x <= width; }, atX(width));
    polygon = clipEdge(
        polygon, [](const Point& p) { return p.y >= 0; }, atY(0));
    polygon = clipEdge(
        polygon, [height](const Point& p) { return p.y <= height; }, atY(height));
    return polygon;
}

}  // namespace

void SoftwareMask::applyStencil(const backend::Image& stencil, const backend::Image& before, float alphaThreshold,
                                bool inverted, backend::Image& after) {
    // Alpha must exceed the limit: a threshold of 0.5 gives 127, so 128 and up is inside. A
    // threshold of 1 or more lets any alpha above zero count.
    const int limit = alphaThreshold >= 1.0f ? 0 : int(alphaThreshold * 255.0f);
    for (int y = 0; y < after.height; ++y) {
        for (int x = 0; x < after.width; ++x) {
            const bool inside = stencil.at(x, y)[3] > limit;
            // Pixels outside the stencil are restored, or those inside it when `inverted`. The
            // loops follow the size of `after`, so the other two images must be at least as large.
            if (inside == inverted) std::copy_n(before.at(x, y), 4, after.at(x, y));
        }
    }
}

void SoftwareMask::sectorTriangles(const PixelMapping& mapping, const Vec2& centre, float startDegrees,
                                   float sweepDegrees, std::vector<backend::Vertex>& vertices,
                                   std::vector<int>& indices) {
    const float sweep = std::clamp(sweepDegrees, 0.0f, 360.0f);
    if (sweep <= 0.0f) return;
    // Far enough out that the arc never crosses the screen; the triangles are then cut to
    // the screen so no texture coordinate leaves the target.
    const float radius = 2.0f * (mapping.designSize.width + mapping.designSize.height);
    // Slices span at most 10 degrees: a sweep of 95 gives 10 slices of 9.5. Narrow slices keep the
    // straight outer edge nearly as far out as the arc; a single wide one would pass close to the
    // centre.
    const int steps = std::max(1, int(std::ceil(sweep / 10.0f)));
    const float w = float(mapping.outputWidth), h = float(mapping.outputHeight);
    auto pixelAt = [&](float degrees) {
        const float radians = degrees * kPi / 180.0f;
        Vertex v;
        v.position = centre + Vec2(std::sin(radians), std::cos(radians)) * radius;
        const backend::Vertex p = mapping.toPixels(v);
        return Point{p.x, p.y};
    };
    Vertex centreVertex;
    centreVertex.position = centre;
    const backend::Vertex c = mapping.toPixels(centreVertex);
    for (int i = 0; i < steps; ++i) {
        // Counter-clockwise from the start: the angle (clockwise from up) decreases.
        const float a0 = startDegrees - sweep * float(i) / float(steps);
        const float a1 = startDegrees - sweep * float(i + 1) / float(steps);
        const std::vector<Point> piece = clipToRect({Point{c.x, c.y}, pixelAt(a1), pixelAt(a0)}, w, h);
        if (piece.size() < 3) continue;
        // The lists are appended to, so indices must start from the vertices already there.
        const int base = int(vertices.size());
        for (const Point& p : piece) {
            backend::Vertex v;
            v.x = p.x;
            v.y = p.y;
            v.u = p.x / w;
            v.v = p.y / h;
            vertices.push_back(v);
        }
        // A fan from the first corner works because the piece is convex: five corners give
        // (0,1,2), (0,2,3) and (0,3,4).
        for (std::size_t k = 1; k + 1 < piece.size(); ++k) {
            indices.push_back(base);
            indices.push_back(base + int(k));
            indices.push_back(base + int(k) + 1);
        }
    }
}

}  // namespace engine
