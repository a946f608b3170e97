/*
 * Holds the shared constants and the arithmetic for points, rectangles, colours and 2D affine
 * transforms. The operations return new values and leave their operands as they were. Transforms
 * map a point to (a*x + c*y + tx, b*x + d*y + ty), and concat(), invert(), translate() and
 * applyToRect() all depend on that layout, so a change to one has to be matched in the others.
 */
#include "engine/core/Types.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

const Vec2 Vec2::ZERO(0.0f, 0.0f);
const Vec2 Vec2::ANCHOR_MIDDLE(0.5f, 0.5f);
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT(0.0f, 0.0f);
const Vec2 Vec2::ANCHOR_TOP_LEFT(0.0f, 1.0f);
const Vec2 Vec2::ANCHOR_BOTTOM_RIGHT(1.0f, 0.0f);
const Vec2 Vec2::ANCHOR_TOP_RIGHT(1.0f, 1.0f);
const Vec2 Vec2::ANCHOR_MIDDLE_LEFT(0.0f, 0.5f);
const Vec2 Vec2::ANCHOR_MIDDLE_RIGHT(1.0f, 0.5f);
const Vec2 Vec2::ANCHOR_MIDDLE_TOP(0.5f, 1.0f);
const Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM(0.5f, 0.0f);
const Size Size::ZERO(0.0f, 0.0f);
const Rect Rect::ZERO(0.0f, 0.0f, 0.0f, 0.0f);

const Color3B Color3B::WHITE(255, 255, 255);
const Color3B Color3B::BLACK(0, 0, 0);
const Color3B Color3B::RED(255, 0, 0);
const Color3B Color3B::GREEN(0, 255, 0);
const Color3B Color3B::BLUE(0, 0, 255);
const Color4B Color4B::WHITE(255, 255, 255, 255);
const Color4B Color4B::BLACK(0, 0, 0, 255);
const Color4F Color4F::WHITE(1.0f, 1.0f, 1.0f, 1.0f);
const Color4F Color4F::BLACK(0.0f, 0.0f, 0.0f, 1.0f);

// The source colour is scaled by its alpha during blending: 0.8 at alpha 0.25 over 0.4 gives 0.2 +
// 0.3 = 0.5.
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{BlendFactor::SRC_ALPHA, BlendFactor::ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::ADDITIVE{BlendFactor::SRC_ALPHA, BlendFactor::ONE};
const BlendFunc BlendFunc::DISABLE{BlendFactor::ONE, BlendFactor::ZERO};

const AffineTransform AffineTransform::IDENTITY{};

float Vec2::length() const { return std::hypot(x, y); }

float Vec2::distance(const Vec2& o) const { return (*this - o).length(); }

// Compares each axis by itself, not the distance: with epsilon 1, (0, 0) equals (1, 1) although
// they lie 1.41 apart.
bool Vec2::equals(const Vec2& o, float epsilon) const {
    return std::fabs(x - o.x) <= epsilon && std::fabs(y - o.y) <= epsilon;
}

bool Size::equals(const Size& o, float epsilon) const {
    return std::fabs(width - o.width) <= epsilon && std::fabs(height - o.height) <= epsilon;
}

// All four edges are inside, so a point on the border shared by two rectangles is in both.
bool Rect::containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

// Only a real gap separates two rectangles; ones that merely touch at an edge intersect.
bool Rect::intersectsRect(const Rect& o) const {
    return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() || o.getMaxY() < getMinY());
}

// An empty rectangle still counts as a place: Rect::ZERO joined with (10, 10, 5, 5) gives (0, 0,
// 15, 15).
Rect Rect::unionWithRect(const Rect& o) const {
    const float minX = std::min(getMinX(), o.getMinX());
    const float minY = std::min(getMinY(), o.getMinY());
    const float maxX = std::max(getMaxX(), o.getMaxX());
    const float maxY = std::max(getMaxY(), o.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

namespace {
// Clamping first keeps out-of-range channels from wrapping in the cast. Rounding turns 0.5 into
// 128, and brings a byte divided by 255 back to itself.
uint8_t toByte(float channel) { return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Color4B::Color4B(const Color4F& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)), a(toByte(c.a)) {}

Color4F::Color4F(const Color4B& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

Color4F::Color4F(const Color3B& c, float pa) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(pa) {}

// The result applies this transform first and o second, so swapping the two generally gives
// another transform.
AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    AffineTransform t;
    t.a = a * o.a + b * o.c;
    t.b = a * o.b + b * o.d;
    t.c = c * o.a + d * o.c;
    t.d = c * o.b + d * o.d;
    t.tx = tx * o.a + ty * o.c + o.tx;
    t.ty = tx * o.b + ty * o.d + o.ty;
    return t;
}

AffineTransform AffineTransform::invert() const {
    const float det = a * d - b * c;
    if (det == 0.0f) {
        // A node scaled to zero covers no area, so no point maps into it: everything goes
        // to infinity, which lies in no rectangle (and no hit test succeeds).
        AffineTransform t;
        t.a = t.b = t.c = t.d = 0.0f;
        t.tx = t.ty = std::numeric_limits<float>::infinity();
        return t;
    }
    const float inv = 1.0f / det;
    AffineTransform t;
    t.a = d * inv;
    t.b = -b * inv;
    t.c = -c * inv;
    t.d = a * inv;
    t.tx = (c * ty - d * tx) * inv;
    t.ty = (b * tx - a * ty) * inv;
    return t;
}

// The offset is in the transform's own space, before its scale and rotation: at scale 2 with tx
// 10, translate(3, 0) makes tx 16.
AffineTransform AffineTransform::translate(float x, float y) const {
    AffineTransform t = *this;
    t.tx += a * x + c * y;
    t.ty += b * x + d * y;
    return t;
}

// Gives the upright box around the four moved corners, since rotation can make any of them the
// extreme one. A unit square turned by 45 degrees yields a box about 1.41 wide, so the inverse
// does not restore the original.
Rect AffineTransform::applyToRect(const Rect& r) const {
    const Vec2 corners[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                             apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace engine
