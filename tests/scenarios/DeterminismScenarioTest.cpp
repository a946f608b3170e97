// The same script on the same content gives the same run, bit for bit.
#include "ScenarioRun.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

using namespace scenario;

namespace {

std::string touchesAndWaits() {
    return toStage() +
           "+3 shot c.png\n"
           "+2 drag 1 600 500 100 520 0.5\n"
           "+2 tap 320 300\n"
           "+1 down 2 200 700\n"
           "+0.2 move 2 260 640\n"
           "+0.2 up 2 300 600\n"
           "+0.6 shot shots/a.png\n"
           "+11 shot shots/b.png\n";
}

// Shots in the middle of motion: a drag's trail of particles, the countdown label, an
// item's flight, and a shot in the very frame an item line changed the game.
std::string particlesAndLabels() {
    return toStage() +
           "+3 drag 1 80 500 560 760 0.6\n"
           "+0.3 shot p1.png\n"
           "+0.2 item 6\n"
           "+0 shot p2.png\n"
           "+0.25 shot p3.png\n"
           "+0.1 tap 300 420\n"
           "+0.05 shot p4.png\n";
}

// The SHA-256 of the texts, each preceded by its name, in hex.
std::string digestOf(const std::vector<std::pair<std::string, std::string>>& named) {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestInit_ex(context, EVP_sha256(), nullptr);
    for (const auto& [name, bytes] : named) {
        const std::string header = name + ":" + std::to_string(bytes.size()) + "\n";
        EVP_DigestUpdate(context, header.data(), header.size());
        EVP_DigestUpdate(context, bytes.data(), bytes.size());
    }
    unsigned char sum[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context, sum, &length);
    EVP_MD_CTX_free(context);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", sum[i]);
        hex += pair;
    }
    return hex;
}

std::string pinnedDigest() {
    std::ifstream in(TAVREL_DETERMINISM_DIGEST);
    std::string digest;
    in >> digest;
    return digest;
}

}  // namespace

// Two runs agreeing with each other cannot show a change that alters every run alike (a
// picture, a timing, a dump field): this digest of both scripts' dumps and shots can. After
// an intended change of that kind, pin the new digest with
//   TAVREL_PIN_DIGEST=1 ctest --preset debug -R DeterminismScenario.TheRunsGiveThePinnedDigest
// which writes tests/scenarios/determinism.sha256; commit it with the change.
TEST(DeterminismScenario, TheRunsGiveThePinnedDigest) {
    std::vector<std::pair<std::string, std::string>> outputs;
    const std::pair<std::string, std::vector<std::string>> scripts[] = {
        {touchesAndWaits(), {"c.png", "shots/a.png", "shots/b.png"}},
        {particlesAndLabels(), {"p1.png", "p2.png", "p3.png", "p4.png"}},
    };
    for (const auto& [script, shots] : scripts) {
        ScenarioRun run;
        ASSERT_EQ(run.play(script, {"--dump", run.path("end.json")}), 0) << run.errors();
        outputs.emplace_back("end.json", run.text("end.json"));
        for (const auto& shot : shots) {
            ASSERT_FALSE(run.text(shot).empty()) << shot;
            outputs.emplace_back(shot, run.text(shot));
        }
    }
    const std::string digest = digestOf(outputs);
    if (std::getenv("TAVREL_PIN_DIGEST")) {
        std::ofstream(TAVREL_DETERMINISM_DIGEST) << digest << "\n";
        GTEST_SKIP() << "pinned " << digest << " in " << TAVREL_DETERMINISM_DIGEST;
    }
    EXPECT_EQ(digest, pinnedDigest()) << "the runs' dumps or shots changed; if that is intended, pin the new "
                                         "digest with TAVREL_PIN_DIGEST=1 (see the comment above this test)";
}

TEST(DeterminismScenario, ASecondRunHasTheSameDumpAndFrames) {
    std::string dumps[2];
    std::string frames[2][2];
    for (int i = 0; i < 2; ++i) {
        ScenarioRun run;
        ASSERT_EQ(run.play(touchesAndWaits(), {"--dump", run.path("end.json")}), 0) << run.errors();
        dumps[i] = run.text("end.json");
        frames[i][0] = run.text("shots/a.png") + run.text("c.png");
        frames[i][1] = run.text("shots/b.png");
    }
    ASSERT_FALSE(dumps[0].empty());
    ASSERT_FALSE(frames[0][1].empty());
    EXPECT_TRUE(dumps[0] == dumps[1]) << "the dumps differ";
    EXPECT_TRUE(frames[0][0] == frames[1][0]) << "the frames at 3 s or 9 s differ";
    EXPECT_TRUE(frames[0][1] == frames[1][1]) << "the frames at 20 s differ";
}

