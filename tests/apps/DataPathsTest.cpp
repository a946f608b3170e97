/*
 * Checks how the data folder is derived from the environment and that a given resources folder is
 * accepted only if it exists.
 */
#include "DataPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
    // Copied into a string because the pointer from getenv may no longer be valid after setenv.
    const std::optional<std::string> home = savedHome ? std::optional<std::string>(savedHome) : std::nullopt;
    setenv("HOME", "/home/player", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        if (c.xdg) {
            setenv("XDG_DATA_HOME", c.xdg, 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        // An unset, empty or relative XDG_DATA_HOME falls back to .local/share under HOME, which
        // is why HOME is pinned above.
        EXPECT_EQ(DataPaths::defaultDataDir(), c.expected);
    }
    home ? setenv("HOME", home->c_str(), 1) : unsetenv("HOME");
    unsetenv("XDG_DATA_HOME");
}

TEST(DataPaths, AResourcesFolderMustExist) {
    EXPECT_EQ(DataPaths::findResources(std::string("/nonexistent/tavrel/content")), std::nullopt);
    // The macro has to name a folder that exists when the test runs.
    EXPECT_EQ(DataPaths::findResources(std::string(TAVREL_TEST_DATA_DIR)), std::filesystem::path(TAVREL_TEST_DATA_DIR));
}
