/*
 * Loads atlas lists and images from the test data through the sprite frame cache and the texture
 * cache, with a fake render backend in place of a real one. The caches and the file helper are
 * singletons, so the fixture destroys and rebuilds them around each test. The backend's decode
 * counter shows when pixels were really read, which happens on the first request for a texture's
 * handle and not on loading. Failures are checked through captured stderr, where the number of
 * lines matters as much as the text.
 */
#include "FakeBackends.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::Rect;
using engine::Size;
using engine::SpriteFrameCache;
using engine::Vec2;

// Counts newline characters, so a message adds to the count only once its line is ended.
int countLines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

class AtlasTest : public ::testing::Test {
protected:
    // The file helper is made anew so that no earlier search path remains, and the backend is set
    // before anything is loaded.
    void SetUp() override {
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(TAVREL_TEST_DATA_DIR "/render/atlas");
        engine::TextureCache::getInstance()->setBackend(&backend);
        cache = SpriteFrameCache::getInstance();
    }
    // Pooled objects go first, then the frames, then the textures and last the file helper, so
    // users go before what they use. The backend is a member and still exists while the texture
    // cache is destroyed.
    void TearDown() override {
        engine::AutoreleasePool::getInstance()->clear();
        SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::FileUtils::destroyInstance();
    }

    // The texture cache keeps a pointer to this object, so it must outlive that cache.
    fake::RenderBackend backend;
    SpriteFrameCache* cache = nullptr;
};

TEST_F(AtlasTest, FramesKeepRectRotationOffsetAndOriginalSize) {
    cache->addSpriteFramesWithFile("sheet.plist");
    cache->addSpriteFramesWithFile("unnamed.plist");  // format 3, texture named after the list
    cache->addSpriteFramesWithFile("format0.plist");

    // Rect and original size are both upright even for rotated frames: the first row's 30x20
    // picture fits into its 34x26 original, and 20x30 would not. The texture width, 256 or 64,
    // tells which kind of sheet a frame was tied to.
    const struct {
        const char* name;
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size originalSize;
        int textureWidth;
    } cases[] = {
        {"escape_return_ arrow.png", Rect(2, 4, 30, 20), true, Vec2(1, -2), Size(34, 26), 256},
        {"stage_new!_base_pink.png", Rect(40, 0, 50, 60), false, Vec2(0, 0), Size(50, 60), 256},
        {"a.c14_backimage_overlay.png", Rect(100, 10, 8, 8), false, Vec2(-1.5f, 2.5f), Size(12, 14), 256},
        {"c13_chara4.png", Rect(5, 6, 20, 10), true, Vec2(2, -3), Size(24, 18), 64},
        {"old.png", Rect(1, 2, 10, 11), false, Vec2(0.5f, -1), Size(12, 13), 64},
    };
    for (const auto& c : cases) {
        engine::SpriteFrame* frame = cache->getSpriteFrameByName(c.name);
        // ASSERT and not EXPECT, because the lines below use the pointer.
        ASSERT_NE(frame, nullptr) << c.name;
        EXPECT_EQ(frame->getRect(), c.rect) << c.name;
        EXPECT_EQ(frame->isRotated(), c.rotated) << c.name;
        EXPECT_EQ(frame->getOffset(), c.offset) << c.name;
        EXPECT_EQ(frame->getOriginalSize(), c.originalSize) << c.name;
        ASSERT_NE(frame->getTexture(), nullptr) << c.name;
        EXPECT_EQ(frame->getTexture()->getPixelsWide(), c.textureWidth) << c.name;
    }
    // The malformed entry is left out; its neighbours are not.
    EXPECT_EQ(cache->getSpriteFrameCount(), 5u);
}

