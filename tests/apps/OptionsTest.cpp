#include "Options.h"

#include <gtest/gtest.h>

using tavrel::Options;
using tavrel::UsageError;

TEST(Options, ReadsEveryOption) {
    const Options options = Options::parse(
        {"--headless", "--data-dir", "/tmp/d", "--resources=/r", "--seed", "4294967295",
         "--script", "s.txt", "--until", "45.5", "--dump", "out.json", "--shot", "1.5:a.png",
         "--shot=40:dir/b:c.png"});
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.dataDir, "/tmp/d");
    EXPECT_EQ(options.resourcesDir, "/r");
    EXPECT_EQ(options.seed, 4294967295u);
    EXPECT_EQ(options.scriptFile, "s.txt");
    EXPECT_EQ(options.until, 45.5);
    EXPECT_EQ(options.dumpFile, "out.json");
    ASSERT_EQ(options.shots.size(), 2u);
    EXPECT_EQ(options.shots[0].time, 1.5);
    EXPECT_EQ(options.shots[1].file, "dir/b:c.png");
    EXPECT_FALSE(options.recordFile);
}

TEST(Options, RejectsBadCommandLines) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"game.txt"},
        {"--seed"},
        {"--seed", "-1"},
        {"--seed", "4294967296"},
        {"--until", "soon"},
        {"--until", "-3"},
        {"--until", "1e300"},
        {"--shot", "1e300:a.png"},
        {"--shot", "a.png"},
        {"--shot", "1:"},
        {"--headless=yes"},
        {"--headless", "--record", "r.txt"},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(arguments.front());
        EXPECT_THROW(Options::parse(arguments), UsageError);
    }
}
