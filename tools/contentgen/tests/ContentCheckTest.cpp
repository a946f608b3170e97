#include "AtlasPacker.h"
#include "ContentIndex.h"
#include "Manifest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <unistd.h>

namespace fs = std::filesystem;
using contentcheck::ContentIndex;
using contentcheck::Manifest;
using contentcheck::ManifestEntry;

namespace {

// A resource folder as the build lays it out: a file in a search-path folder, one at the
// root, an atlas with its texture and a loose copy of one of its frames.
class ContentCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Test cases run as parallel processes: each needs a folder of its own.
        root_ = fs::temp_directory_path() / ("contentcheck_test_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        write("fonts/game.ttf", "font");
        write("top.png", "png");
        std::vector<contentgen::PackedFrame> frames = {{"f1.png", 10, 10, 0, 0}, {"x y.png", 8, 8, 12, 0}};
        write("sheet/sheet.plist", contentgen::AtlasPacker::plist(frames, "sheet.png", 32, 16));
        write("sheet/sheet.png", "png");
        write("sheet/f1.png", "png");
        write("broken/broken.plist", contentgen::AtlasPacker::plist(frames, "gone.png", 32, 16));
    }
    void TearDown() override { fs::remove_all(root_); }
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel) << text;
    }

    fs::path root_;
};

}  // namespace

TEST_F(ContentCheckTest, NamesResolveAsTheGameAsksForThem) {
    ContentIndex index(root_.string(), {"fonts", "sheet"});
    ASSERT_EQ(index.loadAtlas("sheet/sheet.plist"), "");
    struct Case {
        ManifestEntry entry;
        bool found;
    };
    const Case cases[] = {
        {{"file", "game.ttf", "", 1}, true},      // through a search path
        {{"file", "top.png", "", 2}, true},       // at the resource root
        {{"file", "sheet/f1.png", "", 3}, true},  // a name that carries its folder
        {{"file", "missing.png", "", 4}, false},
        {{"frame", "f1.png", "sheet/sheet.plist", 5}, true},
        {{"frame", "x y.png", "", 6}, true},  // any atlas, space kept
        {{"frame", "f1.png", "other/other.plist", 7}, false},
        {{"frame", "game.ttf", "", 8}, false},  // a file is not a frame
        {{"both", "f1.png", "sheet/sheet.plist", 9}, true},
        {{"both", "x y.png", "sheet/sheet.plist", 10}, false},  // frame only
        {{"music", "game.ttf", "", 11}, true},                  // sounds and fonts are files
    };
    for (const auto& c : cases) EXPECT_EQ(index.provides(c.entry), c.found) << c.entry.kind << " " << c.entry.name;
}

TEST_F(ContentCheckTest, AtlasesWithoutTheirTextureOrPlistAreReported) {
    ContentIndex index(root_.string(), {});
    EXPECT_NE(index.loadAtlas("broken/broken.plist").find("missing texture 'gone.png'"), std::string::npos);
    EXPECT_NE(index.loadAtlas("nowhere/none.plist").find("missing"), std::string::npos);
    EXPECT_FALSE(index.hasFrame("f1.png", "broken/broken.plist"));
}

TEST_F(ContentCheckTest, ManifestLinesAreReadOrRejectedWithTheirLine) {
    write("manifest.txt",
          "# comment\nsearchpath | fonts\natlas | sheet/sheet.plist\nframe | escape_return_ arrow.png | "
          "sheet/sheet.plist\nfile | top.png\n");
    Manifest m = Manifest::read((root_ / "manifest.txt").string());
    EXPECT_EQ(m.searchPaths, std::vector<std::string>{"fonts"});
    EXPECT_EQ(m.atlases, std::vector<std::string>{"sheet/sheet.plist"});
    ASSERT_EQ(m.entries.size(), 2u);
    EXPECT_EQ(m.entries[0].name, "escape_return_ arrow.png");
    EXPECT_EQ(m.entries[0].atlas, "sheet/sheet.plist");

    write("bad.txt", "file | top.png\npicture | x.png\n");
    try {
        Manifest::read((root_ / "bad.txt").string());
        FAIL() << "accepted an unknown kind";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("bad.txt:2: unknown kind 'picture'"), std::string::npos) << e.what();
    }
}