// The sprite measures 34x26, the size before trimming, and not the 30x20 stored in the sheet.
TEST_F(AtlasTest, SpritesFromFramesTakeTheOriginalSize) {
    cache->addSpriteFramesWithFile("sheet.plist");
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("escape_return_ arrow.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(34, 26));
    EXPECT_EQ(sprite->getResourceName(), "escape_return_ arrow.png");
}

TEST_F(AtlasTest, LoadingAnAtlasTwiceDecodesItsTextureOnce) {
    cache->addSpriteFramesWithFile("sheet.plist");
    cache->addSpriteFramesWithFile("sheet.plist");
    // Its pixels are decoded the first time they are needed, once.
    const engine::SpriteFrame* frame = cache->getSpriteFrameByName("escape_return_ arrow.png");
    ASSERT_NE(frame, nullptr);
    // The first call decodes the pixels and the second has to reuse them, so the counter stays at
    // 1.
    EXPECT_NE(frame->getTexture()->getBackendHandle(), nullptr);
    EXPECT_NE(frame->getTexture()->getBackendHandle(), nullptr);
    EXPECT_EQ(backend.decodes, 1);
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("sheet.plist"));
}

// Start-up hands every atlas over at once: the same frames on the same textures, made in
// the same order, the same log lines, as one call per atlas.
TEST_F(AtlasTest, SeveralAtlasesAtOnceAddWhatOneAtATimeAdds) {
    // Mixes good lists with broken and absent ones and names sheet.plist twice, so the batch call
    // also has to match in its failures and repeats.
    const std::vector<std::string> atlases = {"sheet.plist",        "garbage.plist", "format0.plist", "absent.plist",
                                              "lost_texture.plist", "unnamed.plist", "sheet.plist"};
    struct Outcome {
        std::vector<std::string> frames;            // name, texture size, rect
        std::vector<std::pair<int, int>> textures;  // in the order they were made
        std::size_t logLines = 0;
    };
    // Starts each round from empty caches by running the fixture's own TearDown and SetUp. The
    // backend survives that, so its textures are cleared by hand, or the second round would also
    // list those of the first.
    auto load = [&](bool atOnce) {
        TearDown();
        backend.textures.clear();
        SetUp();
        testing::internal::CaptureStderr();
        if (atOnce)
            cache->addSpriteFramesWithFiles(atlases);
        else
            for (const auto& atlas : atlases) cache->addSpriteFramesWithFile(atlas);
        Outcome outcome;
        outcome.logLines = std::size_t(countLines(testing::internal::GetCapturedStderr()));
        for (const char* name : {"old.png", "escape_return_ arrow.png", "stage_new!_base_pink.png",
                                 "a.c14_backimage_overlay.png", "c13_chara4.png"}) {
            // A lookup may log a missing frame. That output is captured and dropped, so it does
            // not count towards the lines from loading; the first capture has already been closed,
            // as gtest allows one at a time.
            testing::internal::CaptureStderr();
            const engine::SpriteFrame* frame = cache->getSpriteFrameByName(name);
            testing::internal::GetCapturedStderr();
            if (!frame) continue;
            frame->getTexture()->getBackendHandle();  // the pixels, decoded on need
            const Rect r = frame->getRect();
            outcome.frames.push_back(std::string(name) + " " + std::to_string(frame->getTexture()->getPixelsWide()) +
                                     " " + std::to_string(r.origin.x) + "," + std::to_string(r.origin.y));
        }
        for (const auto& [handle, image] : backend.textures) outcome.textures.emplace_back(image.width, image.height);
        // The total goes in as a last entry, so a frame beyond the five names looked up would show
        // as a difference too.
        outcome.frames.push_back(std::to_string(cache->getSpriteFrameCount()));
        return outcome;
    };
    const Outcome oneByOne = load(false);
    const Outcome atOnce = load(true);
    // Without this check, two rounds that loaded nothing would compare as equal.
    EXPECT_GT(oneByOne.textures.size(), 2u);
    EXPECT_EQ(atOnce.frames, oneByOne.frames);
    EXPECT_EQ(atOnce.textures, oneByOne.textures);
    EXPECT_EQ(atOnce.logLines, oneByOne.logLines);
}

