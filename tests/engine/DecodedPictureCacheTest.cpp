// The decoded-picture cache on disk is only ever a shortcut: whatever befalls its files or
// its folder, a load gives the stored picture or nothing, never other pixels.
#include "FakeBackends.h"

#include "engine/render/DecodedPictureCache.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

namespace {

using engine::DecodedPictureCache;
using engine::backend::Image;
namespace fs = std::filesystem;

// Gives each test a cache folder of its own and one known picture with its PNG bytes. The cache
// itself is a singleton, so its counters and size limit outlast a test: counters are compared with
// a value taken earlier where needed, and a changed limit is put back.
class DecodedPictureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so tests run as separate processes do not touch
        // each other's files.
        folder = fs::temp_directory_path() /
                 ("picture-cache-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        // Points the cache at a folder that does not exist yet, so the first store has to make it.
        cache->setFolder((folder / "cache").string());
        picture = Image(24, 16);
        // A fixed pattern that wraps at 256 and begins 0, 2, 4, 7, so shifted or swapped bytes
        // show up in a comparison.
        for (std::size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = uint8_t(i * 7 / 3);
    }
    void TearDown() override {
        // Detaches the shared cache before its files are deleted.
        cache->setFolder("");
        fs::remove_all(folder);
    }
    // Everything the cache keeps under a folder but the launch marks of its versions.
    std::size_t filesIn(const fs::path& dir) const {
        // With an error code, a missing folder gives an end iterator instead of an exception, so
        // it counts as 0 files.
        std::error_code ignored;
        std::size_t count = 0;
        for (auto it = fs::recursive_directory_iterator(dir, ignored); it != fs::recursive_directory_iterator(); ++it)
            count += it->is_regular_file() && it->path().filename() != "last-launch";
        return count;
    }

    DecodedPictureCache* cache = DecodedPictureCache::getInstance();
    fs::path folder;
    // The last argument sets apart PNGs of equal size, which is how tests get a second key for the
    // same dimensions.
    const std::vector<uint8_t> png = fake::fakePng(24, 16, 0, "first");
    Image picture;
};

// Runs `body` in a child process and gives its exit code, or -1 once it has run past a
// deadline (the child is then killed): a read that waits forever fails in seconds.
int exitCodeInTime(const std::function<int()>& body) {
    const pid_t child = ::fork();
    // _exit ends the child without running exit handlers or flushing buffers copied from the
    // parent, so the test program does not finish twice.
    if (child == 0) ::_exit(body());
    // Negative results are kept for trouble outside the body: -1 for the deadline, -2 for a failed
    // fork and -3 for a child ended by a signal.
    if (child < 0) return -2;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    // WNOHANG makes waitpid return 0 while the child still runs, so the loop can watch the clock
    // instead of blocking with it.
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}

// Pixels LZ4 cannot shrink, so every picture's file is the same known size.
Image noise(int width, int height) {
    Image image(width, height);
    // A fixed seed gives the same pixels in every run, so file sizes can be used for arithmetic.
    uint32_t state = 12345;
    for (uint8_t& byte : image.pixels) {
        state = state * 1664525u + 1013904223u;
        // Takes the top byte because the low bits of such a generator repeat after short cycles,
        // which would give the compressor something to work with.
        byte = uint8_t(state >> 24);
    }
    return image;
}

// Adds up the .pic files alone, leaving out launch marks and foreign files, to compare with the
// cache's limit and its own byte count.
uint64_t bytesOfPictures(const fs::path& root) {
    uint64_t bytes = 0;
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(root, ignored); it != fs::recursive_directory_iterator(); ++it)
        if (it->is_regular_file() && it->path().extension() == ".pic") bytes += it->file_size();
    return bytes;
}

