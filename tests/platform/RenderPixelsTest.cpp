// Checks on rendered pixels, drawn by the headless platform's software renderer.

#include "headless/HeadlessPlatform.h"
#include "sdl/SdlRenderBackend.h"

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/core/Transition.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Vec2;
using engine::backend::Image;

// Ints rather than bytes, so differences can go below zero and failures print as numbers.
struct Pixel {
    int r, g, b;
};

Image solidImage(int w, int h, Color4B c) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image.at(x, y);
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return image;
}

// Four coloured quadrants (red, green / blue, white from the top), so any wrong turn or
// mirror moves colours to the wrong place.
Image quadrantImage(int w, int h) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Row 0 is the top of the picture. At 120x90 the right half starts at column 60 and
            // the bottom half at row 45.
            const bool right = x >= w / 2, bottom = y >= h / 2;
            const Color4B c = !bottom ? (right ? Color4B(0, 255, 0, 255) : Color4B(255, 0, 0, 255))
                                      : (right ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 255, 255));
            uint8_t* p = image.at(x, y);
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return image;
}

// An opaque disc in a transparent square.
Image discImage(int size) {
    Image image(size, size);
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance is measured from the pixel's centre. At size 100 the limit is 49: pixel (0,
            // 50) lies about 49.5 from the middle and is outside, pixel (1, 50) about 48.5 and
            // inside. Colour is white everywhere, so alpha alone makes the shape.
            const bool inside = std::hypot(x + 0.5f - r, y + 0.5f - r) <= r - 1;
            uint8_t* p = image.at(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = inside ? 255 : 0;
        }
    return image;
}

// Each test gets its own platform and an empty running scene with a 640x1136 design size. Tests
// add nodes to scene, call frame to draw and capture, then look up points with at.
class RenderPixelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here makes GoogleTest skip the test's body, which would otherwise use
        // a platform that is not ready.
        ASSERT_TRUE(platform.isReady());
        engine::GLView* view = engine::GLView::create("test");
        view->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::EXACT_FIT);
        engine::Director::getInstance()->setOpenGLView(view);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }

    // Within a test a key stands for one picture: where q, add, disc or big is used again, it
    // comes with the same pixels. Give a different picture a key of its own.
    engine::Texture2D* texture(const Image& image, const std::string& key) {
        return engine::TextureCache::getInstance()->addImage(image, key);
    }
    // The position is the sprite's centre: 20x20 at (100, 200) covers x from 90 to 110 and y from
    // 190 to 210.
    engine::Sprite* sprite(const Image& image, const std::string& key, Vec2 at) {
        engine::Sprite* s = engine::Sprite::createWithTexture(texture(image, key));
        s->setPosition(at);
        scene->addChild(s);
        return s;
    }
    Image frame() {
        platform.step();
        Image image;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns an Image.
        EXPECT_TRUE(platform.captureFrame(image));
        return image;
    }
    // A design point (y up) of a captured frame.
    static Pixel at(const Image& image, float x, float y) {
        // Turns y over, as row 0 is the top: y = 200 reads row 936. The frame must be 640x1136, x
        // must be below 640, and y must be above 0, since y = 0 would give row 1136, one past the
        // last.
        const uint8_t* p = image.at(int(x), int(1136 - y));
        return Pixel{p[0], p[1], p[2]};
    }

    platform::HeadlessPlatform platform;
    engine::Scene* scene = nullptr;
};

// A macro, so a failure names the line of the test. The image argument is evaluated once, which
// lets a caller pass frame() and draw a single frame; x and y are evaluated several times and
// should have no side effects.
#define EXPECT_PIXEL(image, x, y, R, G, B, tolerance)              \
    do {                                                           \
        const Pixel p_ = at(image, x, y);                          \
        EXPECT_NEAR(p_.r, R, tolerance) << "at " << x << "," << y; \
        EXPECT_NEAR(p_.g, G, tolerance) << "at " << x << "," << y; \
        EXPECT_NEAR(p_.b, B, tolerance) << "at " << x << "," << y; \
    } while (0)

