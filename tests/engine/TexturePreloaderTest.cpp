#include "FakeBackends.h"

#include "engine/AutoreleasePool.h"
#include "engine/FileUtils.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/TexturePreloader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

using engine::TextureCache;
using engine::TexturePreloader;

// Pictures in a folder of their own: two the fake backend decodes, one it cannot.
class TexturePreloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("tavrel-preload-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "a.png") << "IMG 4 4";
        std::ofstream(folder / "b.png") << "IMG 2 3";
        std::ofstream(folder / "broken.png") << "not a picture";
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(folder.string() + "/");
        TextureCache::getInstance()->setBackend(&backend);
    }
    void TearDown() override {
        engine::AutoreleasePool::getInstance()->clear();
        TextureCache::destroyInstance();
        engine::FileUtils::destroyInstance();
        std::filesystem::remove_all(folder);
    }
    engine::Texture2D* cached(const std::string& name) const {
        return TextureCache::getInstance()->getTextureForKey((folder / name).string());
    }

    std::filesystem::path folder;
    fake::RenderBackend backend;
};

TEST_F(TexturePreloaderTest, StoresOneTextureAStepAndTheRestAtTheFinish) {
    TexturePreloader preloader({"a.png", "b.png"});
    // Until the worker has decoded something a step stores nothing; then exactly one.
    while (!cached("a.png")) preloader.step();
    EXPECT_EQ(cached("b.png"), nullptr);
    preloader.finish();
    ASSERT_NE(cached("b.png"), nullptr);
    EXPECT_EQ(cached("b.png")->getPixelsHigh(), 3);
    // Loading them the usual way finds them: the same textures, under the same path.
    EXPECT_EQ(TextureCache::getInstance()->addImage("a.png"), cached("a.png"));
    EXPECT_EQ(cached("a.png")->getPath(), (folder / "a.png").string());
    EXPECT_EQ(backend.decodes, 2);
}

TEST_F(TexturePreloaderTest, LeavesFilesThatCannotLoadToTheUsualLoadingAndItsMessage) {
    testing::internal::CaptureStderr();
    {
        TexturePreloader preloader({"missing.png", "broken.png", "", "a.png"});
        preloader.finish();
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the preloader itself says nothing";
    EXPECT_NE(cached("a.png"), nullptr);
    EXPECT_EQ(cached("broken.png"), nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(TextureCache::getInstance()->addImage("broken.png"), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr(), "") << "the usual loading says what is wrong";
}

TEST_F(TexturePreloaderTest, PicturesAlreadyCachedAreNotDecodedAgain) {
    engine::Texture2D* before = TextureCache::getInstance()->addImage("a.png");
    const int decodes = backend.decodes;
    TexturePreloader preloader({"a.png"});
    preloader.finish();
    EXPECT_EQ(backend.decodes, decodes);
    EXPECT_EQ(cached("a.png"), before);
}

TEST_F(TexturePreloaderTest, GoingAwayUnfinishedStoresNothingMore) {
    { TexturePreloader preloader({"a.png", "b.png"}); }
    EXPECT_EQ(cached("a.png"), nullptr);
    EXPECT_EQ(cached("b.png"), nullptr);
}

}  // namespace
