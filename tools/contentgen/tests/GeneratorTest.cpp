/*
 * Runs the whole generator on a small recipe set and looks at the files it leaves and the number
 * of pictures it reports. The fixture gives each test a fresh folder holding the recipes and
 * answers, and a test can rewrite the recipes between runs into the same output folder to see what
 * is drawn again. A separate test at the end renders the real recipes in memory and inspects their
 * pixels.
 */
#include "Generator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

// fontconfig keeps its font cache for the life of the process, and pango holds a font map
// per drawing thread; neither is ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libpango\n"; }
using contentgen::Generator;
using contentgen::GeneratorOptions;

namespace {

// A small recipe set: a loose picture, two frames of one atlas (one with a space in its
// name), and the answer pictures drawn from a two-element answer list.
class GeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Naming the folder after the running test keeps tests apart when they run at the same
        // time. Removing it first clears what an interrupted run may have left.
        dir_ = fs::temp_directory_path() /
               ("contentgen_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        writeRecipes({"egg.png | room | - | 60x80 | egg state=raw",
                      "stone.png | sheet | sheet/sheet.plist | 40x40 | stone",
                      "return arrow.png | sheet | sheet/sheet.plist | 50x30 | arrow dir=down"});
        // One button sequence and one square set, so the answers add two pictures to the three
        // recipes above.
        std::ofstream(dir_ / "answers.plist")
            << "<plist><dict><key>Mystery1</key><array><array><integer>0</integer><integer>2</integer></array>"
               "</array><key>Mystery2</key><array><array><integer>1</integer><integer>5</integer></array>"
               "</array></dict></plist>";
    }
    void TearDown() override { fs::remove_all(dir_); }

    void writeRecipes(const std::vector<std::string>& lines) {
        // Truncating replaces the previous recipes, which lets a test change the set between two
        // runs.
        std::ofstream out(dir_ / "images.txt", std::ios::trunc);
        for (const auto& l : lines) out << l << "\n";
    }
    GeneratorOptions options(const std::string& out) {
        // The values are positional: recipes, answers, output folder, then two jobs. Their order
        // must follow the fields of GeneratorOptions.
        return {(dir_ / "images.txt").string(), (dir_ / "answers.plist").string(), (dir_ / out).string(), 2};
    }
    // Binary mode keeps the bytes exact for the comparisons. A file that cannot be opened reads as
    // an empty string.
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    fs::path dir_;
};

}  // namespace

TEST_F(GeneratorTest, WritesFilesAtlasesAndAnswerPictures) {
    // Three recipes plus two answer pictures make 5. The atlas sheet, its plist and the copied
    // answer list are written too but are not counted.
    EXPECT_EQ(Generator(options("out")).run(), 5);
    fs::path out = dir_ / "out";
    for (const char* f : {"room/egg.png", "sheet/stone.png", "sheet/return arrow.png", "sheet/sheet.plist",
                          "sheet/sheet.png", "ui_escape/event1/closeup2_laputa_hint1@2x.png",
                          "ui_escape/event2/closeup1_map_0@2x.png", "ui_escape/common/answerList.plist"})
        EXPECT_TRUE(fs::exists(out / f)) << f;
    std::string plist = read(out / "sheet/sheet.plist");
    EXPECT_NE(plist.find("<key>return arrow.png</key>"), std::string::npos);
    EXPECT_NE(plist.find("<string>sheet.png</string>"), std::string::npos);
}

TEST_F(GeneratorTest, SameRecipesGiveTheSameBytes) {
    Generator(options("a")).run();
    Generator(options("b")).run();
    for (const auto& entry : fs::recursive_directory_iterator(dir_ / "a")) {
        if (!entry.is_regular_file()) continue;
        // The path relative to one output folder finds the matching file in the other.
        fs::path rel = fs::relative(entry.path(), dir_ / "a");
        EXPECT_EQ(read(entry.path()), read(dir_ / "b" / rel)) << rel;
    }
}