TEST_F(RenderPixelsTest, ARedSpriteIsRedWhereItStandsAndNowhereElse) {
    sprite(solidImage(20, 20, Color4B(255, 0, 0, 255)), "red", Vec2(100, 200));
    const Image image = frame();
    EXPECT_PIXEL(image, 100, 200, 255, 0, 0, 0);
    // One pixel inside the lower left corner at (90, 190); the next two points lie two units
    // beyond the left and top edges, where the empty scene is black.
    EXPECT_PIXEL(image, 91, 191, 255, 0, 0, 0);
    EXPECT_PIXEL(image, 88, 200, 0, 0, 0, 0);
    EXPECT_PIXEL(image, 100, 212, 0, 0, 0, 0);
}

TEST_F(RenderPixelsTest, OpacityHalvesAndAdditiveBlendingBrightensByOpacity) {
    engine::LayerColor* grey = engine::LayerColor::create(Color4B(100, 100, 100, 255));
    scene->addChild(grey);
    sprite(solidImage(20, 20, Color4B(255, 0, 0, 255)), "red", Vec2(100, 100))->setOpacity(128);
    engine::Sprite* added = sprite(solidImage(20, 20, Color4B(80, 80, 80, 255)), "add", Vec2(200, 100));
    added->setBlendFunc(engine::BlendFunc::ADDITIVE);
    engine::Sprite* dimAdded = sprite(solidImage(20, 20, Color4B(80, 80, 80, 255)), "add", Vec2(300, 100));
    dimAdded->setBlendFunc(engine::BlendFunc::ADDITIVE);
    dimAdded->setOpacity(128);

    const Image image = frame();
    // Opacity 128 is 128/255, about 0.502: red 255 * 0.502 + 100 * 0.498 = 178, green and blue 100
    // * 0.498 = 50. The tolerance of 2 leaves room for rounding.
    EXPECT_PIXEL(image, 100, 100, 178, 50, 50, 2);  // half red over grey
    // Adding keeps the background whole: 100 + 80 = 180. At opacity 128 about 40 of the 80 is
    // added, giving 140.
    EXPECT_PIXEL(image, 200, 100, 180, 180, 180, 2);
    EXPECT_PIXEL(image, 300, 100, 140, 140, 140, 2);
    EXPECT_PIXEL(image, 400, 100, 100, 100, 100, 0);
}

TEST_F(RenderPixelsTest, CopiesDrawTurnedMirroredAndScaledSpritesLikeTriangles) {
    const Image pattern = quadrantImage(120, 90);
    engine::Sprite* turned = sprite(pattern, "q", Vec2(120, 950));
    turned->setRotation(30);
    engine::Sprite* mirrored = sprite(pattern, "q", Vec2(320, 750));
    mirrored->setFlippedX(true);
    mirrored->setScale(1.5f, 0.75f);
    engine::Sprite* upside = sprite(pattern, "q", Vec2(500, 950));
    upside->setFlippedY(true);
    upside->setRotation(-100);
    // The rectangle gives the size as seen upright, 90x120; with the turned flag it takes up
    // 120x90 in the texture, here the whole picture.
    engine::Sprite* atlasTurned =
        engine::Sprite::createWithTexture(texture(pattern, "q"), engine::Rect(0, 0, 90, 120), true);
    atlasTurned->setPosition(320, 350);
    atlasTurned->setRotation(45);
    atlasTurned->setScale(1.5f);
    scene->addChild(atlasTurned);

    const Image copies = frame();
    // The counts are those of the last frame, so they are read before the next one. At least four
    // copies for four sprites show that the copy path was really taken; otherwise the comparison
    // would set triangles against triangles.
    EXPECT_GT(platform.getRenderer().getLastFrameStats().copies, 3);
    platform.getRenderer().setCopiesEnabled(false);
    const Image triangles = frame();
    EXPECT_EQ(platform.getRenderer().getLastFrameStats().copies, 0);

    int ink = 0, different = 0;
    for (int y = 0; y < copies.height; ++y)
        for (int x = 0; x < copies.width; ++x) {
            const uint8_t* a = copies.at(x, y);
            const uint8_t* b = triangles.at(x, y);
            // Pixels black in both frames are background. Leaving them out keeps the large empty
            // area from diluting the share of differences.
            if (a[0] + a[1] + a[2] + b[0] + b[1] + b[2] == 0) continue;
            ++ink;
            // A channel may differ by up to 60, which lets softened edges pass, while a wrong
            // quadrant changes some channel by 255.
            if (std::abs(a[0] - b[0]) > 60 || std::abs(a[1] - b[1]) > 60 || std::abs(a[2] - b[2]) > 60) ++different;
        }
    // The sprites cover about 10800 + 12150 + 10800 + 24300 = 58050 pixels, so falling below 40000
    // would mean that some were missing from both frames.
    EXPECT_GT(ink, 40000);
    // The two rasterisers may place edges a pixel apart; a wrong turn or mirror would
    // move whole quadrants.
    EXPECT_LT(different, ink / 10) << different << " of " << ink;
}

