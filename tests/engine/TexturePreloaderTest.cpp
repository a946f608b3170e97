/*
 * Preloads pictures from real files in a temporary folder into the shared texture cache, with a
 * fake render backend behind it. The cache and the file lookup are singletons that outlive a
 * single test, so the fixture sets them up before each test and destroys them after it. The
 * preloader takes bare names, while the tests look textures up by full path.
 */
#include "FakeBackends.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TexturePreloader.h"
#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

using engine::TextureCache;
using engine::TexturePreloader;

void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    // Binary mode keeps the bytes unchanged, and the temporary stream closes at the end of the
    // statement, so the file is complete on return.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Pictures in a folder of their own: two PNGs and a file that is none.
class TexturePreloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("tavrel-preload-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        writeFile(folder / "a.png", fake::fakePng(4, 4, 1));
        writeFile(folder / "b.png", fake::fakePng(2, 3, 2));
        std::ofstream(folder / "broken.png") << "not a picture";
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(folder.string() + "/");
        TextureCache::getInstance()->setBackend(&backend);
    }
    void TearDown() override {
        // Autoreleased objects go first, while the cache and the backend still exist.
        engine::AutoreleasePool::getInstance()->clear();
        TextureCache::destroyInstance();
        engine::FileUtils::destroyInstance();
        std::filesystem::remove_all(folder);
    }
    // Looks up without loading, so null means the picture is not in the cache yet.
    engine::Texture2D* cached(const std::string& name) const {
        return TextureCache::getInstance()->getTextureForKey((folder / name).string());
    }

    std::filesystem::path folder;
    // The cache is given this member's address, so TearDown must destroy the cache before the
    // fixture goes.
    fake::RenderBackend backend;
};

TEST_F(TexturePreloaderTest, LoadsOnePictureAStepAndTheRestAtTheFinish) {
    TexturePreloader preloader({"a.png", "b.png"});
    EXPECT_EQ(cached("a.png"), nullptr) << "nothing before the first step";
    preloader.step();
    ASSERT_NE(cached("a.png"), nullptr);
    EXPECT_EQ(cached("b.png"), nullptr);
    preloader.finish();
    ASSERT_NE(cached("b.png"), nullptr);
    // The height tells the two pictures apart: b.png is 2 by 3, a.png 4 by 4.
    EXPECT_EQ(cached("b.png")->getPixelsHigh(), 3);
    // Loading them the usual way finds the same textures, under the same path.
    EXPECT_EQ(TextureCache::getInstance()->addImage("a.png"), cached("a.png"));
    EXPECT_EQ(cached("a.png")->getPath(), (folder / "a.png").string());
}

TEST_F(TexturePreloaderTest, AFileThatCannotLoadSaysSoOnceAndTheOthersStillLoad) {
    testing::internal::CaptureStderr();
    // The good picture comes last, so it loads only if the missing, broken and empty names ahead
    // of it do not stop the run.
    TexturePreloader({"missing.png", "broken.png", "", "a.png"}).finish();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("missing.png"), std::string::npos) << said;
    EXPECT_NE(said.find("broken.png"), std::string::npos) << said;
    EXPECT_NE(cached("a.png"), nullptr);
    // A fresh capture, so that it holds only what the direct request prints.
    testing::internal::CaptureStderr();
    EXPECT_EQ(TextureCache::getInstance()->addImage("broken.png"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a name that failed once fails quietly";
}

TEST_F(TexturePreloaderTest, PicturesAlreadyCachedStayTheSame) {
    engine::Texture2D* before = TextureCache::getInstance()->addImage("a.png");
    TexturePreloader({"a.png"}).finish();
    EXPECT_EQ(cached("a.png"), before);
}

}  // namespace
