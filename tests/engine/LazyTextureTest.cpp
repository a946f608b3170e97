// PNG files become textures sized from their header; their pixels are decoded when a draw
// first needs them, ahead of need on worker threads when asked, and let go and made again
// to keep the textures in memory within their budget.
#include "FakeBackends.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/render/DecodedPictureCache.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

using engine::Texture2D;
using engine::TextureCache;

// A backend whose decodes take a number of slices each (a page decoding on its one thread).
class SlicingBackend : public fake::RenderBackend {
public:
    // One decode in progress. It keeps its own copy of the encoded bytes but only a reference to
    // the backend, so it must not outlive the backend.
    class Decoding : public engine::backend::ImageDecoding {
    public:
        Decoding(SlicingBackend& backend, std::vector<uint8_t> encoded)
            : _backend(backend), _encoded(std::move(encoded)) {}
        // The time allowed is ignored: one call is one slice, which makes the counts in the tests
        // exact. True means finished, so with three slices the third call returns it.
        bool advance(double) override {
            ++_backend.slices;
            return ++_done >= _backend.slicesADecode;
        }
        // Gives nothing until the slices are done. The real decode happens here in one go through
        // the base class, so it shows up in the same counter as an ordinary decode.
        bool take(engine::backend::Image& out) override {
            return _done >= _backend.slicesADecode && _backend.decodeImage(_encoded, out);
        }

    private:
        SlicingBackend& _backend;
        std::vector<uint8_t> _encoded;
        int _done = 0;
    };

    std::unique_ptr<engine::backend::ImageDecoding> startDecoding(const std::vector<uint8_t>& encoded) override {
        return std::make_unique<Decoding>(*this, encoded);
    }

    int slicesADecode = 3;
    // Counts over all decodings of this backend, while each decoding keeps its own progress in
    // _done.
    int slices = 0;
};

// Gives each test an empty folder as the resource root, so that it can write the pictures it needs
// before it loads them.
class LazyTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("lazy-texture-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that broke off may have left files under the same name; they would be found as
        // resources.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(folder.string() + "/");
        textures = TextureCache::getInstance();
        textures->setBackend(&backend);
    }
    void TearDown() override {
        // Pooled objects and sprite frames go before the texture cache, and the files go last,
        // once nothing is left that could read them.
        engine::AutoreleasePool::getInstance()->clear();
        engine::SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        engine::FileUtils::destroyInstance();
        std::filesystem::remove_all(folder);
    }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) {
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before the folder is listed again.
        std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // The resource root is listed once; setting it again lists the new file too.
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(folder.string() + "/");
    }
    // The pixels the backend holds for a texture.
    const engine::backend::Image& pixelsOf(const Texture2D* texture) {
        // Asking for the handle counts as a draw: it decodes the picture if needed and marks it as
        // used. A picture that can't be decoded has a null handle, on which at() throws. Don't
        // keep the reference past a point where the texture may be let go.
        return backend.textures.at(texture->getBackendHandle());
    }

    std::filesystem::path folder;
    fake::RenderBackend backend;
    TextureCache* textures = nullptr;
};