TEST_F(RenderPixelsTest, OpaqueSpritesLandExactlyAsBlendedOnes) {
    // The same picture twice: wholly opaque (copied as it is) and with one see-through
    // texel in its top-left corner (blended). Away from that corner every pixel must match.
    const Image opaque = quadrantImage(120, 90);
    Image blended = opaque;
    // Alpha 254 on a single texel is enough to make the picture count as see-through, while the
    // rest of its texels stay identical.
    blended.at(0, 0)[3] = 254;
    struct Placement {
        Vec2 at;
        float scale;
    };
    // At its own size, enlarged and shrunk, so that the two ways must also agree on rounding and
    // on which texel is picked.
    const Placement placements[] = {{Vec2(150, 300), 1.0f}, {Vec2(400, 300), 1.5f}, {Vec2(300, 700), 0.6f}};
    auto draw = [&](const Image& picture, const std::string& key) {
        // The scene is rebuilt for each picture over a coloured background, so the frames differ
        // in nothing but the texture, and a sprite edge blended differently would show.
        scene->removeAllChildren();
        scene->addChild(engine::LayerColor::create(Color4B(90, 120, 150, 255)));
        for (const Placement& p : placements) sprite(picture, key, p.at)->setScale(p.scale);
        return frame();
    };
    const Image fast = draw(opaque, "opaque");
    const Image slow = draw(blended, "blended");
    // The first sprite spans x 90 to 210 and y 255 to 345, so this point is in its red upper left
    // quarter; the next is in the white lower right quarter of the enlarged one.
    EXPECT_PIXEL(fast, 120, 320, 255, 0, 0, 0);
    EXPECT_PIXEL(fast, 440, 270, 255, 255, 255, 0);

    auto nearTopLeftCorner = [&](int x, int y) {
        for (const Placement& p : placements) {
            // The corner in frame pixels, from half the picture's size, 60x45, times the scale.
            // For the first placement it is left = 90, top = 1136 - 345 = 791. Four pixels each
            // way take in the see-through texel even when enlarged.
            const float left = p.at.x - 60 * p.scale, top = 1136 - (p.at.y + 45 * p.scale);
            if (std::abs(x - left) < 4 && std::abs(y - top) < 4) return true;
        }
        return false;
    };
    // All four bytes are compared, alpha included, and with no tolerance.
    int different = 0;
    for (int y = 0; y < fast.height; ++y)
        for (int x = 0; x < fast.width; ++x)
            if (!nearTopLeftCorner(x, y) && !std::equal(fast.at(x, y), fast.at(x, y) + 4, slow.at(x, y))) ++different;
    EXPECT_EQ(different, 0);
}

TEST_F(RenderPixelsTest, ClippingFollowsTheStencilsAlphaOrItsWholeRectangle) {
    const struct {
        float threshold;
        bool inverted;
        bool centreRed, cornerRed, outsideRed;
    } cases[] = {
        {0.0f, false, true, false, false},
        {1.0f, false, true, true, false},
        {0.0f, true, false, true, true},
    };
    for (const auto& c : cases) {
        scene->removeAllChildren();
        // The stencil goes to the clipping node alone and is not added to the scene as a child; it
        // shapes the content without being drawn as a picture.
        engine::Sprite* stencil = engine::Sprite::createWithTexture(texture(discImage(100), "disc"));
        engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
        clip->setAlphaThreshold(c.threshold);
        clip->setInverted(c.inverted);
        clip->setPosition(320, 568);
        engine::Sprite* content =
            engine::Sprite::createWithTexture(texture(solidImage(300, 300, Color4B(255, 0, 0, 255)), "big"));
        clip->addChild(content);
        scene->addChild(clip);

        const Image image = frame();
        EXPECT_EQ(at(image, 320, 568).r == 255, c.centreRed) << c.threshold << c.inverted;
        // This point is 45 left of and 45 below the centre, about 64 away: outside the disc's
        // radius of 49 but inside the 100x100 square, so it tells alpha from rectangle.
        EXPECT_EQ(at(image, 275, 523).r == 255, c.cornerRed) << c.threshold << c.inverted;
        // 132 above the centre: beyond the stencil, which reaches 50, yet within the content,
        // which reaches 150.
        EXPECT_EQ(at(image, 320, 700).r == 255, c.outsideRed) << c.threshold << c.inverted;
        // Beyond the content itself, so it stays black even when the mask is inverted.
        EXPECT_EQ(at(image, 320, 900).r, 0);
    }
}