TEST_F(DecodedPictureCacheTest, APictureStoredInAFolderNotYetMadeComesBackByteForByte) {
    Image out;
    // A miss before anything is stored also shows that a missing folder is no error for a reader.
    EXPECT_FALSE(cache->load(png, out));
    ASSERT_TRUE(cache->store(png, picture));
    ASSERT_TRUE(cache->load(png, out));
    EXPECT_EQ(out.width, 24);
    EXPECT_EQ(out.height, 16);
    EXPECT_TRUE(out.pixels == picture.pixels);
    // Other bytes of a PNG of the same size are another picture.
    EXPECT_FALSE(cache->load(fake::fakePng(24, 16, 0, "second"), out));
}

TEST_F(DecodedPictureCacheTest, ADamagedOrStaleFileIsThrownAwayAndWrittenAgain) {
    const std::vector<uint8_t> other = fake::fakePng(24, 16, 0, "second");
    const struct {
        const char* fault;
        // std::function instead of a plain pointer, because the last row captures the fixture and
        // the other PNG.
        std::function<void(const std::string& file)> harm;
    } cases[] = {
        {"a pixel byte flipped at the end",
         [](const std::string& file) {
             // Opening for both input and output keeps the existing content, so a single byte
             // changes and the length stays the same.
             std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(-1, std::ios::end);
             f.put('\x5a');
         }},
        {"cut short", [](const std::string& file) { fs::resize_file(file, fs::file_size(file) / 2); }},
        {"empty", [](const std::string& file) { fs::resize_file(file, 0); }},
        {"an older format version",
         [](const std::string& file) {
             std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(7);
             f.put('0');
         }},
        {"the pixels of another picture",
         [&](const std::string& file) {
             Image stranger(24, 16);
             // Makes a file that is sound in itself but belongs to another PNG of the same size.
             // Size and integrity checks alone would accept it, so the file has to be tied to its
             // source.
             ASSERT_TRUE(cache->store(other, stranger));
             fs::copy_file(cache->fileFor(other), file, fs::copy_options::overwrite_existing);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        ASSERT_TRUE(cache->store(png, picture));
        const std::string file = cache->fileFor(png);
        c.harm(file);
        // The counter runs on across rows, so the rise by one is measured from here.
        const auto discarded = cache->getCounts().discarded;
        Image out;
        EXPECT_FALSE(cache->load(png, out));
        // A failed load must leave the picture empty, so a caller cannot go on with half-read
        // pixels.
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(cache->getCounts().discarded, discarded + 1);
        EXPECT_FALSE(fs::exists(file));
        // The bad file is gone by now, and a new store has to bring the entry back to normal.
        ASSERT_TRUE(cache->store(png, picture));
        ASSERT_TRUE(cache->load(png, out));
        EXPECT_TRUE(out.pixels == picture.pixels);
    }
}

TEST_F(DecodedPictureCacheTest, AFolderThatCannotBeWrittenOnlyMeansNoCache) {
    fs::create_directories(folder);
    std::ofstream(folder / "a-file") << "not a folder";
    // A regular file stands where a parent folder would have to be, so the cache folder cannot be
    // made, whatever rights the user has.
    cache->setFolder((folder / "a-file" / "cache").string());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(cache->store(png, picture));
    // The second failure must add nothing to the log; the line count below expects one message for
    // both.
    EXPECT_FALSE(cache->store(png, picture));
    const std::string log = testing::internal::GetCapturedStderr();
    Image out;
    EXPECT_FALSE(cache->load(png, out));
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

TEST_F(DecodedPictureCacheTest, AFullDiskLeavesNoHalfWrittenFile) {
    fs::create_directories(folder / "cache");
    // A file size limit stands in for a full disk: writes past it fail as they would there.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error the cache can handle.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    // Lowers just the soft limit. The hard one stays as it was, so the old value can be set again
    // without special rights.
    tight.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    testing::internal::CaptureStderr();
    const bool stored = cache->store(png, picture);
    testing::internal::GetCapturedStderr();
    // Put back before any expectation, since the limit applies to every file this process writes.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(stored);
    // Covers temporary files as well as the final one, because filesIn counts any regular file but
    // the launch marks.
    EXPECT_EQ(filesIn(folder / "cache"), 0u);
    Image out;
    EXPECT_FALSE(cache->load(png, out));
    // One failed write must not switch the cache off for good.
    EXPECT_TRUE(cache->store(png, picture));
}

TEST_F(DecodedPictureCacheTest, TurnedOffItNeitherReadsNorWrites) {
    cache->setFolder("");
    fs::remove_all(folder);
    Image out;
    // With no folder there is no path to give, and the store and load below refuse in turn.
    EXPECT_EQ(cache->fileFor(png), "");
    EXPECT_FALSE(cache->store(png, picture));
    EXPECT_FALSE(cache->load(png, out));
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(DecodedPictureCacheTest, PixelsThatDoNotMatchTheHeaderAreNeverStored) {
    // The PNG header says 24 x 16. Storing 8 x 8 pixels under it would later hand back a picture
    // of the wrong size.
    Image wrongSize(8, 8);
    EXPECT_FALSE(cache->store(png, wrongSize));
    // Three bytes hold no PNG header, so there is nothing to check the picture's size against.
    EXPECT_FALSE(cache->store({'n', 'o', 't'}, picture));
    EXPECT_EQ(filesIn(folder / "cache"), 0u);
}

TEST_F(DecodedPictureCacheTest, NothingButARegularFileIsReadAndWhatStandsInItsPlaceGoes) {
    const fs::path elsewhere = folder / "elsewhere";
    fs::create_directories(elsewhere);
    // The FIFO lies outside the cache folder, so the end of the test can tell whether removing a
    // link also removed its target.
    ASSERT_EQ(::mkfifo((elsewhere / "fifo").c_str(), 0600), 0);
    const struct {
        const char* what;
        // Receives the exact path the cache will read and puts something there; hit says whether
        // the first load should succeed.
        std::function<void(const fs::path& file)> put;
        bool hit;
    } cases[] = {
        {"a sound file", [&](const fs::path&) { ASSERT_TRUE(cache->store(png, picture)); }, true},
        {"a FIFO with no writer", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, false},
        {"a link to a FIFO", [&](const fs::path& file) { fs::create_symlink(elsewhere / "fifo", file); }, false},
        {"a link to a device", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }, false},
        {"a file longer than any picture's",
         [](const fs::path& file) {
             std::ofstream(file).close();
             // Stretches the empty file to 1 GiB without writing data, which takes hardly any
             // space on file systems with sparse files.
             fs::resize_file(file, 1ull << 30);
         },
         false},
        {"an empty folder", [](const fs::path& file) { fs::create_directories(file); }, false},
        {"a folder with files",
         [](const fs::path& file) {
             fs::create_directories(file / "inner");
             std::ofstream(file / "inner" / "notes") << "x";
         },
         false},
    };
    const fs::path file = cache->fileFor(png);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous row left. For a link this removes the link and not its target.
        fs::remove_all(file);
        c.put(file);
        // 1: the first read's answer is wrong, 2: the store failed, 3: the stored picture does not come back.
        EXPECT_EQ(exitCodeInTime([&] {
                      Image out;
                      // Runs in the child, so a hang there cannot stall the test program. Its
                      // changes on disk are visible to the parent; its changes in memory are not.
                      if (cache->load(png, out) != c.hit) return 1;
                      if (!cache->store(png, picture)) return 2;
                      Image again;
                      return cache->load(png, again) && again.pixels == picture.pixels ? 0 : 3;
                  }),
                  0);
        // symlink_status does not follow links, so a link that leads to a regular file would fail
        // here.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    }
    EXPECT_TRUE(fs::is_fifo(elsewhere / "fifo")) << "a link is removed, never what it leads to";
}

TEST_F(DecodedPictureCacheTest, AFolderInAFilesPlaceThatCannotBeRemovedIsToldOfOnce) {
    // The test depends on a permission that root is not held to.
    if (::geteuid() == 0) GTEST_SKIP() << "root removes any folder";
    const fs::path file = cache->fileFor(png);
    fs::create_directories(file / "locked");
    std::ofstream(file / "locked" / "notes") << "x";
    // Without write permission on the inner folder its entry cannot be deleted, and so neither can
    // the folders above it.
    fs::permissions(file / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    testing::internal::CaptureStderr();
    Image out;
    EXPECT_FALSE(cache->load(png, out));
    EXPECT_FALSE(cache->store(png, picture));
    EXPECT_FALSE(cache->load(png, out));
    const std::string log = testing::internal::GetCapturedStderr();
    // Gives the rights back before the expectations, or TearDown could not remove the folder.
    fs::permissions(file / "locked", fs::perms::owner_all);
    // Two loads and a store met the same obstacle, yet one line is expected, and it must name the
    // path so a user can find it.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find(file.string()), std::string::npos) << log;
}

TEST_F(DecodedPictureCacheTest, TheLeastRecentlyUsedGoFirstAndAReadIsAUse) {
    const Image pixels = noise(64, 64);
    std::vector<std::vector<uint8_t>> pngs;
    for (const char* name : {"A", "B", "C", "D", "E", "F"}) pngs.push_back(fake::fakePng(64, 64, 0, name));
    const auto kept = [&](std::size_t i) { return fs::exists(cache->fileFor(pngs[i])); };
    // Sets a file's time back by hand, because files written in quick succession could not be told
    // apart by age.
    const auto age = [&](std::size_t i, std::chrono::minutes ago) {
        fs::last_write_time(cache->fileFor(pngs[i]), fs::file_time_type::clock::now() - ago);
    };
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(cache->store(pngs[i], pixels));
        age(i, std::chrono::minutes(240 - 60 * int(i)));  // A four hours ago ... D one hour ago
    }
    // The pictures have equal dimensions and do not compress, so one file's size serves as the
    // unit for the limits below.
    const uint64_t one = fs::file_size(cache->fileFor(pngs[0]));
    Image out;
    ASSERT_TRUE(cache->load(pngs[1], out));  // B is used now

    // A launch finds four files over a bound of three and a half: down to three quarters of it.
    cache->setSizeLimit(one * 7 / 2);
    // Setting the folder again counts as a launch. Three quarters of 3.5 files is 2.625, so two
    // may stay. A and C are the oldest, as B's time was renewed by the load.
    cache->setFolder((folder / "cache").string());
    EXPECT_FALSE(kept(0));
    EXPECT_TRUE(kept(1));
    EXPECT_FALSE(kept(2));
    EXPECT_TRUE(kept(3));
    EXPECT_EQ(cache->getCounts().pruned, 2u);

    // Writes past the bound prune without waiting for a launch.
    age(1, std::chrono::minutes(30));
    ASSERT_TRUE(cache->store(pngs[4], pixels));
    EXPECT_TRUE(kept(1) && kept(3)) << "three files are within the bound";
    // The fourth file passes the bound of 3.5, so the cache goes down to two again. D, an hour
    // old, and B, half an hour old, make room for E and F.
    ASSERT_TRUE(cache->store(pngs[5], pixels));
    EXPECT_FALSE(kept(1));
    EXPECT_FALSE(kept(3));
    EXPECT_TRUE(kept(4) && kept(5));
    EXPECT_LE(bytesOfPictures(folder / "cache"), one * 7 / 2);
    // The running total must agree with the disk after stores and removals, because the cache
    // decides by it when to prune.
    EXPECT_EQ(cache->getCounts().bytes, bytesOfPictures(folder / "cache"));
    // The limit lives in the singleton and would otherwise shrink the cache of later tests.
    cache->setSizeLimit(DecodedPictureCache::kDefaultSizeLimit);
}

TEST_F(DecodedPictureCacheTest, TwentyContentVersionsStayUnderTheBoundAndOldOnesGoAtTheNextLaunch) {
    const fs::path root = folder / "shared";
    const Image pixels = noise(64, 64);
    const auto pngOf = [](int version, int n) {
        return fake::fakePng(64, 64, 0, "v" + std::to_string(version) + "-" + std::to_string(n));
    };
    fs::create_directories(root);
    // A foreign file beside the version folders; it must still be there at the end.
    std::ofstream(root / "notes.txt") << "not the cache's";
    std::vector<fs::path> versionFolders;
    uint64_t bound = 0;
    for (int version = 0; version < 20; ++version) {
        SCOPED_TRACE(version);
        // The second argument names the content version. Each one gets a folder of its own under
        // the shared root, while the size limit spans them all.
        cache->setFolder(root.string(), "content " + std::to_string(version));
        versionFolders.push_back(fs::path(cache->fileFor(pngOf(version, 0))).parent_path());
        for (int n = 0; n < 4; ++n) {
            ASSERT_TRUE(cache->store(pngOf(version, n), pixels));
            // Twelve and a half pictures: the last three versions fit.
            if (bound == 0) cache->setSizeLimit(bound = fs::file_size(cache->fileFor(pngOf(0, 0))) * 25 / 2);
            // Three versions make 12 files. The first store of a fourth makes 13, over the 12.5
            // allowed, and pruning to three quarters leaves 9, so the four oldest go. That
            // version's other three bring it back to 12.
            EXPECT_LE(bytesOfPictures(root), bound);
        }
        for (int n = 0; n < 4; ++n) {
            EXPECT_TRUE(fs::exists(cache->fileFor(pngOf(version, n)))) << n;
            // Each setup an hour before the next: file times are too coarse to tell fast writes apart.
            fs::last_write_time(cache->fileFor(pngOf(version, n)),
                                fs::file_time_type::clock::now() - std::chrono::hours(20 - version));
        }
    }
    std::set<fs::path> distinct(versionFolders.begin(), versionFolders.end());
    // Twenty different names must give twenty folders, or versions would share pictures and the
    // expiry checks below would mean little.
    EXPECT_EQ(distinct.size(), 20u);

    // A day later version 19 is launched again, while another game launched version 18 an
    // hour ago; a folder of version 0 also holds something the cache did not write, and a
    // picture of an older build lies loose in the folder, as that build kept them.
    std::ofstream(versionFolders[0] / "notes.txt") << "not the cache's";
    const fs::path loose = root / (std::string(32, 'a') + ".pic");
    // A real picture file under a name of 32 letters, so it looks like the cache's own and not
    // like the notes.
    fs::copy_file(cache->fileFor(pngOf(19, 0)), loose);
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(loose, now - std::chrono::hours(25));
    // Rewrites the launch marks and leaves the picture times alone. Version 17's pictures are
    // about three hours old and still have to go, so the mark decides and not the age of the
    // files.
    for (int version = 0; version < 20; ++version)
        fs::last_write_time(versionFolders[version] / "last-launch",
                            now - (version == 18 ? std::chrono::hours(1) : std::chrono::hours(25)));
    const uint64_t expired = cache->getCounts().expired;
    // Version 19's mark is 25 hours old as well, but this launch is its own, so its folder has to
    // survive.
    cache->setFolder(root.string(), "content 19");
    for (int version = 1; version < 18; ++version) EXPECT_FALSE(fs::exists(versionFolders[version])) << version;
    EXPECT_TRUE(fs::exists(versionFolders[18] / "last-launch"));
    EXPECT_TRUE(fs::exists(versionFolders[19] / "last-launch"));
    for (int n = 0; n < 4; ++n) EXPECT_TRUE(fs::exists(cache->fileFor(pngOf(19, n))));
    EXPECT_FALSE(fs::exists(loose));
    // Pruning had already left just versions 17 to 19 with pictures. Four from version 17 and the
    // loose one make 5; the older folders held no pictures any more.
    EXPECT_EQ(cache->getCounts().expired, expired + 5) << "version 17's pictures and the loose one";
    // Version 0 has expired too, but its folder stays because of the foreign file in it. Launch
    // marks are not part of this count.
    EXPECT_EQ(filesIn(versionFolders[0]), 1u) << "only the file that is not the cache's is left";
    EXPECT_TRUE(fs::exists(root / "notes.txt"));
    cache->setSizeLimit(DecodedPictureCache::kDefaultSizeLimit);
}

}  // namespace