TEST_F(LazyTextureTest, APngIsSizedFromItsHeaderAndDecodedOnceWhenFirstDrawn) {
    write("a.png", fake::fakePng(300, 20, 7));
    Texture2D* texture = textures->addImage("a.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 300);
    EXPECT_EQ(texture->getPixelsHigh(), 20);
    // The size is known while no pixels exist yet, so loading costs neither a decode nor any
    // resident bytes.
    EXPECT_FALSE(texture->hasBackendHandle());
    EXPECT_EQ(backend.decodes, 0);
    EXPECT_EQ(textures->getResidentBytes(), 0u);

    ASSERT_NE(texture->getBackendHandle(), nullptr);
    EXPECT_EQ(pixelsOf(texture).pixels[0], 7);
    // Compares two further calls: the handle stays the same, and the decode count below shows that
    // neither made the picture again.
    EXPECT_EQ(texture->getBackendHandle(), texture->getBackendHandle());
    EXPECT_EQ(backend.decodes, 1);
    EXPECT_EQ(textures->getResidentBytes(), 300u * 20 * 4);
}

TEST_F(LazyTextureTest, AnAtlasKnowsItsFramesBeforeItsPixels) {
    write("sheet.png", fake::fakePng(64, 32, 1));
    std::ofstream(folder / "sheet.plist")
        << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>frames</key><dict>)"
           R"(<key>left.png</key><dict><key>frame</key><string>{{0,0},{32,32}}</string></dict>)"
           R"(<key>right.png</key><dict><key>frame</key><string>{{32,0},{32,32}}</string></dict>)"
           R"(</dict><key>metadata</key><dict><key>format</key><integer>1</integer></dict></dict></plist>)";
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFiles({"sheet.plist"});
    engine::SpriteFrame* right = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("right.png");
    ASSERT_NE(right, nullptr);
    // The plist names no picture, so the sheet was found by the name the two files share. 64 is
    // the width of the whole sheet, not of the 32 wide frame.
    EXPECT_EQ(right->getTexture()->getPixelsWide(), 64);
    EXPECT_EQ(backend.decodes, 0);
    EXPECT_NE(right->getTexture()->getBackendHandle(), nullptr);
    EXPECT_EQ(backend.decodes, 1);
}

TEST_F(LazyTextureTest, DecodingAheadDecodesEachPictureOnceWithTheSamePixels) {
    // Small pictures all wait in memory; large ones more than the workers may hold, with no
    // disk cache to let them go to, so decoding ahead pauses until textures take them.
    for (const int side : {40, 1024}) {
        SCOPED_TRACE(side);
        TextureCache::destroyInstance();
        textures = TextureCache::getInstance();
        textures->setBackend(&backend);
        textures->setDecodeAhead(true);
        // 1 GiB is far more than the 16 pictures of about 4 MiB need. With a smaller budget some
        // could be let go and decoded again, and the count of 16 below would no longer hold.
        textures->setResidentBudget(std::size_t(1) << 30);
        const int decodes = backend.decodes;
        std::vector<std::string> names;
        for (int i = 0; i < 16; ++i) {
            names.push_back("p" + std::to_string(side) + "-" + std::to_string(i) + ".png");
            // Width and fill value both depend on i, so a picture handed to the wrong texture
            // would be noticed.
            write(names.back(), fake::fakePng(side + i, side, uint8_t(i)));
        }
        const std::vector<Texture2D*> loaded = textures->addImages(names);
        Texture2D* single = textures->addImage(names[3]);
        for (int i = 0; i < 16; ++i) {
            ASSERT_NE(loaded[i], nullptr);
            EXPECT_EQ(pixelsOf(loaded[i]).width, side + i);
            // Checks the last byte, which is right only if the picture was filled to its end.
            EXPECT_EQ(pixelsOf(loaded[i]).pixels.back(), i);
        }
        EXPECT_EQ(single, loaded[3]);
        // The single request for names[3] found the texture already there and so added no decode.
        EXPECT_EQ(backend.decodes - decodes, 16);
    }
}