TEST_F(RenderPixelsTest, ASectorMaskShowsOnlyItsSweep) {
    // The renderer is driven directly here, with no scene and no platform.step, so the frame has
    // to be opened and closed by hand and the mask must enclose the quad.
    engine::BatchRenderer& renderer = platform.getRenderer();
    engine::QuadCommand red;
    // Vertex order is bottom left, bottom right, top left, top right, with y up.
    const Vec2 corners[4] = {Vec2(0, 0), Vec2(640, 0), Vec2(0, 1136), Vec2(640, 1136)};
    for (int i = 0; i < 4; ++i) {
        red.vertices[i].position = corners[i];
        red.vertices[i].color = Color4B(255, 0, 0, 255);
    }
    renderer.beginFrame();
    // From twelve o'clock a quarter turn counter-clockwise: the upper left quarter.
    renderer.beginSectorMask(Vec2(320, 568), 0, 90);
    renderer.addQuad(red);
    renderer.endSectorMask();
    renderer.endFrame();
    Image image;
    ASSERT_TRUE(platform.captureFrame(image));
    EXPECT_EQ(at(image, 100, 1000).r, 255);
    // Twenty left of and 32 above the centre, so the mask must reach right to the sector's tip.
    // The last three points each lie in one of the hidden quarters.
    EXPECT_EQ(at(image, 300, 600).r, 255);
    EXPECT_EQ(at(image, 540, 1000).r, 0);
    EXPECT_EQ(at(image, 100, 100).r, 0);
    EXPECT_EQ(at(image, 540, 100).r, 0);
}

TEST_F(RenderPixelsTest, TheRadialWipeUncoversTheNewSceneCounterClockwise) {
    scene->addChild(engine::LayerColor::create(Color4B(255, 0, 0, 255)));
    // Draws the red scene once, so that it is running before the transition replaces it.
    frame();
    engine::Scene* next = engine::Scene::create();
    next->addChild(engine::LayerColor::create(Color4B(0, 0, 255, 255)));
    engine::Director::getInstance()->replaceScene(engine::TransitionProgressRadialCCW::create(0.4f, next));
    platform.runFrames(12);  // about half way
    const Image image = frame();
    EXPECT_PIXEL(image, 40, 568, 0, 0, 255, 0);    // nine o'clock: uncovered
    EXPECT_PIXEL(image, 300, 1100, 0, 0, 255, 0);  // just past twelve: uncovered first
    EXPECT_PIXEL(image, 600, 568, 255, 0, 0, 0);   // three o'clock: still the old scene
    EXPECT_PIXEL(image, 340, 1100, 255, 0, 0, 0);  // just before twelve: uncovered last
    // Together with the frames above this runs past the end of the wipe, so three o'clock, still
    // red before, must now be blue.
    platform.runFrames(20);
    EXPECT_PIXEL(frame(), 600, 568, 0, 0, 255, 0);
}

TEST_F(RenderPixelsTest, SegmentsAndColourLayersDraw) {
    engine::LayerColor* shade = engine::LayerColor::create(Color4B(0, 0, 255, 255), 200, 100);
    // A colour layer is placed by its lower left corner, not its centre: it covers x 0 to 200 and
    // y 0 to 100.
    shade->setPosition(0, 0);
    scene->addChild(shade);
    engine::DrawNode* beam = engine::DrawNode::create();
    beam->drawSegment(Vec2(640, 1136), Vec2(340, 836), 5, engine::Color4F(1, 1, 0, 0.5f));
    scene->addChild(beam);

    const Image image = frame();
    EXPECT_PIXEL(image, 100, 50, 0, 0, 255, 0);
    // The segment's midpoint. Yellow at alpha 0.5 over black gives 255 * 0.5, about 128.
    EXPECT_PIXEL(image, 490, 986, 128, 128, 0, 2);
    // 24 straight above the midpoint, which on a 45 degree line is about 17 from its axis, well
    // clear of the beam.
    EXPECT_PIXEL(image, 490, 1010, 0, 0, 0, 0);
}

