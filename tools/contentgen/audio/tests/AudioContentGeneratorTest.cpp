// The generator on a small set of recipes: same bytes every time, and only changed recipes
// are made again.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "AudioContentGenerator.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes unchanged for comparison. A file that cannot be opened reads as an
// empty string.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class AudioContentGeneratorTest : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time apart, and leftovers under the
    // same name are removed first. Only three recipes are copied, and the tests edit these copies,
    // not the originals.
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("contentgen_audio_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "recipes");
        for (const char* recipe : {"SE_button.json", "SE_GetItem.json", "bitmap_fonts.json"})
            fs::copy_file(fs::path(TAVREL_AUDIO_RECIPES) / recipe, root_ / "recipes" / recipe);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Builds a new generator on each call, so what one run knows of an earlier one comes through
    // the disk. Returns the number of files written.
    int generate(const char* output) {
        return contentgen::AudioContentGenerator(
                   {(root_ / "recipes").string(), (root_ / output).string(), TAVREL_UI_FONT})
            .run();
    }

    fs::path root_;
};

}  // namespace

TEST_F(AudioContentGeneratorTest, WritesTheSameBytesOnEveryRun) {
    ASSERT_GT(generate("a"), 0);
    ASSERT_GT(generate("b"), 0);
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root_ / "a")) {
        // Files whose names start with a dot are left out of the comparison. A missing twin reads
        // as empty and so differs from any file with content.
        if (!entry.is_regular_file() || entry.path().filename().string().starts_with(".")) continue;
        fs::path twin = root_ / "b" / fs::relative(entry.path(), root_ / "a");
        EXPECT_EQ(readBytes(entry.path()), readBytes(twin)) << twin;
        ++compared;
    }
    EXPECT_GE(compared, 11);  // two sounds, two fonts with their pages, five textures, the TTF
}

TEST_F(AudioContentGeneratorTest, RemakesOnlyWhatChanged) {
    generate("out");
    EXPECT_EQ(generate("out"), 0);

    std::string recipe = readBytes(root_ / "recipes" / "SE_button.json");
    // The 11 is the length of the text being replaced. If the recipe no longer contains it, find
    // returns npos and replace throws, so the test fails instead of passing on an unchanged
    // recipe.
    recipe.replace(recipe.find("\"peak\": 0.7"), 11, "\"peak\": 0.6");
    // The temporary stream closes at the end of this statement, so the new text is on disk before
    // the next run.
    std::ofstream(root_ / "recipes" / "SE_button.json", std::ios::trunc) << recipe;
    EXPECT_EQ(generate("out"), 1);

    // No recipe changes here, so the generator has to notice the absent file itself.
    fs::remove(root_ / "out" / "music/SE/SE_GetItem.mp3");
    EXPECT_EQ(generate("out"), 1);  // a missing output is made again
}