TEST_F(LazyTextureTest, APngThatFailsLateDrawsNothingAndSaysSoOnce) {
    // The header is good and the size known, so loading succeeds; the failure can't show before
    // the pixels are needed.
    write("bad.png", fake::fakePng(16, 16, 0, "BROKEN"));
    Texture2D* texture = textures->addImage("bad.png");
    ASSERT_NE(texture, nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(texture->getBackendHandle(), nullptr);
    // The second call must find the failure remembered: a texture drawn on each frame would
    // otherwise decode and log each time.
    EXPECT_EQ(texture->getBackendHandle(), nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "texture: cannot decode \"" + (folder / "bad.png").string() + "\"\n");
    EXPECT_EQ(backend.decodes, 1);
}

TEST_F(LazyTextureTest, TheLeastRecentlyDrawnTextureGoesFirstAndComesBackTheSame) {
    // 1024 bytes a picture, so a budget of two pictures has room for 2048 and the third one drawn
    // must push another out.
    constexpr std::size_t kBytes = 16 * 16 * 4;
    for (const char* name : {"a.png", "b.png", "c.png"}) write(name, fake::fakePng(16, 16, uint8_t(name[0])));
    Texture2D* a = textures->addImage("a.png");
    Texture2D* b = textures->addImage("b.png");
    Texture2D* c = textures->addImage("c.png");
    textures->setResidentBudget(2 * kBytes);

    // The clock stands for frames. Without a step between the draws, all three would belong to the
    // current frame and none could be let go.
    Texture2D::advanceUseClock();
    a->getBackendHandle();
    Texture2D::advanceUseClock();
    b->getBackendHandle();
    Texture2D::advanceUseClock();
    c->getBackendHandle();
    EXPECT_FALSE(a->hasBackendHandle());
    EXPECT_TRUE(b->hasBackendHandle());
    EXPECT_EQ(textures->getResidentBytes(), 2 * kBytes);
    // The backend's own count drops too, so the memory is really given back and not just left out
    // of the sum.
    EXPECT_EQ(backend.textures.size(), 2u);

    Texture2D::advanceUseClock();
    EXPECT_EQ(pixelsOf(a).pixels[0], 'a');
    // Bringing "a" back needs room again, and now "b" is the one drawn longest ago.
    EXPECT_FALSE(b->hasBackendHandle());
    // Three first decodes and one more for "a", which kept nothing of its pixels.
    EXPECT_EQ(backend.decodes, 4);
    // The peak stays at two pictures, so room is made before the new picture is counted, not
    // after.
    EXPECT_EQ(textures->getPeakResidentBytes(), 2 * kBytes);
}

// Pictures last drawn on the same frame go in the order of their names, whatever order the
// cache's map keeps them in, so a run with a budget lets the same pictures go every time.
TEST_F(LazyTextureTest, AmongTexturesDrawnOnOneFrameTheFirstByNameGoesFirst) {
    constexpr std::size_t kBytes = 8 * 8 * 4;
    const std::vector<std::string> names = {"h.png", "c.png", "f.png", "a.png", "g.png", "b.png", "e.png", "d.png"};
    std::map<std::string, Texture2D*> byName;
    for (const std::string& name : names) {
        write(name, fake::fakePng(8, 8, uint8_t(name[0])));
        byName[name] = textures->addImage(name);
    }
    // Six pictures fit and six are drawn on the first frame. "e" and "d" on the next one each push
    // one out, and the six candidates are equally old.
    textures->setResidentBudget(6 * kBytes);
    Texture2D::advanceUseClock();
    // Drawn in the order they were loaded, which is not the order of their names: going by either
    // of those would lose "h" and "c" instead.
    for (const char* name : {"h.png", "c.png", "f.png", "a.png", "g.png", "b.png"}) byName[name]->getBackendHandle();
    Texture2D::advanceUseClock();
    byName["e.png"]->getBackendHandle();
    byName["d.png"]->getBackendHandle();
    std::vector<std::string> letGo;
    // The map is sorted by name, so the list shows which pictures went, not which of them went
    // first.
    for (const auto& [name, texture] : byName)
        if (!texture->hasBackendHandle()) letGo.push_back(name);
    EXPECT_EQ(letGo, (std::vector<std::string>{"a.png", "b.png"}));
}

TEST_F(LazyTextureTest, TexturesOfTheFrameBeingDrawnStayWhateverTheBudget) {
    for (const char* name : {"a.png", "b.png"}) write(name, fake::fakePng(8, 8, 0));
    // With a budget of 0 every picture is over it, so just the rule about the current frame can
    // keep "a" while "b" is made.
    textures->setResidentBudget(0);
    Texture2D* a = textures->addImage("a.png");
    Texture2D* b = textures->addImage("b.png");
    Texture2D::advanceUseClock();
    const auto handleA = a->getBackendHandle();
    b->getBackendHandle();
    EXPECT_TRUE(a->hasBackendHandle());
    EXPECT_EQ(a->getBackendHandle(), handleA);
    // A third decode would mean that "a" had been let go and made again behind an equal handle.
    EXPECT_EQ(backend.decodes, 2);
}

TEST_F(LazyTextureTest, TexturesMadeFromPixelsInMemoryAreNeverLetGo) {
    textures->setResidentBudget(0);
    // There is no file to make these pixels from again. The clock moves on after this line, so the
    // texture is not protected by the current frame either.
    Texture2D* label = textures->addImage(engine::backend::Image(4, 4), "label");
    write("a.png", fake::fakePng(8, 8, 0));
    Texture2D::advanceUseClock();
    textures->addImage("a.png")->getBackendHandle();
    EXPECT_TRUE(label->hasBackendHandle());
}

TEST_F(LazyTextureTest, PicturesComeFromTheDiskCacheOnceItHasThem) {
    engine::DecodedPictureCache* cache = engine::DecodedPictureCache::getInstance();
    cache->setFolder((folder / "cache").string());
    write("a.png", fake::fakePng(200, 100, 9));
    // Destroying the texture cache stands for a restart: the second round has no texture in memory
    // and has to get its pixels from the folder.
    for (int launch = 0; launch < 2; ++launch) {
        TextureCache::destroyInstance();
        textures = TextureCache::getInstance();
        textures->setBackend(&backend);
        EXPECT_EQ(pixelsOf(textures->addImage("a.png")).pixels[0], 9);
    }
    // TearDown leaves this singleton alone but deletes the folder, so the cache must stop pointing
    // into it here.
    cache->setFolder("");
    // Two rounds and one decode: the second round took its pixels from the disk cache.
    EXPECT_EQ(backend.decodes, 1);
}

}  // namespace

