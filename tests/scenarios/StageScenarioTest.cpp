// Launch, and a whole first stage on a fresh installation sampled every 0.1 s.
#include "ScenarioRun.h"

#include "app/AppCommon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

using namespace scenario;

namespace {

// Half the length of a 0.2 s pulse, so no pulse can fall between two samples.
constexpr double kSampleStep = 0.1;
constexpr int kSamples = 470;  // 47 s: the start scene, 40 s of countdown, the finish and the rescue

// Header children by tag (the header itself is tag 2 on the stage).
constexpr int kHeaderTag = 2;
constexpr int kSecondsLabelTag = 3;
constexpr int kStopwatchTag = 4;
// This tag and the next are looked up directly under the stage, the two before them inside the
// header.
constexpr int kStartOverlayTag = 6;
constexpr int kFinishOverlayTag = 7;

// One dump, with the two numbers the tests need most taken out of it. The accessors refer into
// `dump`, so what they return holds only while the sample stays in place.
struct Sample {
    double time = 0;
    double remaining = 0;
    picojson::value dump;

    // Once the time is up the rescue takes the stage's place; those samples have no stage.
    bool onStage() const {
        // A sample taken during a transition does not count as on stage, whatever scene is named
        // as running.
        return member(dump, "running").to_str() == "stageScene" && !member(dump, "transition").get<bool>();
    }
    const picojson::value& stage() const {
        // An empty object rather than null, because childWithTag() calls contains(), which needs
        // an object. Lookups off the stage then find nothing instead of failing.
        static const picojson::value none{picojson::object{}};
        return onStage() ? screenLayer(dump) : none;
    }
    const picojson::value* header() const { return childWithTag(stage(), kHeaderTag); }
    const picojson::value* headerChild(int tag) const {
        const auto* h = header();
        // Null when the header itself is missing, as in samples off the stage, so loops over all
        // samples have to check the result.
        return h ? childWithTag(*h, tag) : nullptr;
    }
    const picojson::value& music() const { return member(dump, "music"); }
    bool startOverlayShown() const { return childWithTag(stage(), kStartOverlayTag) != nullptr; }
};

class StageScenario : public testing::Test {
protected:
    // One play serves all tests of the suite, which only read the samples. Recording 470 dumps
    // again for each test would cost a whole stage every time.
    static void SetUpTestSuite() {
        run_ = std::make_unique<ScenarioRun>();
        std::ostringstream script;
        script << toStage();
        for (int i = 0; i < kSamples; ++i) {
            // The waits are relative: d0.json comes 0.1 s after the stage is reached, and
            // d469.json, the last, 47 s after.
            script << "+" << kSampleStep << " dump d" << i << ".json\n";
        }
        ASSERT_EQ(run_->play(script.str()), 0) << run_->errors();
        for (int i = 0; i < kSamples; ++i) {
            Sample sample;
            sample.dump = run_->json("d" + std::to_string(i) + ".json");
            sample.time = number(sample.dump, "time");
            sample.remaining = number(member(sample.dump, "appCommon"), "remainingTime");
            // Moved because a dump is a whole scene tree; the two numbers have to be read out
            // before this.
            samples_.push_back(std::move(sample));
        }
    }
    // Static members would otherwise live until the program ends. Resetting the run also removes
    // its folder, which the parsed samples no longer need.
    static void TearDownTestSuite() {
        samples_.clear();
        run_.reset();
    }

    // The first sample after the start scene has gone.
    static const Sample& firstCountingSample() {
        for (const auto& sample : samples_) {
            if (!sample.startOverlayShown()) {
                return sample;
            }
        }
        // Records the failure and still returns a sample, since a function returning a reference
        // has to yield one.
        ADD_FAILURE() << "the start scene never ended";
        return samples_.back();
    }

    static std::unique_ptr<ScenarioRun> run_;
    static std::vector<Sample> samples_;
};

std::unique_ptr<ScenarioRun> StageScenario::run_;
std::vector<Sample> StageScenario::samples_;

}  // namespace

