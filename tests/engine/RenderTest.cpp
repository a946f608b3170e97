/*
 * Checks what BatchRenderer sends to a backend for given quads, using a fake backend that records
 * its calls. The fixture builds quads from a transform, submits them between beginFrame and
 * endFrame, and reads back the recorded draws. By default rectangular quads are expected as copies
 * or fills, and one test switches the backend to hardware behaviour, where quads are gathered into
 * triangle batches. Design points have y upwards and output pixels y downwards, so expected y
 * values are mostly written as 1136 minus a design height.
 */
#include "FakeBackends.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/render/BatchRenderer.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::AffineTransform;
using engine::BatchRenderer;
using engine::BlendFunc;
using engine::Color4B;
using engine::QuadCommand;
using engine::Rect;
using engine::Vec2;
using Kind = fake::RenderBackend::Call::Kind;

// Rotation clockwise by `degrees` (design space, y up), then scale, then translation.
AffineTransform transformOf(float degrees, float sx, float sy, Vec2 at) {
    const float r = degrees * 3.14159265f / 180.0f;
    AffineTransform t;
    t.a = std::cos(r) * sx;
    t.b = -std::sin(r) * sx;
    t.c = std::sin(r) * sy;
    t.d = std::cos(r) * sy;
    t.tx = at.x;
    t.ty = at.y;
    return t;
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        texture = engine::Texture2D::create(64, 32);
        // The fixture keeps its own reference because create() leaves the texture to the
        // autorelease pool. TearDown gives it back and then clears the pool, which also frees
        // textures that tests made without retaining them.
        texture->retain();
        // Any non-null value serves as a handle, as it is only passed along and compared. It has
        // to be set, since quads whose texture has no handle are not drawn.
        texture->setBackendHandle(reinterpret_cast<void*>(0x1000));
    }
    void TearDown() override {
        texture->release();
        engine::AutoreleasePool::getInstance()->clear();
    }

    // A w x h quad showing the whole texture, corners through `t`.
    QuadCommand quad(const AffineTransform& t, float w = 64, float h = 32) const {
        QuadCommand q;
        q.texture = texture;
        const Vec2 corners[4] = {Vec2(0, 0), Vec2(w, 0), Vec2(0, h), Vec2(w, h)};
        // Corners run bottom left, bottom right, top left, top right, and v grows downwards in the
        // texture, so the bottom corners have v 1.
        const float uv[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        for (int i = 0; i < 4; ++i) {
            q.vertices[i].position = t.apply(corners[i]);
            q.vertices[i].u = uv[i][0];
            q.vertices[i].v = uv[i][1];
        }
        return q;
    }
    // Shares the geometry of quad() but has no texture, which is what makes the renderer treat it
    // as a plain colour. The texture coordinates remain and have no effect on the expected
    // results.
    QuadCommand solid(const AffineTransform& t, float w, float h, Color4B color) const {
        QuadCommand q = quad(t, w, h);
        q.texture = nullptr;
        for (auto& v : q.vertices) v.color = color;
        return q;
    }
    std::vector<fake::RenderBackend::Call> drawOne(const QuadCommand& q) {
        // Earlier calls are dropped so that the result holds this frame alone, even when a test
        // draws several times.
        backend.calls.clear();
        renderer.beginFrame();
        renderer.addQuad(q);
        renderer.endFrame();
        return backend.draws();
    }

    // Declared before the renderer, which keeps a pointer to it: members are destroyed in reverse
    // order, so the backend outlives its user.
    fake::RenderBackend backend;
    BatchRenderer renderer{&backend};
    engine::Texture2D* texture = nullptr;
};

