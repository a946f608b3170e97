// The page's content is recompressed by tools/contentgen/recompress-pngs: every kind of
// picture the generators write must decode to exactly the same pixels afterwards.

#include "sdl/PngDecoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

engine::backend::Image decoded(const fs::path& file) {
    engine::backend::Image image;
    EXPECT_TRUE(platform::PngDecoder::decode(bytesOf(file), image)) << file;
    return image;
}

class PngRecompressTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("png_recompress_test_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "a folder");
    }
    void TearDown() override { fs::remove_all(root_); }

    // A built picture copied into the test's folder (a name with a space included).
    fs::path copy(const std::string& built, const std::string& as) {
        const fs::path to = root_ / as;
        fs::copy_file(fs::path(TAVREL_RESOURCES_DIR) / built, to);
        return to;
    }
    int recompress() {
        const std::string command =
            std::string("bash '") + TAVREL_SOURCE_DIR + "/tools/contentgen/recompress-pngs' '" + root_.string() + "'";
        return std::system(command.c_str());
    }

    fs::path root_;
};

// One picture of each kind the content holds: an opaque background, translucent pictures, an
// atlas sheet, a bitmap font page, a white particle texture tinted by its emitter.
TEST_F(PngRecompressTest, DecodedPixelsStayTheSameAndUnchangedFilesAreLeftAlone) {
    const std::vector<std::pair<std::string, std::string>> pictures = {
        {"ui_stage/stage_background.png", "background.png"}, {"ui_stage/stage_balloon_1.png", "a folder/balloon 1.png"},
        {"ui_escape/escape/ui_escape.png", "atlas.png"},     {"ui_escape/font/escape_timeFont.png", "font page.png"},
        {"particle/particle_glow.png", "glow.png"},          {"ui_top/top_logo_japanese.png", "logo.png"},
    };
    std::vector<engine::backend::Image> before;
    std::vector<uint8_t> colourTypes;
    std::uintmax_t bytesBefore = 0;
    for (const auto& [built, as] : pictures) {
        bytesBefore += fs::file_size(copy(built, as));
        before.push_back(decoded(root_ / as));
        colourTypes.push_back(bytesOf(root_ / as).at(25));
    }

    ASSERT_EQ(recompress(), 0);
    std::uintmax_t bytesAfter = 0;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const fs::path file = root_ / pictures[i].second;
        bytesAfter += fs::file_size(file);
        const engine::backend::Image after = decoded(file);
        EXPECT_EQ(after.width, before[i].width) << file;
        EXPECT_EQ(after.height, before[i].height) << file;
        EXPECT_TRUE(after.pixels == before[i].pixels) << file << ": the pixels changed";
        // The same colour type (the header's byte 25), so the same decode path reads it.
        EXPECT_EQ(bytesOf(file).at(25), colourTypes[i]) << file;
    }
    EXPECT_LT(bytesAfter, bytesBefore);

    // A second run finds every file done; a file drawn again is done again.
    const auto doneAt = fs::last_write_time(root_ / "atlas.png");
    fs::remove(root_ / "glow.png");
    const std::uintmax_t redrawn = fs::file_size(copy("particle/particle_glow.png", "glow.png"));
    ASSERT_EQ(recompress(), 0);
    EXPECT_EQ(fs::last_write_time(root_ / "atlas.png"), doneAt);
    EXPECT_LT(fs::file_size(root_ / "glow.png"), redrawn);
}

}  // namespace
