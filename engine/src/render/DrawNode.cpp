/*
 * Builds flat-coloured shapes as triangles and keeps them from frame to frame until clear. Shapes
 * share one vertex list and one index list, so they pile up in call order. At render time the
 * vertices are transformed and faded into a scratch copy, and everything goes to the renderer as a
 * single triangles command.
 */
#include "engine/render/DrawNode.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
// Segments per half circle of a round cap.
constexpr int kCapSegments = 8;
}  // namespace

DrawNode* DrawNode::create() { return createAutoreleased<DrawNode>(); }

bool DrawNode::init() { return true; }

uint16_t DrawNode::addVertex(const Vec2& position, const Color4F& color) {
    Vertex v;
    v.position = position;
    v.color = Color4B(color);
    _vertices.push_back(v);
    return static_cast<uint16_t>(_vertices.size() - 1);
}

void DrawNode::addTriangle(uint16_t a, uint16_t b, uint16_t c) {
    _indices.push_back(a);
    _indices.push_back(b);
    _indices.push_back(c);
}

// From (0, 0) to (10, 0) with halfWidth 2 the normal is (0, 2), so the corners are (0, 2), (0,
// -2), (10, 2) and (10, -2), and the two triangles share the b-c diagonal. The normal is returned
// so that drawSegment can start its caps on the band's edge.
Vec2 DrawNode::addBand(const Vec2& from, const Vec2& to, float halfWidth, const Color4F& color) {
    Vec2 direction = to - from;
    const float length = direction.length();
    // Coinciding points have no direction and would divide by zero; a fixed unit vector still
    // gives the caps an angle to start from.
    direction = length > 0.0f ? direction / length : Vec2(1.0f, 0.0f);
    const Vec2 normal(-direction.y * halfWidth, direction.x * halfWidth);
    const uint16_t a = addVertex(from + normal, color);
    const uint16_t b = addVertex(from - normal, color);
    const uint16_t c = addVertex(to + normal, color);
    const uint16_t d = addVertex(to - normal, color);
    addTriangle(a, b, c);
    addTriangle(c, b, d);
    return normal;
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    const Vec2 normal = addBand(from, to, radius, color);
    // Round caps: half fans around each end.
    const float base = std::atan2(normal.y, normal.x);
    // For a segment along +x the first fan sweeps 90 to 270 degrees, behind `from`, and the second
    // 270 to 450, beyond `to`. When both ends coincide the two halves make a full disc.
    for (int end = 0; end < 2; ++end) {
        const Vec2& centre = end == 0 ? from : to;
        const float start = end == 0 ? base : base + std::numbers::pi_v<float>;
        const uint16_t hub = addVertex(centre, color);
        uint16_t previous = addVertex(centre + Vec2(std::cos(start), std::sin(start)) * radius, color);
        for (int i = 1; i <= kCapSegments; ++i) {
            const float angle = start + std::numbers::pi_v<float> * static_cast<float>(i) / kCapSegments;
            const uint16_t next = addVertex(centre + Vec2(std::cos(angle), std::sin(angle)) * radius, color);
            addTriangle(hub, previous, next);
            previous = next;
        }
    }
}

void DrawNode::drawDot(const Vec2& centre, float radius, const Color4F& color) {
    const uint16_t hub = addVertex(centre, color);
    const int segments = kCapSegments * 2;
    uint16_t first = addVertex(centre + Vec2(radius, 0.0f), color);
    uint16_t previous = first;
    // Sixteen steps of 22.5 degrees: the loop ends at the fifteenth, and the triangle after it
    // closes the ring on `first`.
    for (int i = 1; i < segments; ++i) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / segments;
        const uint16_t next = addVertex(centre + Vec2(std::cos(angle), std::sin(angle)) * radius, color);
        addTriangle(hub, previous, next);
        previous = next;
    }
    addTriangle(hub, previous, first);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    // One point wide.
    addBand(from, to, 0.5f, color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 points[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawSolidPoly(points, 4, color);
}

// Fans out from points[0], so four corners give triangles 0-1-2 and 0-2-3. The corners must run in
// order around a convex outline.
void DrawNode::drawSolidPoly(const Vec2* points, std::size_t count, const Color4F& color) {
    if (!points || count < 3) return;
    const uint16_t first = addVertex(points[0], color);
    uint16_t previous = addVertex(points[1], color);
    for (std::size_t i = 2; i < count; ++i) {
        const uint16_t next = addVertex(points[i], color);
        addTriangle(first, previous, next);
        previous = next;
    }
}

void DrawNode::drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color) {
    const Vec2 points[3] = {p1, p2, p3};
    drawSolidPoly(points, 3, color);
}

// Indices are positions in the vertex list, so the two must be emptied together.
void DrawNode::clear() {
    _vertices.clear();
    _indices.clear();
}

void DrawNode::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer || _indices.empty()) return;
    _scratch.resize(_vertices.size());
    for (std::size_t i = 0; i < _vertices.size(); ++i) {
        // Works on a copy: writing back to _vertices would apply the transform and the fade again
        // on every frame. Order and count stay the same, so _indices fit _scratch unchanged.
        Vertex v = _vertices[i];
        v.position = transform.apply(v.position);
        v.color.a = static_cast<uint8_t>(v.color.a * _displayedOpacity / 255);
        _scratch[i] = v;
    }
    TrianglesCommand command;
    command.blend = _blendFunc;
    command.vertices = _scratch.data();
    command.vertexCount = _scratch.size();
    command.indices = _indices.data();
    command.indexCount = _indices.size();
    renderer->addTriangles(command);
}

}  // namespace engine