TEST_F(RenderTest, RectangularQuadsBecomeExactCopies) {
    // The plain quad has its centre at (132, 216) in design points, so at 1136 - 216 = 920 from
    // the top. Turned by 90 degrees, the centre offset (32, 16) becomes (16, -32), which puts it
    // at (316, 468) and so at pixel row 668, while the destination stays 64 x 32 and the angle
    // holds the turn. Negative scales appear as flips, not as negative sizes.
    const struct {
        const char* name;
        AffineTransform transform;
        float w, h;
        double angle;
        bool flipX, flipY;
        float centreX, centreY, dstW, dstH;
    } cases[] = {
        {"plain", transformOf(0, 1, 1, Vec2(100, 200)), 64, 32, 0, false, false, 132, 920, 64, 32},
        {"scaled", transformOf(0, 2, 0.5f, Vec2(100, 200)), 64, 32, 0, false, false, 164, 928, 128, 16},
        {"turned clockwise", transformOf(90, 1, 1, Vec2(300, 500)), 64, 32, 90, false, false, 316, 668, 64, 32},
        {"turned 30", transformOf(30, 1, 1, Vec2(300, 500)), 64, 32, 30, false, false,
         300 + 32 * std::cos(0.5236f) + 16 * std::sin(0.5236f), 636 - (16 * std::cos(0.5236f) - 32 * std::sin(0.5236f)),
         64, 32},
        {"mirrored", transformOf(0, -1, 1, Vec2(100, 200)), 64, 32, 0, true, false, 68, 920, 64, 32},
        {"upside down", transformOf(0, 1, -1, Vec2(100, 200)), 64, 32, 0, false, true, 132, 952, 64, 32},
    };
    for (const auto& c : cases) {
        const auto draws = drawOne(quad(c.transform, c.w, c.h));
        ASSERT_EQ(draws.size(), 1u) << c.name;
        ASSERT_EQ(draws[0].kind, Kind::Copy) << c.name;
        const auto& copy = draws[0].copy;
        EXPECT_NEAR(copy.angleDegrees, c.angle, 1e-3) << c.name;
        EXPECT_EQ(copy.flipX, c.flipX) << c.name;
        EXPECT_EQ(copy.flipY, c.flipY) << c.name;
        // Compares centres because the destination is the rectangle before turning, and the centre
        // is the point that the turn leaves in place.
        EXPECT_NEAR(copy.destination.x + copy.destination.w / 2, c.centreX, 0.01) << c.name;
        EXPECT_NEAR(copy.destination.y + copy.destination.h / 2, c.centreY, 0.01) << c.name;
        EXPECT_NEAR(copy.destination.w, c.dstW, 0.01) << c.name;
        EXPECT_NEAR(copy.destination.h, c.dstH, 0.01) << c.name;
        EXPECT_EQ(copy.source.w, 64) << c.name;
        EXPECT_EQ(copy.source.h, 32) << c.name;
    }
}

TEST_F(RenderTest, AtlasFramesStoredTurnedAreTurnedBack) {
    // A 32 x 64 frame kept turned a quarter clockwise in the 64 x 32 texture, the way
    // sprites describe it: bottom-left shows the texture's top-left, and so on.
    QuadCommand q = quad(transformOf(0, 1, 1, Vec2(100, 200)), 32, 64);
    const float uv[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        q.vertices[i].u = uv[i][0];
        q.vertices[i].v = uv[i][1];
    }
    const auto draws = drawOne(q);
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].kind, Kind::Copy);
    // The stored frame is turned clockwise, so the copy turns it back by 90 degrees the other way.
    // The destination takes the texture's 64 x 32 shape, not the 32 x 64 seen on screen, and both
    // share the centre (116, 232). Adding 32 and 16, half the destination's size, gives that
    // centre.
    EXPECT_NEAR(draws[0].copy.angleDegrees, -90, 1e-3);
    EXPECT_FALSE(draws[0].copy.flipX);
    EXPECT_NEAR(draws[0].copy.destination.w, 64, 0.01);
    EXPECT_NEAR(draws[0].copy.destination.x + 32, 116, 0.01);
    EXPECT_NEAR(draws[0].copy.destination.y + 16, 1136 - 232, 0.01);
}

TEST_F(RenderTest, QuadsACopyCannotDrawGoToTriangles) {
    // A copy can only turn, scale, flip and tint with a single colour from whole texels. These
    // three quads each break one of those limits: slanted sides, one corner of another colour, and
    // a left edge that starts half a texel in.
    AffineTransform skew = transformOf(0, 1, 1, Vec2(100, 100));
    skew.c = 0.5f;
    QuadCommand gradient = quad(transformOf(0, 1, 1, Vec2(100, 100)));
    gradient.vertices[0].color = Color4B(255, 0, 0, 255);
    QuadCommand halfTexel = quad(transformOf(0, 1, 1, Vec2(100, 100)));
    halfTexel.vertices[0].u = halfTexel.vertices[2].u = 0.5f / 64;

    for (const QuadCommand& q : {quad(skew), gradient, halfTexel}) {
        const auto draws = drawOne(q);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].kind, Kind::Triangles);
        // Two triangles of three indices for the single quad.
        EXPECT_EQ(draws[0].indices.size(), 6u);
    }
}

