// The picture cache as a player's launches meet it: within its size however many pictures a
// run decodes, and a content version no longer launched gone at a later launch.
#include "ScenarioRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>

using namespace scenario;

namespace {

namespace fs = std::filesystem;

// A version is one folder directly under the cache; plain files beside it are not counted. The set
// holds full paths, so a caller can reach a file inside a version. A cache folder that was never
// made throws, which fails the test.
std::set<fs::path> versionsIn(const fs::path& cache) {
    std::set<fs::path> versions;
    for (const auto& entry : fs::directory_iterator(cache))
        if (entry.is_directory()) versions.insert(entry.path());
    return versions;
}

// Counts the .pic files at every depth and leaves out the rest, such as a version's last-launch
// file.
uint64_t pictureBytes(const fs::path& cache) {
    uint64_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(cache))
        if (entry.path().extension() == ".pic") bytes += entry.file_size();
    return bytes;
}

// The content as it is, but for a record of its generator that differs: a later build.
fs::path aLaterBuildOfTheContent(const ScenarioRun& run) {
    const fs::path original(TAVREL_RESOURCES_DIR);
    const fs::path content = run.dir() / "content";
    fs::create_directories(content);
    // Links stand in for everything that stays the same. The generator's records have to be real
    // copies, since the line appended below would otherwise go through a link into the shared
    // resources.
    for (const auto& entry : fs::directory_iterator(original)) {
        const fs::path target = content / entry.path().filename();
        if (entry.path().filename().string().starts_with(".contentgen-"))
            fs::copy_file(entry.path(), target);
        else
            fs::create_symlink(entry.path(), target);
    }
    std::ofstream(content / ".contentgen-cache", std::ios::app) << "0123456789abcdef a/picture/drawn/anew.png\n";
    return content;
}

}  // namespace

TEST(PictureCacheScenario, TheWindowKeepsTheCacheWithinItsSize) {
    ScenarioRun run;
    const fs::path cache = run.dir() / "pictures";
    ASSERT_EQ(run.runInWindow({"--until", "1", "--picture-cache", cache.string(), "--picture-cache-size", "1",
                               "--stats", run.path("stats.json")}),
              0)
        << run.errors();
    EXPECT_GT(number(run.json("stats.json"), "picture_cache_pruned"), 0) << "the launch decodes some 3 MB ahead";
    EXPECT_EQ(versionsIn(cache).size(), 1u);
    EXPECT_GT(pictureBytes(cache), 0u);
    // The size option's 1 is checked as 1 MiB, 1048576 bytes. The check above is needed beside it,
    // as an emptied cache would also be within the limit.
    EXPECT_LE(pictureBytes(cache), 1u << 20);
}

TEST(PictureCacheScenario, AVersionNoLaunchUsedForADayGoesAtTheNextLaunch) {
    ScenarioRun run;
    const fs::path cache = run.dir() / "pictures";
    const std::vector<std::string> title = {
        "--picture-cache", cache.string(),        "--until", "3", "--shot", "2.9:" + run.path("title.png"),
        "--stats",         run.path("stats.json")};
    ASSERT_EQ(run.run(title), 0) << run.errors();
    const std::set<fs::path> installed = versionsIn(cache);
    ASSERT_EQ(installed.size(), 1u);
    // Read now, because the later launches write to the same title.png and stats.json.
    const std::string firstTitle = run.text("title.png");

    std::vector<std::string> later = title;
    // Build the content once and reuse the arguments for both later launches: copying the records
    // a second time would throw on the existing files.
    later.insert(later.end(), {"--resources", aLaterBuildOfTheContent(run).string()});
    ASSERT_EQ(run.run(later), 0) << run.errors();
    EXPECT_EQ(versionsIn(cache).size(), 2u) << "the first build was launched within the day";
    EXPECT_EQ(number(run.json("stats.json"), "picture_cache_hits"), 0) << "each build keeps its own pictures";

    // Sets the first version's launch mark 25 hours back, just past the day it may stay unused, so
    // the test need not wait.
    fs::last_write_time(*installed.begin() / "last-launch", fs::file_time_type::clock::now() - std::chrono::hours(25));
    ASSERT_EQ(run.run(later), 0) << run.errors();
    const std::set<fs::path> remaining = versionsIn(cache);
    ASSERT_EQ(remaining.size(), 1u);
    // One version left is not enough; it must be the later build, not the first.
    EXPECT_NE(*remaining.begin(), *installed.begin());
    const picojson::value stats = run.json("stats.json");
    EXPECT_GT(number(stats, "picture_cache_expired"), 0);
    EXPECT_GT(number(stats, "picture_cache_hits"), 0);
    // Drawn from cached pictures, the title must match the first launch byte for byte. Comparing
    // inside EXPECT_TRUE keeps the PNG bytes out of a failure message.
    EXPECT_TRUE(run.text("title.png") == firstTitle);
}
