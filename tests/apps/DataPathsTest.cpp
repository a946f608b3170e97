/*
 * Checks three DataPaths lookups: the data folder chosen from the environment, the resources
 * folder that must exist, and the list of content files a folder lacks. The first test changes
 * HOME and XDG_DATA_HOME for the whole process, so it cannot share its run with code that reads
 * them on another thread.
 */
#include "DataPaths.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>

using tavrel::DataPaths;

TEST(DataPaths, TheDataFolderFollowsXdgDataHomeOnlyWhenItIsAbsolute) {
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* expected;
    };
    const Case cases[] = {
        {"/srv/data", "/srv/data/tavrel"},
        {nullptr, "/home/player/.local/share/tavrel"},
        {"", "/home/player/.local/share/tavrel"},
        {"relative/data", "/home/player/.local/share/tavrel"},
    };
    const char* savedHome = std::getenv("HOME");
    // Copied into a string because the pointer from getenv may stop being valid once setenv
    // replaces HOME.
    const std::optional<std::string> home = savedHome ? std::optional<std::string>(savedHome) : std::nullopt;
    setenv("HOME", "/home/player", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        if (c.xdg) {
            setenv("XDG_DATA_HOME", c.xdg, 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        EXPECT_EQ(DataPaths::defaultDataDir(), c.expected);
    }
    home ? setenv("HOME", home->c_str(), 1) : unsetenv("HOME");
    unsetenv("XDG_DATA_HOME");
}

TEST(DataPaths, AResourcesFolderMustExist) {
    EXPECT_EQ(DataPaths::findResources(std::string("/nonexistent/tavrel/content")), std::nullopt);
    EXPECT_EQ(DataPaths::findResources(std::string(TAVREL_TEST_DATA_DIR)), std::filesystem::path(TAVREL_TEST_DATA_DIR));
}

// A folder that is not the content is told from it before anything runs, naming what it lacks.
TEST(DataPaths, AFolderWithoutTheTitlesContentIsNamedByWhatItLacks) {
    EXPECT_EQ(DataPaths::missingContent(TAVREL_RESOURCES_DIR), "");
    // Two missing files are named and the rest only counted: four are missing here, so two names
    // and "2 more".
    EXPECT_EQ(DataPaths::missingContent(TAVREL_TEST_DATA_DIR),
              "tavrel/json/android.json, ui_top/top_illust.png and 2 more");
    const auto partial = std::filesystem::temp_directory_path() / ("tavrel-content-" + std::to_string(::getpid()));
    for (const char* name : {"tavrel/json/android.json", "ui_top/top_illust.png", "ui_stage/stage_background.png"}) {
        std::filesystem::create_directories((partial / name).parent_path());
        std::ofstream(partial / name) << "x";
    }
    EXPECT_EQ(DataPaths::missingContent(partial), "ui_top/top_logo_japanese.png");
    std::filesystem::remove(partial / "ui_stage/stage_background.png");
    // Names follow the content list's own order, not that of removal, and exactly two are joined
    // by "and" with no count.
    EXPECT_EQ(DataPaths::missingContent(partial), "ui_top/top_logo_japanese.png and ui_stage/stage_background.png");
    std::filesystem::remove_all(partial);
}