TEST_F(RenderPixelsTest, JapaneseOutlineTextRenders) {
    const char* font = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
    // The font belongs to the machine, not to the tests, so without it the test is skipped rather
    // than failed.
    if (!std::filesystem::exists(font)) GTEST_SKIP() << "no IPA Gothic font";
    engine::Label* label = engine::Label::createWithTTF("現在CMが視聴できません。", font, 30);
    label->setPosition(320, 568);
    label->setColor(Color3B(153, 76, 0));
    scene->addChild(label);
    ASSERT_GT(label->getGlyphCount(), 10u);
    // Eleven full-width characters of 30 and the letters C and M at half width, 15 each, make 360,
    // which is 12 * 30.
    EXPECT_NEAR(label->getContentSize().width, 12 * 30, 30);

    const Image image = frame();
    // The loops cover the 360x30 box where the text should stand. Full ink has red 153, so a
    // threshold of 100 counts pixels that are mostly covered and leaves out faint edges.
    int inked = 0;
    for (float y = 568 - 15; y < 568 + 15; ++y)
        for (float x = 320 - 180; x < 320 + 180; ++x)
            if (at(image, x, y).r > 100) ++inked;
    EXPECT_GT(inked, 1000);
    // 52 above the middle of the line, where no glyph reaches.
    EXPECT_EQ(at(image, 320, 620).r, 0);
}

TEST_F(RenderPixelsTest, SavedFramesAreThePixelsOnScreen) {
    sprite(solidImage(20, 20, Color4B(0, 255, 0, 255)), "green", Vec2(30, 30));
    // Draws the frame that saveFrame then writes; the returned copy is not needed.
    frame();
    const std::string path = (std::filesystem::temp_directory_path() / "tavrel_render_frame.png").string();
    ASSERT_TRUE(platform.saveFrame(path));
    // Sized from the file, so the one fread below must deliver exactly that many bytes.
    std::vector<uint8_t> bytes(std::filesystem::file_size(path));
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    std::filesystem::remove(path);

    Image decoded;
    ASSERT_TRUE(platform.getRenderBackend().decodeImage(bytes, decoded));
    EXPECT_EQ(decoded.width, 640);
    EXPECT_EQ(decoded.height, 1136);
    EXPECT_PIXEL(decoded, 30, 30, 0, 255, 0, 0);
    // Pixel holds no alpha, so it is read directly, with the same turn of y as in at. A saved
    // frame must be opaque.
    EXPECT_EQ(decoded.at(30, 1136 - 30)[3], 255);
    EXPECT_PIXEL(decoded, 60, 30, 0, 0, 0, 0);
}

}  // namespace

namespace {

using engine::backend::BlendMode;
using engine::backend::PixelRect;
using engine::backend::RGBA;

// The headless surface blends fills itself; a render target goes through SDL's own blend.
// Both must give the same bytes for any colour, alpha, fractional rectangle and clip.
TEST(SoftwareFillTest, BlendedFillsOnTheSurfaceMatchSdlsOwnToTheBit) {
    auto backend = platform::SdlRenderBackend::createSoftware(64, 48);
    ASSERT_TRUE(backend);
    Image noise(64, 48);
    uint32_t seed = 12345;
    for (uint8_t& byte : noise.pixels) {
        // Unsigned arithmetic wraps by definition, so the noise is the same on every machine. The
        // byte is taken from bit 16 up because the low bits of such a generator repeat after a few
        // steps.
        seed = seed * 1103515245u + 12345u;
        byte = uint8_t(seed >> 16);
    }
    const auto picture = backend->createTexture(noise);
    const auto target = backend->createRenderTarget(64, 48);
    ASSERT_TRUE(picture && target);
    const engine::backend::IntRect clip{12, 8, 20, 30};
    // In turn: the whole surface, fractional edges, over the top left edge, past the right and
    // bottom edges, cut by the clip, and smaller than a pixel. The alphas include 1 and 254, where
    // rounding shows most.
    const struct {
        PixelRect rect;
        RGBA color;
        bool clipped;
    } fills[] = {
        {{0, 0, 64, 48}, {0, 0, 0, 130}, false},
        {{3.7f, 5.2f, 20.6f, 30.9f}, {200, 40, 90, 77}, false},
        {{-10.5f, -5.5f, 30, 20}, {255, 255, 255, 1}, false},
        {{40, 30, 100, 100}, {10, 250, 128, 254}, false},
        {{10, 10, 40, 20}, {90, 90, 90, 200}, true},
        {{20, 20, 0.4f, 0.4f}, {255, 0, 0, 128}, false},
    };
    auto draw = [&](engine::backend::TextureHandle where) {
        backend->setRenderTarget(where);
        // A clip may be left from elsewhere and would cut the background, so it is lifted first.
        backend->setClipRect(nullptr);
        engine::backend::CopyCommand background;
        background.texture = picture;
        background.source = {0, 0, 64, 48};
        background.destination = {0, 0, 64, 48};
        // Replace writes the noise as it is, alpha included, so both runs start from the same
        // bytes.
        background.blend = BlendMode::Replace;
        backend->copy(background);
        // The fills pile up, each blending over the result of the last, so an early difference of
        // one bit stays in the final comparison.
        for (const auto& fill : fills) {
            backend->setClipRect(fill.clipped ? &clip : nullptr);
            backend->fillRect(fill.rect, fill.color, BlendMode::Alpha);
        }
        backend->setClipRect(nullptr);
        Image out;
        EXPECT_TRUE(backend->readPixels({0, 0, 64, 48}, out));
        return out;
    };
    const Image bySdl = draw(target);
    // A null handle means the software surface itself. This run comes second, so target is no
    // longer the one being drawn to when it is destroyed below.
    const Image byLoop = draw(nullptr);
    EXPECT_EQ(bySdl.pixels, byLoop.pixels);
    backend->destroyTexture(target);
    backend->destroyTexture(picture);
}

}  // namespace