// The files go into the same cache one after another, so a count of 0 after each also shows that
// nothing was left by the ones before.
TEST_F(AtlasTest, BrokenAtlasesLogOneLineAndAddNothing) {
    for (const char* file : {"garbage.plist", "nothing.plist", "lost_texture.plist", "absent.plist"}) {
        testing::internal::CaptureStderr();
        cache->addSpriteFramesWithFile(file);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(countLines(log), 1) << file << ": " << log;
        EXPECT_EQ(cache->getSpriteFrameCount(), 0u) << file;
    }
}

// Six bad frames share one summary line, and the good one beside them stays. Looking it up must
// then log nothing.
TEST_F(AtlasTest, FramesOutsideTheirTextureOrWithBadNumbersAreLeftOutWithOneLine) {
    testing::internal::CaptureStderr();
    cache->addSpriteFramesWithFile("out_of_bounds.plist");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countLines(log), 1) << log;
    EXPECT_NE(log.find("6 malformed frames left out"), std::string::npos) << log;
    EXPECT_EQ(cache->getSpriteFrameCount(), 1u);
    testing::internal::CaptureStderr();
    EXPECT_NE(cache->getSpriteFrameByName("good.png"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(AtlasTest, AnImageDeclaringTooManyPixelsIsRefusedBeforeDecoding) {
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(TAVREL_TEST_DATA_DIR "/ui");
    // One by one, and among the pictures decoded side by side at launch.
    for (bool together : {false, true}) {
        SCOPED_TRACE(together ? "together" : "alone");
        // A failed image is logged once per cache, so the second round needs a new cache to
        // produce its line again.
        engine::TextureCache::destroyInstance();
        engine::TextureCache* textures = engine::TextureCache::getInstance();
        textures->setBackend(&backend);
        // The backend keeps counting across both rounds, so each compares against its own starting
        // value.
        const int decodes = backend.decodes;
        testing::internal::CaptureStderr();
        if (together) {
            // Results come back in the order of the names: the refused image is null and its
            // neighbour still loads.
            const auto loaded = textures->addImages({"huge.png", "spark.png"});
            EXPECT_EQ(loaded[0], nullptr);
            ASSERT_NE(loaded[1], nullptr);
            loaded[1]->getBackendHandle();  // the pixels, decoded on need
        } else {
            EXPECT_EQ(textures->addImage("huge.png"), nullptr);
        }
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(countLines(log), 1) << log;
        EXPECT_NE(log.find("30000x30000"), std::string::npos) << log;
        // The huge image never adds a decode; the one counted in the batch round belongs to
        // spark.png.
        EXPECT_EQ(backend.decodes - decodes, together ? 1 : 0);
    }
}

// The second lookup is null again but silent, so a name asked for over and over does not fill the
// log.
TEST_F(AtlasTest, AMissingFrameIsNullAndLoggedOnce) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(cache->getSpriteFrameByName("nope.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("nope.png"), nullptr);
    EXPECT_EQ(countLines(testing::internal::GetCapturedStderr()), 1);
}

// Covers a file that does not exist and one that exists but is not an image; both are remembered
// as failed, so the second request adds no line.
TEST_F(AtlasTest, ImagesThatCannotLoadAreNullAndLoggedOnce) {
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    for (const char* file : {"absent.png", "garbage.plist"}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(textures->addImage(file), nullptr) << file;
        EXPECT_EQ(textures->addImage(file), nullptr) << file;
        EXPECT_EQ(countLines(testing::internal::GetCapturedStderr()), 1) << file;
    }
    EXPECT_EQ(backend.decodes, 0) << "a file that is not a PNG never reaches a decoder";
    ASSERT_NE(textures->addImage("sheet_texture.png"), nullptr);
    // A relative name and the full path of the same file must lead to one shared texture, hence
    // the comparison of pointers.
    EXPECT_EQ(textures->addImage("sheet_texture.png"),
              textures->addImage(TAVREL_TEST_DATA_DIR "/render/atlas/sheet_texture.png"));
}

}  // namespace
