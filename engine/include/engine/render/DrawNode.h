#pragma once
// Primitives drawn in the node's own space; they stay until clear().

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

class DrawNode : public Node {
public:
    static DrawNode* create();
    bool init() override;
    std::string getDescription() const override { return "DrawNode"; }

    // A line with round caps of the given radius.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawDot(const Vec2& centre, float radius, const Color4F& color);
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidPoly(const Vec2* points, std::size_t count, const Color4F& color);
    void drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color);
    void clear();

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    // Triangles recorded so far (three local-space vertices each), for tests and the dump.
    std::size_t getTriangleCount() const { return _indices.size() / 3; }

    void draw(Renderer* renderer, const AffineTransform& transform) override;

private:
    uint16_t addVertex(const Vec2& position, const Color4F& color);
    void addTriangle(uint16_t a, uint16_t b, uint16_t c);
    // A straight band of the given half width from one point to the other; returns the
    // offset from the centre line to the band's left edge.
    Vec2 addBand(const Vec2& from, const Vec2& to, float halfWidth, const Color4F& color);

    std::vector<Vertex> _vertices;
    std::vector<uint16_t> _indices;
    std::vector<Vertex> _scratch;
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace engine