TEST_F(GeneratorTest, RedrawsOnlyWhatChanged) {
    Generator(options("out")).run();
    // A new Generator with unchanged inputs and existing outputs has nothing to draw.
    EXPECT_EQ(Generator(options("out")).run(), 0);
    writeRecipes({"egg.png | room | - | 60x80 | egg state=fried",
                  "stone.png | sheet | sheet/sheet.plist | 40x40 | stone",
                  "return arrow.png | sheet | sheet/sheet.plist | 50x30 | arrow dir=down"});
    // Only the egg's state differs, and it belongs to no atlas, so one picture is drawn.
    EXPECT_EQ(Generator(options("out")).run(), 1);
    // A changed frame redraws its atlas, which needs every member of it.
    writeRecipes({"egg.png | room | - | 60x80 | egg state=fried",
                  "stone.png | sheet | sheet/sheet.plist | 44x44 | stone",
                  "return arrow.png | sheet | sheet/sheet.plist | 50x30 | arrow dir=down"});
    // Only the stone's size changed, but the arrow shares its sheet, so both are drawn; the egg is
    // not.
    EXPECT_EQ(Generator(options("out")).run(), 2);
    // A deleted output is drawn again even though its recipe is unchanged.
    fs::remove(dir_ / "out/room/egg.png");
    EXPECT_EQ(Generator(options("out")).run(), 1);
    EXPECT_TRUE(fs::exists(dir_ / "out/room/egg.png"));
}

TEST_F(GeneratorTest, BadRecipesStopWithTheirLine) {
    struct Case {
        std::string line;
        const char* reason;
    };
    // The tested line is written second, after a valid one, hence the ":2:" in the messages. The
    // last case is well formed by itself and fails only because it names the same output path as
    // the first line.
    const Case cases[] = {
        {"egg.png | room | - | 60x80 | no_such_painter", "images.txt:2: unknown painter 'no_such_painter'"},
        {"egg.png | room | - | 0x80 | egg", "images.txt:2: bad size"},
        {"egg.png | room | - | 60x80", "images.txt:2: expected 5 fields"},
        {"egg.png | room | - | 60x80 | egg state", "images.txt:2: argument without '='"},
        {"stone.png | room | - | 60x80 | egg", "two recipes for room/stone.png"},
    };
    for (const auto& c : cases) {
        writeRecipes({"stone.png | room | - | 40x40 | stone", c.line});
        try {
            Generator(options("out")).run();
            ADD_FAILURE() << c.line << ": accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST(ShippedRecipes, EveryPictureDrawsAtItsSizeWithSomethingVisible) {
    // The output folder is empty because this test calls only loadRecipes and render, never run.
    GeneratorOptions o{std::string(TAVREL_SOURCE_DIR) + "/Resources/art/images.txt",
                       std::string(TAVREL_SOURCE_DIR) + "/Resources/answerList.plist", "", 0};
    for (const auto& recipe : Generator(o).loadRecipes()) {
        auto canvas = Generator::render(recipe);
        ASSERT_EQ(canvas->width(), recipe.width) << recipe.name;
        // Cairo requires a flush before the pixel memory is read directly, since drawing may still
        // be pending.
        cairo_surface_flush(canvas->surface());
        const unsigned char* data = cairo_image_surface_get_data(canvas->surface());
        // Rows are stepped by the stride, not by width * 4, because cairo may pad them.
        int stride = cairo_image_surface_get_stride(canvas->surface());
        // Counts pixels whose fourth byte, the alpha on little-endian machines, is above zero, so
        // translucent ones count too. More than 2% must be covered: a 60x80 picture has 4800
        // pixels and needs more than 96.
        long opaque = 0;
        for (int y = 0; y < canvas->height(); ++y)
            for (int x = 0; x < canvas->width(); ++x) opaque += data[y * stride + x * 4 + 3] > 0;
        // A blank picture means a painter drew outside its box or not at all.
        EXPECT_GT(opaque, 0.02 * recipe.width * recipe.height) << recipe.name;
    }
}