// A headless run draws only the frames it takes pictures of; every picture and the dump
// are the very bytes a run drawing every frame gives.
static void expectTheSameBytesAsDrawingEveryFrame(const std::string& script, const std::vector<std::string>& shots) {
    ScenarioRun onDemand, everyFrame;
    ASSERT_EQ(onDemand.play(script, {"--dump", onDemand.path("end.json")}), 0) << onDemand.errors();
    ASSERT_EQ(everyFrame.play(script, {"--dump", everyFrame.path("end.json"), "--draw-every-frame"}), 0)
        << everyFrame.errors();
    EXPECT_TRUE(onDemand.text("end.json") == everyFrame.text("end.json")) << "the dumps differ";
    for (const auto& shot : shots) {
        const std::string picture = onDemand.text(shot);
        EXPECT_FALSE(picture.empty()) << shot;
        EXPECT_TRUE(picture == everyFrame.text(shot)) << shot << " differs";
    }
}

TEST(DeterminismScenario, DrawingOnlyTheFramesLookedAtChangesNoByte) {
    expectTheSameBytesAsDrawingEveryFrame(touchesAndWaits(), {"c.png", "shots/a.png", "shots/b.png"});
}

TEST(DeterminismScenario, MovingParticlesAndLabelsDrawnOnlyWhenLookedAtChangeNoByte) {
    expectTheSameBytesAsDrawingEveryFrame(particlesAndLabels(), {"p1.png", "p2.png", "p3.png", "p4.png"});
}

TEST(DeterminismScenario, FramesSavesEveryNthFrameAsTheShotsShowThem) {
    ScenarioRun run;
    // Frame 10 runs up to 11/60 s, the time of the shot.
    ASSERT_EQ(run.run({"--until", "0.2", "--frames", run.path("frames:2"), "--shot", "0.1833334:" + run.path("s.png")}),
              0)
        << run.errors();
    int saved = 0;
    for (const auto& entry : std::filesystem::directory_iterator(run.dir() / "frames"))
        saved += entry.is_regular_file();
    EXPECT_EQ(saved, 6);  // frames 0, 2 ... 10 of the twelve that end by 0.2 s
    EXPECT_FALSE(run.text("frames/frame-000010.png").empty());
    EXPECT_TRUE(run.text("frames/frame-000010.png") == run.text("s.png"));
    EXPECT_FALSE(std::filesystem::exists(run.dir() / "frames" / "frame-000011.png"));
}

// Decoded pictures kept on disk, damaged there, or let go and decoded again under a budget
// with no room: the same pictures and the same dump as decoding every one from its PNG.
TEST(DeterminismScenario, ThePictureCacheAndTheTextureBudgetChangeNoByte) {
    const std::string script = touchesAndWaits() + "+0.1 dump end.json\n";
    ScenarioRun reference;
    ASSERT_EQ(reference.play(script, {"--no-picture-cache"}), 0) << reference.errors();
    ScenarioRun cacheHolder;
    const std::string cache = cacheHolder.path("pictures");
    const auto damageEveryFile = [&cache] {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(cache)) {
            if (entry.path().extension() != ".pic") continue;
            std::fstream file(entry.path(), std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(-3, std::ios::end);
            file.put('\x01');
        }
    };
    // No writer ever opens these: a read that waited for one would never end.
    const auto fifoForEveryFile = [&cache] {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(cache)) {
            if (entry.path().extension() != ".pic") continue;
            std::filesystem::remove(entry.path());
            ASSERT_EQ(::mkfifo(entry.path().c_str(), 0600), 0);
        }
    };
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        std::function<void()> before;
    } cases[] = {
        {"a cold cache, no texture budget", {"--picture-cache", cache, "--texture-budget", "0"}, nullptr},
        {"a warm cache", {"--picture-cache", cache, "--stats", "stats.json"}, nullptr},
        {"every cached file damaged", {"--picture-cache", cache}, damageEveryFile},
        {"a FIFO in every cached file's place", {"--picture-cache", cache}, fifoForEveryFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before) c.before();
        ScenarioRun run;
        ASSERT_EQ(run.play(script, c.arguments), 0) << run.errors();
        EXPECT_TRUE(run.text("end.json") == reference.text("end.json")) << "the dumps differ";
        for (const char* shot : {"c.png", "shots/a.png", "shots/b.png"})
            EXPECT_TRUE(run.text(shot) == reference.text(shot)) << shot << " differs";
        EXPECT_EQ(run.errors(), reference.errors());
    }
    ScenarioRun warm;
    ASSERT_EQ(warm.play(script, {"--picture-cache", cache, "--stats", "stats.json"}), 0) << warm.errors();
    const picojson::value stats = warm.json("stats.json");
    EXPECT_GT(number(stats, "picture_cache_hits"), 0);
    EXPECT_EQ(number(stats, "picture_cache_misses"), 0);
}
