// The decoded-picture cache on disk is only ever a shortcut: whatever befalls its files or
// its folder, a load gives the stored picture or nothing, never other pixels.
#include "FakeBackends.h"

#include "engine/render/DecodedPictureCache.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using engine::DecodedPictureCache;
using engine::backend::Image;
namespace fs = std::filesystem;

class DecodedPictureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("picture-cache-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        cache->setFolder((folder / "cache").string());
        picture = Image(24, 16);
        for (std::size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = uint8_t(i * 7 / 3);
    }
    void TearDown() override {
        cache->setFolder("");
        fs::remove_all(folder);
    }
    std::size_t filesIn(const fs::path& dir) const {
        std::error_code ignored;
        std::size_t count = 0;
        for (auto it = fs::directory_iterator(dir, ignored); it != fs::directory_iterator(); ++it) ++count;
        return count;
    }

    DecodedPictureCache* cache = DecodedPictureCache::getInstance();
    fs::path folder;
    const std::vector<uint8_t> png = fake::fakePng(24, 16, 0, "first");
    Image picture;
};

TEST_F(DecodedPictureCacheTest, APictureStoredInAFolderNotYetMadeComesBackByteForByte) {
    Image out;
    EXPECT_FALSE(cache->load(png, out));
    ASSERT_TRUE(cache->store(png, picture));
    ASSERT_TRUE(cache->load(png, out));
    EXPECT_EQ(out.width, 24);
    EXPECT_EQ(out.height, 16);
    EXPECT_TRUE(out.pixels == picture.pixels);
    // Other bytes of a PNG of the same size are another picture.
    EXPECT_FALSE(cache->load(fake::fakePng(24, 16, 0, "second"), out));
}

TEST_F(DecodedPictureCacheTest, ADamagedOrStaleFileIsThrownAwayAndWrittenAgain) {
    const std::vector<uint8_t> other = fake::fakePng(24, 16, 0, "second");
    const struct {
        const char* fault;
        std::function<void(const std::string& file)> harm;
    } cases[] = {
        {"a pixel byte flipped at the end",
         [](const std::string& file) {
             std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(-1, std::ios::end);
             f.put('\x5a');
         }},
        {"cut short", [](const std::string& file) { fs::resize_file(file, fs::file_size(file) / 2); }},
        {"empty", [](const std::string& file) { fs::resize_file(file, 0); }},
        {"an older format version",
         [](const std::string& file) {
             std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(7);
             f.put('0');
         }},
        {"the pixels of another picture",
         [&](const std::string& file) {
             Image stranger(24, 16);
             ASSERT_TRUE(cache->store(other, stranger));
             fs::copy_file(cache->fileFor(other), file, fs::copy_options::overwrite_existing);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        ASSERT_TRUE(cache->store(png, picture));
        const std::string file = cache->fileFor(png);
        c.harm(file);
        const auto discarded = cache->getCounts().discarded;
        Image out;
        EXPECT_FALSE(cache->load(png, out));
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(cache->getCounts().discarded, discarded + 1);
        EXPECT_FALSE(fs::exists(file));
        ASSERT_TRUE(cache->store(png, picture));
        ASSERT_TRUE(cache->load(png, out));
        EXPECT_TRUE(out.pixels == picture.pixels);
    }
}

TEST_F(DecodedPictureCacheTest, AFolderThatCannotBeWrittenOnlyMeansNoCache) {
    fs::create_directories(folder);
    std::ofstream(folder / "a-file") << "not a folder";
    cache->setFolder((folder / "a-file" / "cache").string());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(cache->store(png, picture));
    EXPECT_FALSE(cache->store(png, picture));
    const std::string log = testing::internal::GetCapturedStderr();
    Image out;
    EXPECT_FALSE(cache->load(png, out));
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

TEST_F(DecodedPictureCacheTest, AFullDiskLeavesNoHalfWrittenFile) {
    fs::create_directories(folder / "cache");
    // A file size limit stands in for a full disk: writes past it fail as they would there.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    tight.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    testing::internal::CaptureStderr();
    const bool stored = cache->store(png, picture);
    testing::internal::GetCapturedStderr();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(stored);
    EXPECT_EQ(filesIn(folder / "cache"), 0u);
    Image out;
    EXPECT_FALSE(cache->load(png, out));
    EXPECT_TRUE(cache->store(png, picture));
}

TEST_F(DecodedPictureCacheTest, TurnedOffItNeitherReadsNorWrites) {
    cache->setFolder("");
    Image out;
    EXPECT_EQ(cache->fileFor(png), "");
    EXPECT_FALSE(cache->store(png, picture));
    EXPECT_FALSE(cache->load(png, out));
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(DecodedPictureCacheTest, PixelsThatDoNotMatchTheHeaderAreNeverStored) {
    Image wrongSize(8, 8);
    EXPECT_FALSE(cache->store(png, wrongSize));
    EXPECT_FALSE(cache->store({'n', 'o', 't'}, picture));
    EXPECT_EQ(filesIn(folder / "cache"), 0u);
}

}  // namespace