TEST_F(RenderTest, SolidQuadsFillWhenUprightAndTriangulateWhenTurned) {
    const Color4B black(0, 0, 0, 130);
    // Covers the whole 640 x 1136 output, as a shade over the screen would, and its alpha must
    // reach the fill unchanged.
    auto upright = drawOne(solid(transformOf(0, 1, 1, Vec2(0, 0)), 640, 1136, black));
    ASSERT_EQ(upright.size(), 1u);
    EXPECT_EQ(upright[0].kind, Kind::Fill);
    EXPECT_FLOAT_EQ(upright[0].fill.w, 640);
    EXPECT_FLOAT_EQ(upright[0].fill.h, 1136);
    EXPECT_EQ(upright[0].color.a, 130);

    auto turned = drawOne(solid(transformOf(20, 1, 1, Vec2(100, 100)), 50, 50, black));
    ASSERT_EQ(turned.size(), 1u);
    EXPECT_EQ(turned[0].kind, Kind::Triangles);
    EXPECT_EQ(turned[0].texture, nullptr);
}

TEST_F(RenderTest, HardwareBackendsBatchByTextureAndBlend) {
    // With this off, plain rectangles also go out as triangles, since joining them saves more
    // calls than copying them singly.
    backend.software = false;
    engine::Texture2D* other = engine::Texture2D::create(8, 8);
    other->setBackendHandle(reinterpret_cast<void*>(0x2000));
    QuadCommand additive = quad(transformOf(0, 1, 1, Vec2(10, 10)));
    additive.blend = BlendFunc::ADDITIVE;
    QuadCommand otherTexture = quad(transformOf(0, 1, 1, Vec2(10, 10)));
    otherTexture.texture = other;

    renderer.beginFrame();
    // The three quads differ in angle and place but still share a batch, because their corners are
    // already transformed when they are added.
    for (int i = 0; i < 3; ++i) renderer.addQuad(quad(transformOf(float(i * 10), 1, 1, Vec2(float(i * 20), 30))));
    renderer.addQuad(additive);
    renderer.addQuad(additive);
    renderer.addQuad(otherTexture);
    renderer.endFrame();

    const auto draws = backend.draws();
    // A change of blend or texture ends a batch: 3 quads give 18 indices, the 2 additive ones 12,
    // and the other texture makes a third draw.
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].indices.size(), 18u);
    EXPECT_EQ(draws[0].blend, fake::BlendMode::Alpha);
    EXPECT_EQ(draws[1].indices.size(), 12u);
    EXPECT_EQ(draws[1].blend, fake::BlendMode::Additive);
    EXPECT_EQ(draws[2].texture, reinterpret_cast<void*>(0x2000));
    EXPECT_EQ(renderer.getLastFrameStats().triangleBatches, 3);
    EXPECT_EQ(renderer.getLastFrameStats().quads, 6);
}

TEST_F(RenderTest, ScissorsNestAndAnEmptyOneDrawsNothing) {
    renderer.beginFrame();
    renderer.pushScissor(Rect(0, 0, 320, 568));
    // Reaches past the outer scissor on the right. Their overlap runs from x 100 to 320, so it is
    // 220 wide, and its top edge at design y 200 is pixel row 936.
    renderer.pushScissor(Rect(100, 100, 640, 100));
    renderer.addQuad(quad(transformOf(0, 1, 1, Vec2(150, 150))));
    renderer.popScissor();
    renderer.pushScissor(Rect(400, 0, 10, 10));  // outside the outer one: nothing left
    renderer.addQuad(quad(transformOf(0, 1, 1, Vec2(150, 150))));
    renderer.popScissor();
    renderer.popScissor();
    // Added after both levels are popped, so it must come out without any clip. It is the second
    // of only two draws, because the quad under the empty scissor is dropped.
    renderer.addQuad(quad(transformOf(0, 1, 1, Vec2(150, 150))));
    renderer.endFrame();

    const auto draws = backend.draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_TRUE(draws[0].clipped);
    EXPECT_EQ(draws[0].clip.x, 100);
    EXPECT_EQ(draws[0].clip.y, 1136 - 200);
    EXPECT_EQ(draws[0].clip.w, 220);
    EXPECT_EQ(draws[0].clip.h, 100);
    EXPECT_FALSE(draws[1].clipped);
}

