/*
 * Feeds argument lists to Options::parse and checks the fields that come back, or the UsageError
 * thrown instead. Optional fields stay empty when their option is absent, so a default can be told
 * from a given value. Checks fall into three kinds: the form of a single value, options that
 * exclude each other, and output paths that turn out to be the same file. Nothing is opened or run
 * here apart from the symlink one test creates.
 */
#include "Options.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

using tavrel::Options;
using tavrel::UsageError;

TEST(Options, ReadsEveryOption) {
    // Mixes the two accepted spellings, "--name value" and "--name=value", and repeats --shot,
    // whose entries are kept in the order given.
    const Options options =
        Options::parse({"--headless", "--data-dir", "/tmp/d", "--resources=/r", "--seed", "4294967295", "--script",
                        "s.txt", "--until", "45.5", "--dump", "out.json", "--shot", "1.5:a.png",
                        "--shot=40:dir/b:c.png", "--draw-every-frame", "--touch-areas", "--no-config-fallback-write"});
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.dataDir, "/tmp/d");
    EXPECT_EQ(options.resourcesDir, "/r");
    // The largest 32-bit value. One more, 4294967296, is refused further down rather than wrapped
    // to 0.
    EXPECT_EQ(options.seed, 4294967295u);
    EXPECT_EQ(options.scriptFile, "s.txt");
    EXPECT_EQ(options.until, 45.5);
    EXPECT_EQ(options.dumpFile, "out.json");
    ASSERT_EQ(options.shots.size(), 2u);
    EXPECT_EQ(options.shots[0].time, 1.5);
    // A shot is split at its first colon, so "40:dir/b:c.png" is time 40 and a file name that
    // keeps its own colon.
    EXPECT_EQ(options.shots[1].file, "dir/b:c.png");
    EXPECT_FALSE(options.recordFile);
    EXPECT_TRUE(options.drawEveryFrame);
    EXPECT_TRUE(options.touchAreas);
    EXPECT_FALSE(options.frames);
    EXPECT_TRUE(options.noConfigFallbackWrite);
    EXPECT_FALSE(Options::parse({"--headless"}).touchAreas) << "off unless asked for";
    EXPECT_FALSE(Options::parse({"--headless"}).noConfigFallbackWrite) << "kept unless asked for";
}

TEST(Options, ThePictureCacheTextureBudgetAndStatsAreReadOrLeftToDefaults) {
    const Options given = Options::parse(
        {"--picture-cache", "/c", "--picture-cache-size", "100", "--texture-budget=0", "--stats", "s.json"});
    EXPECT_EQ(given.pictureCacheDir, "/c");
    EXPECT_EQ(given.pictureCacheMiB, 100u);
    EXPECT_FALSE(given.noPictureCache);
    // A budget of 0 is a value in its own right. Leaving the option out gives an empty field
    // instead, as checked below, so code reading it must test for presence and not for zero.
    EXPECT_EQ(given.textureBudgetMiB, 0u);
    EXPECT_EQ(given.statsFile, "s.json");
    const Options off = Options::parse({"--no-picture-cache"});
    EXPECT_TRUE(off.noPictureCache);
    // Turning the cache off does not fill in a folder or a size. Naming either one along with
    // --no-picture-cache is a usage error.
    EXPECT_FALSE(off.pictureCacheDir);
    EXPECT_FALSE(off.textureBudgetMiB);
    EXPECT_FALSE(off.pictureCacheMiB);
    EXPECT_FALSE(off.statsFile);
}

TEST(Options, FramesTakeAFolderAndAnOptionalStep) {
    struct Case {
        const char* value;
        const char* folder;
        uint64_t every;
    };
    // The step is what follows the last colon, and only if it is a number. "a:b/frames" ends in
    // text, so all of it is the folder and the step is 1, while "c:/f:12" gives "c:/f" and 12. A
    // number that is zero or too large is refused, not taken as part of the folder name.
    const Case cases[] = {
        {"out", "out", 1}, {"out:5", "out", 5}, {"a:b/frames", "a:b/frames", 1}, {"c:/f:12", "c:/f", 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const Options options = Options::parse({"--frames", c.value});
        ASSERT_TRUE(options.frames);
        EXPECT_EQ(options.frames->folder, c.folder);
        EXPECT_EQ(options.frames->every, c.every);
    }
}

TEST(Options, RejectsBadCommandLines) {
    // Numbers are refused just past their limits as well as when malformed: 4294967296 is one over
    // the seed's range, and 1048577 is 2^20 + 1. Plain flags take no value, even "yes". A
    // window-only option such as --record or --frame-log clashes with --headless whichever comes
    // first, so the check has to wait until the whole line is read.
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
        {"--frame-log", "f.txt", "--headless"},
        {"--frame-log"},
        {"--frames", "out:0"},
        {"--frames", ":3"},
        {"--frames", "out:99999999999999999999999"},
        {"--draw-every-frame=no"},
        {"--touch-areas=yes"},
        {"--config-host", "ftp://example.com"},
        {"--config-host", "https://"},
        {"--config-host", ""},
        {"--config-host", "example.com/tavrel"},
        {"--ad-host", "gopher://ads.example"},
        {"--video-ads", "yes"},
        {"--video-ads"},
        // An empty path names nothing: the run would end well and leave no file.
        {"--dump", ""},
        {"--dump="},
        {"--script", ""},
        {"--record", ""},
        {"--data-dir", ""},
        {"--resources="},
        {"--picture-cache", ""},
        {"--picture-cache", "/c", "--no-picture-cache"},
        {"--no-picture-cache=yes"},
        {"--picture-cache-size", "0"},
        {"--picture-cache-size", "1048577"},
        {"--picture-cache-size", "64", "--no-picture-cache"},
        {"--texture-budget", "-1"},
        {"--texture-budget", "12.5"},
        {"--texture-budget", "1048577"},
        {"--stats"},
        {"--stats", ""},
    };
    for (const auto& arguments : cases) {
        // Only the option's name is traced, so cases for the same option share a label in a
        // failure.
        SCOPED_TRACE(arguments.front());
        EXPECT_THROW(Options::parse(arguments), UsageError);
    }
}