// The same record is launched twice, differing only in the flag: without it the dump shows zeros,
// with it the record comes back unchanged.
TEST(LaunchScenario, TheFailureRecordIsResetUntilAFailureHasBeenShown) {
    struct Case {
        bool seeded;
        bool failureShown;
        const char* record;
        const char* expected;
    };
    const Case cases[] = {
        {false, false, "", "000000000000"},  // a fresh installation
        {true, false, "020000000100", "000000000000"},
        {true, true, "020000000100", "020000000100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // A new run for each case, so no case starts on the store of the one before.
        ScenarioRun run;
        if (c.seeded) {
            // Capturing the case by reference is fine here, as seedStore() calls the function
            // before it returns.
            run.seedStore([&c] {
                AppCommon::shareAppCommon()->setFirstfailure(c.failureShown);
                AppCommon::shareAppCommon()->setFailurePattern(c.record);
            });
        }
        ASSERT_EQ(run.play("0 dump start.json\n"), 0) << run.errors();
        EXPECT_EQ(member(member(run.json("start.json"), "store"), "IS_FAILURE_PATTERN").to_str(), c.expected);
    }
}

TEST_F(StageScenario, TheHeaderShowsFortyDuringTheStartSceneAndTheMusicWaits) {
    int during = 0;
    for (const auto& sample : samples_) {
        if (!sample.startOverlayShown()) {
            continue;
        }
        ++during;
        const auto* label = sample.headerChild(kSecondsLabelTag);
        ASSERT_NE(label, nullptr) << "at " << sample.time;
        EXPECT_EQ(member(*label, "text").to_str(), "40.00") << "at " << sample.time;
        EXPECT_FALSE(member(sample.music(), "playing").get<bool>()) << "at " << sample.time;
    }
    // Guards against a loop that skipped every sample and so checked nothing. Three seconds at 0.1
    // s make about 30 samples, so 20 leaves a margin.
    EXPECT_GT(during, 20) << "the start scene lasts about three seconds";

    const auto& counting = firstCountingSample();
    EXPECT_EQ(member(counting.music(), "file").to_str(), "Escape_BGM.mp3");
    EXPECT_TRUE(member(counting.music(), "playing").get<bool>());
    EXPECT_FALSE(member(counting.music(), "loop").get<bool>());
    EXPECT_EQ(number(counting.music(), "volume"), 1.0);
}

TEST_F(StageScenario, TheStopwatchPulsesAtThirtyTwentyTenAndFromFiveOn) {
    // Remaining times at which the stopwatch was caught mid-pulse.
    std::vector<double> pulsing;
    for (const auto& sample : samples_) {
        const auto* watch = sample.headerChild(kStopwatchTag);
        // The small margin above 1 keeps rounding in the scale from counting as a pulse. Samples
        // at 0 are left out because the countdown is over.
        if (watch && sample.remaining > 0 && number(*watch, "scaleX") > 1.0001) {
            pulsing.push_back(sample.remaining);
        }
    }
    // The lower end is excluded and the upper included: a pulse caught at exactly 30.0 belongs to
    // the window from 29.7 to 30.0 and not to the quiet one from 30.0 to 40.0.
    const auto pulsedBetween = [&](double low, double high) {
        for (double t : pulsing) {
            if (t > low && t <= high) {
                return true;
            }
        }
        return false;
    };
    // A pulse lasts 0.2 s right after its phase begins.
    EXPECT_TRUE(pulsedBetween(29.7, 30.0));
    // A pulse from 20.0 is over at about 19.8. The window reaches to 19.7, one sample further, and
    // the quiet stretch starts only below 19.6, so a slightly late pulse upsets neither check.
    EXPECT_TRUE(pulsedBetween(19.7, 20.0));
    EXPECT_TRUE(pulsedBetween(9.7, 10.0));
    EXPECT_TRUE(pulsedBetween(4.7, 5.0));
    EXPECT_FALSE(pulsedBetween(30.0, 40.0));
    EXPECT_FALSE(pulsedBetween(20.0, 29.6));
    EXPECT_FALSE(pulsedBetween(10.0, 19.6));
    EXPECT_FALSE(pulsedBetween(5.0, 9.6));
    // From 5 s on the pulse repeats without end.
    EXPECT_TRUE(pulsedBetween(2.0, 3.0));
    // Together with the window before it, this shows pulses away from the 5 s mark, which a single
    // pulse at 5 would not give.
    EXPECT_TRUE(pulsedBetween(0.0, 1.0));
}

TEST_F(StageScenario, TimeUpShowsTheFinishOverlayOnceAndFadesTheMusicOut) {
    // The step that finds the time at or below 0 shows the overlay (the step before it may
    // have taken the time below 0 already).
    const Sample* end = nullptr;
    for (const auto& sample : samples_) {
        if (countChildrenWithTag(sample.stage(), kFinishOverlayTag) > 0) {
            end = &sample;
            break;
        }
    }
    ASSERT_NE(end, nullptr) << "the time never ran out";
    // The time may have run past 0 inside a step, yet the dump and the label must both read
    // exactly 0 and not a small negative rest.
    EXPECT_EQ(end->remaining, 0.0);
    EXPECT_EQ(member(*end->headerChild(kSecondsLabelTag), "text").to_str(), "0.00");

    // Above the full volume of 1.0, so the first sample of the fade passes the falling check.
    double lastVolume = 2;
    bool stopped = false;
    for (const auto& sample : samples_) {
        if (sample.time < end->time) {
            EXPECT_EQ(countChildrenWithTag(sample.stage(), kFinishOverlayTag), 0);
            continue;
        }
        // Compared with the scene of the `end` sample, so the loop leaves the stage without
        // needing the next scene's name.
        if (member(sample.dump, "running").to_str() != member(end->dump, "running").to_str()) {
            break;  // the stage has handed over to the next scene
        }
        EXPECT_EQ(countChildrenWithTag(sample.stage(), kFinishOverlayTag), 1) << "at " << sample.time;
        const double volume = number(sample.music(), "volume");
        if (!member(sample.music(), "playing").get<bool>()) {
            stopped = true;
            // Volume no longer matters once the music is silent, but the loop goes on: a later
            // sample that plays again fails the check on `stopped`.
            continue;
        }
        EXPECT_FALSE(stopped) << "the music started again at " << sample.time;
        // Strictly lower each time, so a fade that stood still for one sample would fail.
        EXPECT_LT(volume, lastVolume) << "at " << sample.time;
        lastVolume = volume;
        EXPECT_LT(sample.time, end->time + 1.2) << "the fade takes about a second";
    }
    // The loop ends with the stage, so the music has to have stopped before the next scene takes
    // over.
    EXPECT_TRUE(stopped);
}

TEST_F(StageScenario, TimeUpHandsOverToTheRescueThroughAShortWipe) {
    const Sample* end = nullptr;
    const Sample* wipe = nullptr;
    int wipeSamples = 0;
    for (const auto& sample : samples_) {
        if (!end && sample.onStage() && countChildrenWithTag(sample.stage(), kFinishOverlayTag) > 0) end = &sample;
        if (member(sample.dump, "transition").get<bool>()) {
            if (!wipe) wipe = &sample;
            // Counts transitions over the whole recording, so a second wipe anywhere would push
            // the number past the upper bound.
            ++wipeSamples;
        }
    }
    ASSERT_NE(end, nullptr);
    ASSERT_NE(wipe, nullptr) << "no wipe to the rescue";
    EXPECT_EQ(member(wipe->dump, "running").to_str(), "ReliefScene");
    // Both moments are seen up to one sample late, so their distance can be off by nearly 0.1 s;
    // 0.15 allows for that.
    EXPECT_NEAR(wipe->time - end->time, 1.5, 0.15);
    EXPECT_GE(wipeSamples, 3);  // 0.4 s, sampled every 0.1 s
    // 0.4 s gives four samples, and one more or less depending on where the wipe's ends fall
    // between them.
    EXPECT_LE(wipeSamples, 5);
    const auto& last = samples_.back().dump;
    EXPECT_EQ(member(last, "running").to_str(), "ReliefScene");
    // The rescue took the stage's place above the stage select.
    const auto& scenes = member(last, "scenes").get<picojson::array>();
    // Has to stop the test here: with fewer than two scenes the unsigned size() - 2 below would
    // wrap around to a huge index.
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes.back().to_str(), "ReliefScene");
    EXPECT_EQ(scenes[scenes.size() - 2].to_str(), "StageSelectScene");
}