TEST_F(RenderTest, DesignPointsStretchToTheOutputWithoutKeepingTheRatio) {
    // Half the design width and twice its height: x 100 becomes 50 and width 64 becomes 32, while
    // height 32 becomes 64. Uneven factors would reveal one scale being used for both axes.
    backend.width = 320;
    backend.height = 1136 * 2;
    const auto draws = drawOne(quad(transformOf(0, 1, 1, Vec2(100, 200))));
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NEAR(draws[0].copy.destination.x, 50, 0.01);
    EXPECT_NEAR(draws[0].copy.destination.y, (1136 - 232) * 2, 0.01);
    EXPECT_NEAR(draws[0].copy.destination.w, 32, 0.01);
    EXPECT_NEAR(draws[0].copy.destination.h, 64, 0.01);
}

TEST_F(RenderTest, NothingIsSentForInvisibleWork) {
    engine::Texture2D* unloaded = engine::Texture2D::create(8, 8);  // no backend handle
    QuadCommand unloadedQuad = quad(transformOf(0, 1, 1, Vec2(10, 10)));
    unloadedQuad.texture = unloaded;
    EXPECT_TRUE(drawOne(unloadedQuad).empty());
    // The output is 640 wide, so this quad starts beyond the right edge; the next one ends at
    // -436, left of the screen.
    EXPECT_TRUE(drawOne(quad(transformOf(0, 1, 1, Vec2(2000, 10)))).empty());
    EXPECT_TRUE(drawOne(quad(transformOf(0, 1, 1, Vec2(-500, 10)))).empty());
    EXPECT_TRUE(drawOne(quad(transformOf(0, 0, 1, Vec2(100, 10)))).empty());  // scaled to 0
    EXPECT_TRUE(drawOne(quad(transformOf(30, 1, 0, Vec2(100, 10)))).empty());
}

TEST_F(RenderTest, CopiesAndFillsAtAlphaZeroAreLeftOutUnlessTheyReplace) {
    struct Case {
        const char* name;
        bool textured;
        engine::BlendFunc blend;
        bool drawn;
    };
    // Zero alpha adds nothing under normal or additive blending, so the draw can be left out. With
    // blending disabled the transparent pixels overwrite what lies below, so leaving it out would
    // change the picture.
    const Case cases[] = {
        {"a faded-out sprite", true, engine::BlendFunc::ALPHA_NON_PREMULTIPLIED, false},
        {"an additive tint not yet faded in", true, engine::BlendFunc::ADDITIVE, false},
        {"a see-through shade", false, engine::BlendFunc::ALPHA_NON_PREMULTIPLIED, false},
        {"a copy that replaces what is below", true, engine::BlendFunc::DISABLE, true},
        {"a fill that replaces what is below", false, engine::BlendFunc::DISABLE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuadCommand q = c.textured ? quad(transformOf(0, 1, 1, Vec2(10, 10)))
                                   : solid(transformOf(0, 1, 1, Vec2(10, 10)), 20, 20, Color4B(0, 0, 0, 0));
        // Applied to the textured and solid quads alike, so the rows differ only in texture and
        // blend.
        for (auto& v : q.vertices) v.color = Color4B(255, 255, 255, 0);
        q.blend = c.blend;
        EXPECT_EQ(drawOne(q).size(), c.drawn ? 1u : 0u);
    }
    // One step of alpha is drawn as any other.
    QuadCommand faint = quad(transformOf(0, 1, 1, Vec2(10, 10)));
    for (auto& v : faint.vertices) v.color = Color4B(255, 255, 255, 1);
    EXPECT_EQ(drawOne(faint).size(), 1u);
}

TEST_F(RenderTest, TurnedQuadsReachingIntoTheScreenFromBeyondAnEdgeAreDrawn) {
    // Tall and thin, turned a quarter: upright its rectangle would lie wholly past the
    // edge, turned it lies across it.
    const struct {
        const char* name;
        AffineTransform transform;
        float w, h;
    } cases[] = {
        {"past the right edge", transformOf(90, 1, 1, Vec2(560, 500)), 10, 200},
        {"below the bottom edge", transformOf(90, 1, 1, Vec2(300, 90)), 200, 10},
    };
    // The first quad covers x 560 to 760 once turned, but its unturned rectangle about the same
    // centre spans only 655 to 665, past the edge at 640. The second reaches up to y 90, yet
    // unturned it would lie between -15 and -5. A visibility test must therefore use the turned
    // corners and not the copy's destination.
    for (const auto& c : cases) {
        const auto draws = drawOne(quad(c.transform, c.w, c.h));
        ASSERT_EQ(draws.size(), 1u) << c.name;
        EXPECT_EQ(draws[0].kind, Kind::Copy) << c.name;
    }
}

}  // namespace
