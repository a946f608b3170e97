/*
 * Checks how QuadPlan chooses the way a quad is drawn: as a texture copy, a solid fill, triangles
 * or not at all. A table describes shapes in design units, small helpers derive variants from two
 * base shapes, and makeQuad turns the result into the four vertices that QuadPlan::decide receives
 * together with a pixel mapping. For copies and fills the resulting rectangle is compared too, and
 * for copies also the source, angle and flips. Only the plan is examined; nothing is drawn.
 */
#include "engine/render/QuadPlan.h"

#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using engine::Color4B;
using engine::QuadCommand;
using engine::QuadPlan;
using Kind = QuadPlan::Kind;

const Color4B kWhite(255, 255, 255, 255);

struct QuadShape {
    float x, y, w, h;                      // design rectangle before turning
    float degrees = 0;                     // clockwise on screen, about the centre
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // texture rectangle, v down
    bool mirrored = false;                 // texture shown right to left
    float squashTop = 1;                   // top edge shortened about the centre (not a rectangle)
    bool gradient = false;                 // one corner of another colour
};

// Lays the vertices out as bottom left, bottom right, top left, top right. Texture v runs
// downwards while positions run upwards, so the bottom vertices take v1 and the top ones v0.
QuadCommand makeQuad(const QuadShape& s, const engine::Texture2D* texture) {
    QuadCommand quad;
    quad.texture = texture;
    const float cx = s.x + s.w / 2, cy = s.y + s.h / 2;
    const float hw = s.w / 2, hh = s.h / 2;
    // Only the top offsets are multiplied by squashTop, so 0.5 makes a trapezium, which no turned
    // or scaled rectangle can match.
    const float offsets[4][2] = {{-hw, -hh}, {hw, -hh}, {-hw * s.squashTop, hh}, {hw * s.squashTop, hh}};
    // Mirroring swaps the texture coordinates and leaves the corners where they are, so the
    // outline stays the same while the image is reversed.
    const float uLeft = s.mirrored ? s.u1 : s.u0, uRight = s.mirrored ? s.u0 : s.u1;
    const float uvs[4][2] = {{uLeft, s.v1}, {uRight, s.v1}, {uLeft, s.v0}, {uRight, s.v0}};
    const float radians = s.degrees * 3.14159265358979f / 180.0f;
    for (int i = 0; i < 4; ++i) {
        const float dx = offsets[i][0], dy = offsets[i][1];
        // Clockwise on a y-up plane.
        quad.vertices[i].position = engine::Vec2(cx + dx * std::cos(radians) + dy * std::sin(radians),
                                                 cy - dx * std::sin(radians) + dy * std::cos(radians));
        quad.vertices[i].color = s.gradient && i == 3 ? Color4B(255, 0, 0, 255) : kWhite;
        quad.vertices[i].u = uvs[i][0];
        quad.vertices[i].v = uvs[i][1];
    }
    return quad;
}

// This helper and those below take the shape by value, so they can be nested and leave the base
// shapes untouched. The angle is added to the existing one, not set in its place.
QuadShape turned(QuadShape s, float degrees) {
    s.degrees += degrees;
    return s;
}

QuadShape mirrored(QuadShape s) {
    s.mirrored = true;
    return s;
}

QuadShape squashed(QuadShape s) {
    s.squashTop = 0.5f;
    return s;
}

QuadShape twoColours(QuadShape s) {
    s.gradient = true;
    return s;
}

// Zero width puts the left and right corners on top of each other, leaving a quad without area.
QuadShape flat(QuadShape s) {
    s.w = 0;
    return s;
}

QuadShape at(QuadShape s, float x) {
    s.x = x;
    return s;
}

QuadShape uv(QuadShape s, float u0, float v0, float u1, float v1) {
    s.u0 = u0;
    s.v0 = v0;
    s.u1 = u1;
    s.v1 = v1;
    return s;
}