namespace {

// A texture whose memory and opacity were readied on a decoding thread draws the very bytes
// of one made on the spot, for a see-through picture and an opaque one.
TEST(SoftwareTextureTest, TexturesReadiedOnAnotherThreadDrawAsTheOthers) {
    auto backend = platform::SdlRenderBackend::createSoftware(96, 64);
    ASSERT_TRUE(backend);
    auto picture = [](bool opaque) {
        Image image(96, 64);
        uint32_t seed = opaque ? 777u : 4242u;
        for (std::size_t i = 0; i < image.pixels.size(); ++i) {
            seed = seed * 1103515245u + 12345u;
            // Every fourth byte is alpha. Setting them all to 255 gives the opaque picture;
            // otherwise alpha is noise like the colours.
            image.pixels[i] = (opaque && i % 4 == 3) ? 255 : uint8_t(seed >> 16);
        }
        return image;
    };
    auto drawn = [&](const Image& image, bool readied) {
        // Joined at once, so the readying is finished before createTexture looks for it; the other
        // thread matters here, not running side by side.
        if (readied) std::thread([&] { backend->prepareTexture(image); }).join();
        // Counted after the readying, so a readied block is already included. The counter belongs
        // to the whole process, which is why changes are checked and not totals.
        const std::size_t blocksBefore = platform::TextureMemory::blocksAlive();
        const auto texture = backend->createTexture(image);
        EXPECT_TRUE(texture);
        // The readied block is the texture's surface, not memory beside it.
        EXPECT_EQ(platform::TextureMemory::blocksAlive(), blocksBefore);
        backend->setRenderTarget(nullptr);
        // A known colour underneath, so the see-through picture does not blend with what an
        // earlier call left.
        backend->clear({30, 60, 90, 255});
        engine::backend::CopyCommand copy;
        copy.texture = texture;
        copy.source = {0, 0, 96, 64};
        copy.destination = {0, 0, 96, 64};
        backend->copy(copy);
        Image out;
        EXPECT_TRUE(backend->readPixels({0, 0, 96, 64}, out));
        backend->destroyTexture(texture);
        // Destroying a readied texture frees its block, hence one fewer; a texture made on the
        // spot leaves the count as it was.
        EXPECT_EQ(platform::TextureMemory::blocksAlive(), readied ? blocksBefore - 1 : blocksBefore);
        return out.pixels;
    };
    for (const bool opaque : {false, true}) {
        const Image image = picture(opaque);
        // C++ does not fix which of the two calls runs first. Either order works, because each
        // call destroys its texture and leaves the block count as it found it.
        EXPECT_EQ(drawn(image, true), drawn(image, false)) << (opaque ? "opaque" : "see-through");
    }
}

}  // namespace