// Two outputs on one file would keep only the one written last, and an output over the
// script would lose it: refused, naming both options, however the two paths are written.
TEST(Options, TwoOutputsOnOneFileAreRefusedNamingBoth) {
    const auto here = std::filesystem::current_path();
    const auto symlinked = std::filesystem::temp_directory_path() / ("tavrel-options-" + std::to_string(::getpid()));
    // A second name for the current folder, so that one file can be reached by two absolute paths
    // that differ as text.
    std::filesystem::create_directory_symlink(here, symlinked);
    // Paths are compared by the file they lead to, not as text. "./in.txt" equals "in.txt",
    // "sub/../a.png" equals "a.png", "out/" equals "out", and relative paths are taken from the
    // current folder. The symlinked case must resolve although d.json does not exist yet, so
    // resolving cannot depend on the file being there.
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"--dump", "x.json", "--stats", "x.json"}, "--dump and --stats name one file"},
        {{"--record", "in.txt", "--frame-log", "./in.txt"}, "--record and --frame-log name one file"},
        {{"--shot", "1:a.png", "--shot", "2:sub/../a.png"}, "two --shot options name one file"},
        {{"--script", "run.txt", "--dump", (here / "run.txt").string()}, "--script and --dump name one file"},
        {{"--frames", "out", "--stats", "out/"}, "--stats and --frames name one file"},
        {{"--dump", (symlinked / "d.json").string(), "--stats", (here / "d.json").string()},
         "--dump and --stats name one file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Caught by hand because EXPECT_THROW would check the type but not the message.
        try {
            Options::parse(c.arguments);
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    // Removes the link itself and leaves the folder it points to alone.
    std::filesystem::remove(symlinked);
    // Distinct names pass, including a frames folder "a" beside the picture "a.png".
    EXPECT_NO_THROW(Options::parse({"--dump", "a.json", "--stats", "b.json", "--shot", "1:a.png", "--frames", "a"}));
}

TEST(Options, TheConfigurationHostIsAnHttpHttpsOrFileUrlAndHttpsByDefault) {
    const struct {
        const char* given;
        const char* host;
    } cases[] = {
        {"config.example.com", "https://config.example.com"},
        {"https://config.example.com", "https://config.example.com"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"file:///srv/tavrel", "file:///srv/tavrel"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Options::parse({"--config-host", c.given}).configHost, c.host) << c.given;
    }
    EXPECT_FALSE(Options::parse({}).configHost);
}

TEST(Options, TheFrameLogIsAWindowFile) {
    EXPECT_EQ(Options::parse({"--frame-log", "frames.txt"}).frameLogFile, "frames.txt");
    // Logging frames goes together with --record, since both belong to a run with a window.
    EXPECT_EQ(Options::parse({"--frame-log=f.txt", "--record", "r.txt"}).frameLogFile, "f.txt");
    EXPECT_FALSE(Options::parse({}).frameLogFile);
}

TEST(Options, TheAdHostAndTheVideoAdsAreSettingsOfTheRun) {
    EXPECT_EQ(Options::parse({"--ad-host", "ads.example"}).adHost, "https://ads.example");
    EXPECT_FALSE(Options::parse({}).adHost);
    // A plain bool rather than an optional: "unavailable" spells out the default and cannot be
    // told from leaving the option out.
    EXPECT_FALSE(Options::parse({}).videoAdsAvailable) << "no video ad by default";
    EXPECT_TRUE(Options::parse({"--video-ads", "available"}).videoAdsAvailable);
    EXPECT_FALSE(Options::parse({"--video-ads=unavailable"}).videoAdsAvailable);
}

TEST(Options, TheWindowsSizeAndWholeScreenAreWindowSettings) {
    const Options options = Options::parse({"--window-size", "1280x720", "--fullscreen"});
    ASSERT_TRUE(options.windowSize);
    EXPECT_EQ(options.windowSize->width, 1280);
    EXPECT_EQ(options.windowSize->height, 720);
    EXPECT_TRUE(options.fullscreen);
    // Both ends of the range are allowed: 1 and 16384. Their neighbours 0 and 16385 are refused
    // below.
    EXPECT_EQ(Options::parse({"--window-size=1x16384"}).windowSize->height, 16384);
    EXPECT_FALSE(Options::parse({}).windowSize);
    EXPECT_FALSE(Options::parse({}).fullscreen);

    // The value must be two whole numbers joined by a lower-case x with nothing around them. A
    // sign, a leading space, a capital X or a third number is refused, where a looser parser would
    // take the part it understood and drop the rest.
    const std::vector<std::vector<std::string>> refused = {
        {"--window-size"},
        {"--window-size", "640"},
        {"--window-size", "640x"},
        {"--window-size", "x1136"},
        {"--window-size", "0x1136"},
        {"--window-size", "640x16385"},
        {"--window-size", "-640x1136"},
        {"--window-size", "640X1136"},
        {"--window-size", "640x1136x2"},
        {"--window-size", " 640x1136"},
        {"--fullscreen=yes"},
        {"--headless", "--fullscreen"},
        {"--window-size", "640x1136", "--headless"},
    };
    for (const auto& arguments : refused) {
        SCOPED_TRACE(arguments.size() > 1 ? arguments[1] : arguments[0]);
        EXPECT_THROW(Options::parse(arguments), UsageError);
    }
}
