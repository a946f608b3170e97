/*
 * Checks how the engine's file lookup turns names into paths, and what it does with names that are
 * missing, absolute or lead outside. The first fixture reads a fixed tree of small files whose
 * text tells which copy was found; the second builds a writable root so that files can appear
 * after a lookup. Both destroy the shared FileUtils instance before and after each test, so search
 * paths and earlier resolutions don't carry over.
 */
#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace {

// The macro must expand to a string literal, since it is joined to the next one at compile time.
// There is no slash at the end, so tests add their own.
const std::string kRoot = TAVREL_TEST_DATA_DIR "/services/resources";

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::destroyInstance();
        files = engine::FileUtils::getInstance();
        files->setDefaultResourceRootPath(kRoot);
        // Relative folders, taken from the root: "first" means kRoot + "/first".
        files->setSearchPaths({"first", "second"});
    }
    void TearDown() override { engine::FileUtils::destroyInstance(); }

    // Gives "" for a missing file as well as an empty one, so callers that care must ask
    // isFileExist too.
    std::string contentOf(const std::string& name) {
        std::string text = files->getStringFromFile(name);
        // back() is undefined on an empty string, hence the test before it. Just one newline is
        // dropped.
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }

    engine::FileUtils* files = nullptr;
};

TEST_F(FileUtilsTest, ResolvesThroughSearchPathsInOrderThenTheRoot) {
    struct Case {
        const char* name;
        const char* expectedContent;  // "" when the name must not resolve
    };
    const Case cases[] = {
        {"both.txt", "first"},               // the first folder holding it wins
        {"only_second.txt", "second-only"},  // later folders are searched too
        {"both_root.txt", "first-root"},     // search paths come before the root
        {"root_only.txt", "root"},           // the root is still searched last
        {"sub/deep/inner.txt", "deep"},      // names that carry their folder
        {"escape_return_ arrow.png", "spaced"},
        {"case.txt", "lower"},
        {"CASE.txt", ""},  // names are case-sensitive
        {"missing.txt", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One column drives both outcomes: an empty expected text means that the name must not
        // exist and must resolve to an empty path.
        EXPECT_EQ(files->isFileExist(c.name), c.expectedContent[0] != '\0');
        if (c.expectedContent[0] != '\0')
            EXPECT_EQ(contentOf(c.name), c.expectedContent);
        else
            EXPECT_EQ(files->fullPathForFilename(c.name), "");
    }
}

TEST_F(FileUtilsTest, ReplacingTheSearchPathsDropsEarlierResolutions) {
    // This first read matters: it gives the engine a resolution that would be wrong after the
    // order changes.
    EXPECT_EQ(contentOf("both.txt"), "first");
    files->setSearchPaths({"second", "first"});
    EXPECT_EQ(contentOf("both.txt"), "second");
    files->setSearchPaths({});
    EXPECT_FALSE(files->isFileExist("both.txt"));
    // Without search paths the root still answers, so the file is reachable by a name that carries
    // its folder.
    EXPECT_TRUE(files->isFileExist("first/both.txt"));
}

TEST_F(FileUtilsTest, AbsolutePathsAndAbsoluteSearchPathsAreUsedAsGiven) {
    const std::string absolute = kRoot + "/second/only_second.txt";
    EXPECT_EQ(files->fullPathForFilename(absolute), absolute);
    files->setSearchPaths({kRoot + "/sub/deep"});
    EXPECT_EQ(contentOf("inner.txt"), "deep");
}

TEST_F(FileUtilsTest, RelativeFileIsFoundBesideItsReferrerFirst) {
    const std::string referrer = files->fullPathForFilename("second/case.txt");
    // A plain lookup of "both.txt" would give the copy in "first", so this result can only come
    // from looking beside the referrer.
    EXPECT_EQ(files->fullPathFromRelativeFile("both.txt", referrer), kRoot + "/second/both.txt");
    // No such file lies beside the referrer, so the answer must equal the ordinary lookup's.
    EXPECT_EQ(files->fullPathFromRelativeFile("root_only.txt", referrer), files->fullPathForFilename("root_only.txt"));
}

// A content file (an atlas, a font, a particle file) names its images; those names never
// lead outside the content folders, neither beside the file nor through the lookup.
TEST_F(FileUtilsTest, NamesInsideContentFilesStayInsideTheContentFolders) {
    const std::string referrer = files->fullPathForFilename("second/case.txt");
    struct Case {
        std::string name;
        bool found;
    };
    const Case cases[] = {
        {"sub/deep/inner.txt", true},      {"./both.txt", true},
        {"../root_only.txt", false},  // exists beside the referrer's folder
        {"sub/../root_only.txt", false},   {"../../../../../../../../etc/hostname", false},
        {kRoot + "/root_only.txt", false}, {"/etc/hostname", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The name check and the lookup must agree. "sub/../root_only.txt" is refused although it
        // steps back to where it began, and so is an absolute path inside the root, while
        // "./both.txt" passes.
        EXPECT_EQ(!files->fullPathFromRelativeFile(c.name, referrer).empty(), c.found);
        EXPECT_EQ(engine::FileUtils::staysInsideItsFolder(c.name), c.found);
    }
}

TEST_F(FileUtilsTest, MissingFilesReadAsEmptyAndWrittenFilesAreFoundLater) {
    EXPECT_TRUE(files->getDataFromFile("missing.txt").empty());

    // The process id keeps test processes running at the same time out of each other's folder.
    const std::string folder = testing::TempDir() + std::to_string(getpid()) + "_fileutils_write";
    std::filesystem::remove_all(folder);
    files->addSearchPath(folder, true);
    // Asked before the file exists on purpose: a remembered miss would make the read below fail.
    EXPECT_FALSE(files->isFileExist("new.txt"));
    // No line here creates the folder, so success also shows that the engine makes it when needed.
    ASSERT_TRUE(files->writeStringToFile("fresh\n", folder + "/new.txt"));
    EXPECT_EQ(contentOf("new.txt"), "fresh");
    std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

// A resource root of its own, so files can be written into it.
class FileUtilsIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = testing::TempDir() + std::to_string(getpid()) + "_fileutils_index";
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root + "/a");
        std::filesystem::create_directories(root + "/b");
        // Goes through the instance fetched by the member initializer, which is dropped next, so
        // the one under test starts with no knowledge of these files. "b" lies beside the root
        // "a", outside it.
        files->writeStringToFile("outside\n", root + "/b/side.txt");
        engine::FileUtils::destroyInstance();
        files = engine::FileUtils::getInstance();
        files->setDefaultResourceRootPath(root + "/a/");
        files->setSearchPaths({"."});
    }
    void TearDown() override {
        engine::FileUtils::destroyInstance();
        std::filesystem::remove_all(root);
    }
    std::string root;
    engine::FileUtils* files = engine::FileUtils::getInstance();
};

TEST_F(FileUtilsIndexTest, FilesTheEngineWritesUnderTheRootAreFoundAfterItWasListed) {
    // Makes the engine look through the root before the file is there; the write must then update
    // what it knows.
    EXPECT_FALSE(files->isFileExist("new.txt"));
    ASSERT_TRUE(files->writeStringToFile("fresh\n", root + "/a/new.txt"));
    EXPECT_TRUE(files->isFileExist("new.txt"));
    EXPECT_EQ(files->getStringFromFile("new.txt"), "fresh\n");
}

TEST_F(FileUtilsIndexTest, NamesThatLeaveTheRootAreStillLookedForOnDisk) {
    // The search path "." spells a part the listing never holds; ".." leads out of the root.
    EXPECT_EQ(files->getStringFromFile("../b/side.txt"), "outside\n");
    EXPECT_FALSE(files->isFileExist("../b/none.txt"));
    files->setSearchPaths({});
    ASSERT_TRUE(files->writeStringToFile("root\n", root + "/a/r.txt"));
    EXPECT_TRUE(files->isFileExist("r.txt"));
    // An absolute path outside the root must work even with no search paths set.
    EXPECT_TRUE(files->isFileExist(root + "/b/side.txt"));
}

}  // namespace