// A design of 100 x 200 stretched onto 200 x 400 pixels, and a texture of 64 x 32 texels.
TEST(QuadPlan, EachQuadIsCopiedFilledSentAsTrianglesOrSkipped) {
    struct Case {
        const char* what;
        bool textured;
        QuadShape shape;
        bool copiesPreferred;
        Kind kind;
        engine::backend::IntRect source;  // Copy
        engine::backend::PixelRect rect;  // Copy: destination; Fill: the rectangle
        double angle;                     // Copy
        bool flipX;
        bool flipY;
    };
    // A sprite showing the top-left quarter of the texture, and a solid box, both 32 x 16.
    const QuadShape sprite{10, 20, 32, 16, 0, 0, 0, 0.5f, 0.5f};
    const QuadShape box{10, 20, 32, 16};
    // On the 64 x 32 texture, u from 0.25 to 0.75 is texels 16 to 48, and v from 0.5 to 1 is
    // texels 16 to 32.
    const QuadShape lowerHalf = uv(sprite, 0.25f, 0.5f, 0.75f, 1);
    const engine::backend::IntRect quarter{0, 0, 32, 16};
    // Both axes are doubled and y is flipped: x is 10 * 2 = 20, and the top edge is (200 - 20 -
    // 16) * 2 = 328. The size 32 x 16 becomes 64 x 32.
    const engine::backend::PixelRect onScreen{20, 328, 64, 32};
    // A turned copy keeps the unturned destination and carries the turn in its angle. Mirroring
    // plus half a turn equals a vertical flip, so that row expects flipY at angle 0. A u of 0.01
    // is 0.64 of a texel, which a whole-texel source cannot express. A fill has no angle, so the
    // quarter turn swaps its sides about the centre (26, 28): 16 x 32 design units with the top at
    // 44, giving x 36, y 312 and 32 x 64 pixels.
    const Case cases[] = {
        {"upright whole texels", true, sprite, true, Kind::Copy, quarter, onScreen, 0, false, false},
        {"part of the texture", true, lowerHalf, true, Kind::Copy, {16, 16, 32, 16}, onScreen, 0, false, false},
        {"turned a quarter", true, turned(sprite, 90), true, Kind::Copy, quarter, onScreen, 90, false, false},
        {"turned half", true, turned(sprite, 180), true, Kind::Copy, quarter, onScreen, 180, false, false},
        {"mirrored", true, mirrored(sprite), true, Kind::Copy, quarter, onScreen, 0, true, false},
        {"mirrored, upside down", true, mirrored(turned(sprite, 180)), true, Kind::Copy, quarter, onScreen, 0, false,
         true},
        {"partly off screen", true, at(sprite, 90), true, Kind::Copy, quarter, {180, 328, 64, 32}, 0, false, false},
        {"between texels", true, uv(sprite, 0.01f, 0, 0.5f, 0.5f), true, Kind::Triangles, {}, {}, 0, false, false},
        {"not a rectangle", true, squashed(sprite), true, Kind::Triangles, {}, {}, 0, false, false},
        {"two colours", true, twoColours(sprite), true, Kind::Triangles, {}, {}, 0, false, false},
        {"wholly off screen", true, at(sprite, 200), true, Kind::Nothing, {}, {}, 0, false, false},
        {"scaled to nothing", true, flat(sprite), true, Kind::Nothing, {}, {}, 0, false, false},
        {"no copies wanted", true, sprite, false, Kind::Triangles, {}, {}, 0, false, false},
        {"solid upright", false, box, true, Kind::Fill, {}, onScreen, 0, false, false},
        {"solid turned a quarter", false, turned(box, 90), true, Kind::Fill, {}, {36, 312, 32, 64}, 0, false, false},
        {"solid turned", false, turned(box, 30), true, Kind::Triangles, {}, {}, 0, false, false},
        {"solid of two colours", false, twoColours(box), true, Kind::Triangles, {}, {}, 0, false, false},
        {"solid flat", false, flat(box), true, Kind::Nothing, {}, {}, 0, false, false},
        {"solid, no copies wanted", false, box, false, Kind::Triangles, {}, {}, 0, false, false},
    };
    // Held by the reference that new gives and dropped by the release after the loop. No backend
    // handle is set, because the decision needs only the texture's size.
    auto* texture = new engine::Texture2D();
    ASSERT_TRUE(texture->init(64, 32));
    const auto mapping = engine::PixelMapping::forOutput(engine::Size(100, 200), 200, 400);
    for (const auto& c : cases) {
        const QuadPlan plan =
            QuadPlan::decide(makeQuad(c.shape, c.textured ? texture : nullptr), mapping, c.copiesPreferred);
        // Stops at a wrong kind, since the fields compared below carry meaning only for the kind
        // expected.
        ASSERT_EQ(plan.kind, c.kind) << c.what;
        const engine::backend::PixelRect& rect = c.kind == Kind::Copy ? plan.copy.destination : plan.fillRect;
        if (c.kind == Kind::Copy) {
            EXPECT_EQ(plan.copy.source.x, c.source.x) << c.what;
            EXPECT_EQ(plan.copy.source.y, c.source.y) << c.what;
            EXPECT_EQ(plan.copy.source.w, c.source.w) << c.what;
            EXPECT_EQ(plan.copy.source.h, c.source.h) << c.what;
            EXPECT_NEAR(plan.copy.angleDegrees, c.angle, 0.01) << c.what;
            EXPECT_EQ(plan.copy.flipX, c.flipX) << c.what;
            EXPECT_EQ(plan.copy.flipY, c.flipY) << c.what;
            // The corners share one white colour, so the copy must leave the texture's colours
            // unchanged.
            EXPECT_TRUE(plan.copy.modulate == (engine::backend::RGBA{255, 255, 255, 255})) << c.what;
        }
        if (c.kind == Kind::Copy || c.kind == Kind::Fill) {
            EXPECT_NEAR(rect.x, c.rect.x, 0.01) << c.what;
            EXPECT_NEAR(rect.y, c.rect.y, 0.01) << c.what;
            EXPECT_NEAR(rect.w, c.rect.w, 0.01) << c.what;
            EXPECT_NEAR(rect.h, c.rect.h, 0.01) << c.what;
        }
    }
    texture->release();
}

}  // namespace