// Doesn't use the fixture, because its backend can't be sliced; the test therefore sets up and
// clears the same singletons itself.
TEST(LazyTextureSlices, APictureIsMadeASliceACallAndADrawMeanwhileFinishesIt) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("lazy-texture-slices-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    for (const char* name : {"a.png", "b.png"}) {
        const std::vector<uint8_t> png = fake::fakePng(8, 4, 9);
        std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    }
    engine::FileUtils::destroyInstance();
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(folder.string() + "/");
    SlicingBackend backend;
    TextureCache* textures = TextureCache::getInstance();
    textures->setBackend(&backend);

    Texture2D* a = textures->addImage("a.png");
    ASSERT_NE(a, nullptr);
    // Each call runs one slice of the three, and the call that runs the last one also hands the
    // picture over and returns true.
    EXPECT_FALSE(a->makeBackendHandleFor(0.001));
    EXPECT_FALSE(a->makeBackendHandleFor(0.001));
    EXPECT_FALSE(a->hasBackendHandle());
    EXPECT_TRUE(a->makeBackendHandleFor(0.001));
    ASSERT_TRUE(a->hasBackendHandle());
    EXPECT_EQ(backend.textures.at(a->getBackendHandle()).pixels[0], 9);
    EXPECT_EQ(backend.slices, 3);
    EXPECT_TRUE(a->makeBackendHandleFor(0.001)) << "made: nothing left to do";
    EXPECT_EQ(backend.slices, 3);

    // A draw before the slices are done makes the picture at once, from where they stopped.
    Texture2D* b = textures->addImage("b.png");
    EXPECT_FALSE(b->makeBackendHandleFor(0.001));
    // One slice is done, and the draw runs the other two at once. Starting over would have made
    // seven slices in total instead of six.
    ASSERT_NE(b->getBackendHandle(), nullptr);
    EXPECT_EQ(backend.textures.at(b->getBackendHandle()).pixels[0], 9);
    EXPECT_EQ(backend.slices, 6);
    EXPECT_EQ(backend.decodes, 2) << "each picture decoded once";

    engine::AutoreleasePool::getInstance()->clear();
    // The backend is a local variable, so the cache that points to it has to go before the test
    // returns.
    TextureCache::destroyInstance();
    engine::FileUtils::destroyInstance();
    std::filesystem::remove_all(folder);
}
