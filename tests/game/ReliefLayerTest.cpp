/*
 * Plays whole rescues by standing in for the cut-ins: a helper reports each one as finished or
 * stopped, and the relief layer's own timers run in between. The four item levels and the mode
 * decide an outcome number, and that number decides how far the flight gets before the game-over
 * screen or the ending. Other tests look at single parts, such as the header, the scrolling
 * strips, the gauge, the music change and the way back to the scene below. Much of the state is
 * shared between rescues: the app record, the time scale, the audio history and the item list.
 * Tests that start several rescues therefore reset what the next one would inherit.
 */
#include "app/customButton.h"
#include "rescue/FailureLayer.h"
#include "rescue/ReliefLayer.h"
#include "rescue/reliefGauge.h"
#include "rescue/reliefSideView.h"
#include "rescue/rescueAnalytics.h"
#include "stage/stageScene.h"

#include "RescueFixture.h"

#include "engine/events/EventDispatcher.h"
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kNormal = 0;
constexpr int kHard = 1;
// Outcomes 1 to 12 are failures; 13 is the one that reaches the ending.
constexpr int kClear = 13;
const engine::Vec2 kSpeedButton(572.0f, 1030.0f);
// The parts of the side view a course may show on its way.
constexpr int kSideViewTags[] = {ReliefLayer::kCraftTag, ReliefLayer::kTintTag, ReliefLayer::kBeamTag,
                                 ReliefLayer::kFireTag};

// How far one rescue got: the cut-ins shown in order, which parts of the side view
// appeared, and how it ended.
struct Course {
    std::vector<CutIn> cutIns;
    // Holds each part that was seen at any time, since the side view is taken down again when the
    // flight fails.
    std::set<int> sideTags;
    // If both flags stay false, the course ran out of frames without reaching an end.
    bool failed = false;
    bool ending = false;
    // Seconds from the last report of a cut-in to the game-over screen.
    float waitBeforeFailure = 0.0f;
    // A cut-in came up after the game-over screen.
    bool cutInAfterFailure = false;
};

// Ends the cut-in on screen as it ends for the rescue's outcome: its end report, or the stop
// inside it (the clash and the escape, 8 and 9; the refused jump and the missed catch, 11 and 12).
void report(ReliefLayer* relief, CutIn cutIn) {
    const int pattern = relief->outcome();
    const bool stopsInside = (cutIn == CutIn::kCastleCrash && (pattern == 8 || pattern == 9)) ||
                             (cutIn == CutIn::kCatch && (pattern == 11 || pattern == 12));
    // Reporting the ending would lead back to the scene below and end the rescue under test, so it
    // is left to the tests that want that.
    if (cutIn == CutIn::kEnding) return;
    if (stopsInside) {
        relief->cutInStopped(cutIn);
    } else {
        relief->cutInEnded(cutIn);
    }
}

// Turns the list into text so that a failed comparison prints class names instead of enum numbers.
std::string names(const std::vector<CutIn>& cutIns) {
    std::string text;
    for (CutIn c : cutIns) text += ReliefLayer::cutInClassName(c) + " ";
    return text;
}

class ReliefLayerTest : public RescueFixture {
protected:
    // Plays the rescue the way the cut-ins would: each reports as soon as it is on screen,
    // and the controller's own timers run frame by frame in between.
    static Course playCourse(ReliefLayer* relief) {
        Course course;
        float waited = 0.0f;
        // The limit of 3600 rounds, about a minute of frames, keeps a rescue that gets stuck from
        // hanging the test.
        for (int frame = 0; frame < 60 * 60; ++frame) {
            // Runs before the checks for an end, so that parts visible in the current frame are
            // noted even if the loop is left in this round.
            for (int tag : kSideViewTags) {
                if (relief->getChildByTag(tag)) course.sideTags.insert(tag);
            }
            // Looked at before the cut-ins: once the game-over screen is up, the course has ended
            // and a late cut-in is a matter for the check after the loop.
            if (relief->getChildByTag(ReliefLayer::kFailureTag)) {
                course.failed = true;
                course.waitBeforeFailure = waited;
                break;
            }
            if (const auto cutIn = relief->cutInOnScreen()) {
                course.cutIns.push_back(*cutIn);
                if (*cutIn == CutIn::kEnding) {
                    course.ending = true;
                    break;
                }
                report(relief, *cutIn);
                waited = 0.0f;
                // Goes round again without a step, so a cut-in or failure that follows at once is
                // met with a wait of zero. Resetting the time here makes the final value count
                // from the last report only.
                continue;
            }
            step();
            waited += kFrame;
        }
        if (course.failed) {
            // Longer than the longest wait in the outcome table, 5 seconds, so a timer left over
            // from the flight would have gone off by now.
            stepSeconds(6.0f);
            course.cutInAfterFailure =
                relief->cutInOnScreen().has_value() || relief->getChildByTag(ReliefLayer::kCutInTag) != nullptr;
        }
        return course;
    }

    static customButton* speedButton(ReliefLayer* relief) {
        return dynamic_cast<customButton*>(relief->getChildByTag(ReliefLayer::kSpeedButtonTag));
    }
    static engine::Node* progressChild(ReliefLayer* relief, int tag) {
        auto* bar = relief->getChildByTag(ReliefLayer::kProgressBarTag);
        // Gives null both for a missing bar and for a missing child, so callers can check one
        // pointer.
        return bar ? bar->getChildByTag(tag) : nullptr;
    }
    static int failureLayers(ReliefLayer* relief) {
        int count = 0;
        // Counts by type because a lookup by tag returns a single node and would hide a second
        // game-over screen.
        for (auto* child : relief->getChildren()) count += dynamic_cast<FailureLayer*>(child) != nullptr;
        return count;
    }
    // Reports cut-ins until cut-in 7 has handed over to the ending.
    static void playToEnding(ReliefLayer* relief) {
        const Course course = playCourse(relief);
        // A failed ASSERT leaves only this helper, not the calling test, so the caller's own
        // expectations still run and may fail as a result.
        ASSERT_TRUE(course.ending) << names(course.cutIns);
    }
};

TEST_F(ReliefLayerTest, EveryOutcomeStopsWhereItsCourseSays) {
    using C = CutIn;
    const std::vector<C> upToMeeting = {C::kTakeOff, C::kSurprise, C::kDiscovery, C::kMeeting};
    const std::vector<C> upToFlyBy = {C::kTakeOff,     C::kSurprise,    C::kDiscovery, C::kMeeting,
                                      C::kCastleCrash, C::kOutOfTheSea, C::kClimb,     C::kFlyBy};
    const std::vector<C> upToCatch = {C::kTakeOff,     C::kSurprise, C::kDiscovery, C::kMeeting, C::kCastleCrash,
                                      C::kOutOfTheSea, C::kClimb,    C::kFlyBy,     C::kCatch};
    // Each set adds one part to the one before: craft, tint, beam, fire. A flight that stops early
    // must show the parts up to its stopping point and no others.
    const std::set<int> none;
    const std::set<int> craft = {ReliefLayer::kCraftTag};
    const std::set<int> tint = {ReliefLayer::kCraftTag, ReliefLayer::kTintTag};
    const std::set<int> beam = {ReliefLayer::kCraftTag, ReliefLayer::kTintTag, ReliefLayer::kBeamTag};
    const std::set<int> fire = {ReliefLayer::kCraftTag, ReliefLayer::kTintTag, ReliefLayer::kBeamTag,
                                ReliefLayer::kFireTag};
    struct Case {
        Levels levels;  // hard mode, where every pattern can be reached
        int pattern;
        std::vector<C> cutIns;
        std::set<int> sideTags;
        float waitBeforeFailure;  // seconds; -1 for the ending
    };
    // The first two outcomes fail right after take-off with no side view parts. From outcome 6 on
    // all four parts have appeared, and the difference lies in the cut-ins alone. Waits above zero
    // belong to flights that end on a timer in the side view instead of on a cut-in's report.
    const Case cases[] = {
        {{0, 0, 0, 0}, 1, {C::kTakeOff}, none, 0.0f},
        {{1, 1, 1, 0}, 2, {C::kTakeOff}, none, 0.0f},
        {{1, 1, 0, 1}, 3, {C::kTakeOff}, craft, 2.0f},
        {{1, 0, 1, 1}, 4, {C::kTakeOff, C::kSurprise}, tint, 2.0f},
        {{1, 1, 1, 1}, 5, {C::kTakeOff, C::kSurprise}, beam, 5.0f},
        {{1, 1, 1, 2}, 6, {C::kTakeOff, C::kSurprise, C::kDiscovery}, fire, 2.0f},
        {{1, 1, 2, 2}, 7, upToMeeting, fire, 0.0f},
        {{2, 1, 2, 2}, 8, {C::kTakeOff, C::kSurprise, C::kDiscovery, C::kMeeting, C::kCastleCrash}, fire, 0.0f},
        {{2, 2, 2, 2}, 9, {C::kTakeOff, C::kSurprise, C::kDiscovery, C::kMeeting, C::kCastleCrash}, fire, 0.0f},
        {{2, 3, 2, 2}, 10, upToFlyBy, fire, 0.0f},
        {{3, 3, 2, 2}, 11, upToCatch, fire, 0.0f},
        {{3, 3, 3, 2}, 12, upToCatch, fire, 0.0f},
        {{3, 3, 3, 3},
         kClear,
         {C::kTakeOff, C::kSurprise, C::kDiscovery, C::kMeeting, C::kCastleCrash, C::kOutOfTheSea, C::kClimb, C::kFlyBy,
          C::kCatch, C::kEnding},
         fire,
         -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("pattern " + std::to_string(c.pattern));
        ReliefLayer* relief = startRescue(kHard, c.levels);
        ASSERT_NE(relief, nullptr);
        // Checked before playing, so a change in how levels map to outcomes is not mistaken for a
        // fault in the route.
        EXPECT_EQ(app()->failurePatternNo, c.pattern);
        const Course course = playCourse(relief);
        EXPECT_EQ(names(course.cutIns), names(c.cutIns));
        ASSERT_FALSE(course.cutIns.empty());
        EXPECT_EQ(course.cutIns.back(), rescueRoute::of(c.pattern).lastCutIn) << "the route table's last cut-in";
        EXPECT_EQ(course.sideTags, c.sideTags);
        // The negative wait marks the clear. The checks below are about the game-over screen and
        // do not apply to it.
        if (c.waitBeforeFailure < 0.0f) {
            EXPECT_TRUE(course.ending);
            EXPECT_FALSE(course.failed);
            continue;
        }
        EXPECT_TRUE(course.failed);
        // Time is summed in whole frames and the timers fire on frame borders, so the measured
        // wait may be off by a frame or two.
        EXPECT_NEAR(course.waitBeforeFailure, c.waitBeforeFailure, 2.5f * kFrame);
        EXPECT_FALSE(course.cutInAfterFailure);
        EXPECT_EQ(failureLayers(relief), 1);
        // The side view goes with the flight; the header stays.
        for (int tag : {ReliefLayer::kSkyTag, ReliefLayer::kCraftTag, ReliefLayer::kTintTag, ReliefLayer::kBeamTag,
                        ReliefLayer::kFarStripTag, ReliefLayer::kFrontStripTag}) {
            EXPECT_EQ(relief->getChildByTag(tag), nullptr) << "tag " << tag;
        }
        EXPECT_NE(relief->getChildByTag(ReliefLayer::kProgressBarTag), nullptr);
        EXPECT_EQ(effectCount("SE_Failure.mp3"), 1);
        EXPECT_EQ(audio()->getCurrentBackgroundMusic(), "Title_BGM.mp3");
        // The history carries over between rescues; without this the next case would count the
        // failure sound twice.
        audio()->clearEffectHistory();
    }
}

TEST_F(ReliefLayerTest, TheSkipButtonIsOfferedOnlyForAPatternReachedBefore) {
    struct Case {
        // One character per outcome, the first for outcome 1. A 0 means not reached yet, while 1
        // and 2 both count as reached. A record shorter than the outcome number counts as not
        // reached.
        const char* record;
        Levels levels;  // normal mode
        bool offered;
    };
    const Case cases[] = {
        {"000000000000", {0, 0, 0, 0}, false},  // pattern 1 for the first time
        {"200000000000", {0, 0, 0, 0}, true},   // reached, not yet opened in the log
        {"100000000000", {0, 0, 0, 0}, true},   // reached and opened
        {"011111111111", {0, 0, 0, 0}, false},  // every other pattern reached
        {"2", {1, 1, 0, 0}, false},             // pattern 5 beyond a short record
        {"222222222222", {2, 2, 2, 2}, false},  // a clear never offers it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // Has to be set before the rescue starts, since the button is expected as soon as it has.
        app()->setFailurePattern(c.record);
        ReliefLayer* relief = startRescue(kNormal, c.levels);
        EXPECT_EQ(relief->getChildByTag(ReliefLayer::kSkipButtonTag) != nullptr, c.offered);
        EXPECT_EQ(app()->skipAvailable, c.offered);
        app()->resetRunState();
    }
}

TEST_F(ReliefLayerTest, TheHeaderSitsInTheTopRightCorner) {
    // Marks outcome 1 as reached, because the skip button is otherwise not there to be measured.
    app()->setFailurePattern("200000000000");
    ReliefLayer* relief = startRescue();
    auto* bar = relief->getChildByTag(ReliefLayer::kProgressBarTag);
    ASSERT_NE(bar, nullptr);
    // On a 640 x 1136 screen the centre is 640 - 340 / 2 = 470 and 1136 - 64 / 2 = 1104.
    EXPECT_EQ(bar->getPosition(), engine::Vec2(470.0f, 1104.0f));  // 340 x 64, flush right and top
    EXPECT_EQ(bar->getLocalZOrder(), 14);
    auto* cover = progressChild(relief, ReliefLayer::kProgressCoverTag);
    auto* bird = progressChild(relief, ReliefLayer::kProgressBirdTag);
    ASSERT_NE(cover, nullptr);
    ASSERT_NE(bird, nullptr);
    EXPECT_EQ(cover->getPosition(), engine::Vec2(318.5f, 44.0f));
    // Anchored at its right edge, the cover keeps that edge in place while its scale shrinks.
    EXPECT_EQ(cover->getAnchorPoint(), engine::Vec2(1.0f, 0.5f));
    EXPECT_EQ(bird->getPosition(), engine::Vec2(0.0f, 44.0f));
    EXPECT_NE(bird->getActionByTag(ReliefLayer::kBirdFlapActionTag), nullptr);
    auto* speed = relief->getChildByTag(ReliefLayer::kSpeedButtonTag);
    auto* skip = relief->getChildByTag(ReliefLayer::kSkipButtonTag);
    ASSERT_NE(speed, nullptr);
    ASSERT_NE(skip, nullptr);
    EXPECT_EQ(speed->getPosition(), kSpeedButton);  // 132 x 56
    EXPECT_EQ(skip->getPosition(), engine::Vec2(420.0f, 1030.0f));
    EXPECT_EQ(relief->getPosition(), engine::Vec2(320.0f, 568.0f));
    EXPECT_EQ(relief->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    auto* cutIn = relief->getChildByTag(ReliefLayer::kCutInTag);
    ASSERT_NE(cutIn, nullptr);
    EXPECT_EQ(relief->cutInOnScreen(), CutIn::kTakeOff);
    EXPECT_EQ(cutIn->getLocalZOrder(), 10);
    EXPECT_EQ(cutIn->getPosition(), engine::Vec2(0.0f, 0.0f));
    EXPECT_EQ(cutIn->getAnchorPoint(), engine::Vec2(0.0f, 0.0f));
}

TEST_F(ReliefLayerTest, TheSpeedButtonTogglesTheGameSpeedAndRemembersItWasUsed) {
    ReliefLayer* relief = startRescue();
    EXPECT_FALSE(relief->speedChanged());
    // The first press goes through a real touch, to prove that the button is reachable and wired;
    // the second calls the method directly.
    tap(kSpeedButton);
    EXPECT_EQ(timeScale(), 3.0f);
    EXPECT_TRUE(relief->fastForward());
    EXPECT_TRUE(relief->speedChanged());
    EXPECT_EQ(speedButton(relief)->getResourceName(), "rescue_play.png");
    EXPECT_EQ(effectCount("SE_button.mp3"), 1);

    relief->pressSpeedButton();
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(relief->fastForward());
    // Stays true although the speed is normal again. The ending's music depends on this memory,
    // not on the current speed.
    EXPECT_TRUE(relief->speedChanged());
    EXPECT_EQ(speedButton(relief)->getResourceName(), "rescue_fast.png");
}

TEST_F(ReliefLayerTest, AStripWrapsOnTheFrameItReachesMinusItsWidth) {
    // The shift is taken off first and the result is compared with minus the width: -639 - 1 =
    // -640 wraps, -638 - 1 = -639 does not. A wrap sets x to wrapX as it is and drops the
    // overshoot, so -600 - 50 = -650 also gives 640.
    struct Case {
        float x, width, shift, wrapX, expected;
    };
    const Case cases[] = {
        {-639.0f, 640.0f, 1.0f, 640.0f, 640.0f},   // exactly -width wraps
        {-638.0f, 640.0f, 1.0f, 640.0f, -639.0f},  // one point short does not
        {-600.0f, 640.0f, 50.0f, 640.0f, 640.0f},  // beyond -width wraps too
        {-615.0f, 640.0f, 25.0f, 615.0f, 615.0f},  // the near strip wraps 25 points short
        {0.0f, 640.0f, 5.0f, 640.0f, -5.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reliefSideView::scrolledStripX(c.x, c.width, c.shift, c.wrapX), c.expected)
            << c.x << " by " << c.shift;
    }
}

TEST_F(ReliefLayerTest, TheStripsMoveByFixedStepsPerFrameOnceTheCraftHasFlownIn) {
    // With nothing reached before, the rescue runs without a skip button.
    app()->setFailurePattern("000000000000");
    ReliefLayer* relief = startRescue(kHard, {1, 1, 0, 1});  // pattern 3: the craft flies in
    const auto frontX = [relief] { return relief->getChildByTag(ReliefLayer::kFrontStripTag)->getPositionX(); };
    step(30);
    EXPECT_EQ(frontX(), 0.0f) << "nothing moves before the flight";
    relief->cutInEnded(CutIn::kTakeOff);
    // Covers the craft's flight to its place at (320, 623); the strips are measured from there.
    stepSeconds(0.6f);
    ASSERT_NE(relief->getChildByTag(ReliefLayer::kCraftTag), nullptr);
    EXPECT_EQ(relief->getChildByTag(ReliefLayer::kCraftTag)->getPosition(), engine::Vec2(320.0f, 623.0f));
    const float before = frontX();
    step(2, 1.0f / 30.0f);  // long frames still move by one step each
    // Two frames of 50 points each, although each frame lasted twice as long as usual.
    EXPECT_EQ(frontX(), before - 100.0f);
    relief->pressSpeedButton();
    step(2);
    // Another 100 points for two frames at triple speed: the time scale does not change the step
    // of the strips either.
    EXPECT_EQ(frontX(), before - 200.0f);
}

TEST_F(ReliefLayerTest, TheTwoCopiesOfEveryStripStayJoinedAcrossTheScreen) {
    ReliefLayer* relief = startRescue(kHard, {1, 1, 0, 1});
    relief->cutInEnded(CutIn::kTakeOff);
    // Drops the timers that would end the flight. The per-frame update is scheduled again right
    // after it, because the strips are moved there.
    relief->unscheduleAllCallbacks();  // keep flying, whatever the outcome
    relief->scheduleUpdate();
    const int tags[] = {ReliefLayer::kFarStripTag, ReliefLayer::kMiddleStripTag, ReliefLayer::kNearStripTag,
                        ReliefLayer::kFrontStripTag};
    for (int frame = 0; frame < 400; ++frame) {
        // The scenery changes twice while the strips are moving, since a change of images is where
        // the copies could come apart.
        if (frame == 150) relief->setTownStage();
        if (frame == 300) relief->setCastleBackAnimation();
        step();
        for (int tag : tags) {
            // Both copies carry the same tag, and a lookup by tag would give just one of them.
            std::vector<const engine::Node*> copies;
            for (auto* child : relief->getChildren()) {
                if (child->getTag() == tag) copies.push_back(child);
            }
            ASSERT_EQ(copies.size(), 2u) << "tag " << tag;
            // The copies swap sides each time one wraps, so left and right are worked out anew in
            // every frame.
            const engine::Node* left = copies[0]->getPositionX() < copies[1]->getPositionX() ? copies[0] : copies[1];
            const engine::Node* right = left == copies[0] ? copies[1] : copies[0];
            // Three conditions together cover the screen from 0 to 640: the left copy starts at or
            // before 0, the right one starts no later than the left one ends, and the right one
            // reaches at least 640. Overlap is allowed, a gap is not.
            ASSERT_LE(left->getPositionX(), 0.0f) << "tag " << tag << " frame " << frame;
            ASSERT_LE(right->getPositionX(), left->getPositionX() + left->getContentSize().width)
                << "a seam opens in tag " << tag << " at frame " << frame;
            ASSERT_GE(right->getPositionX() + right->getContentSize().width, 640.0f) << "tag " << tag;
        }
    }
}

TEST_F(ReliefLayerTest, TheProgressCoverEmptiesAndNeverGoesBelowZero) {
    struct Case {
        float scale;
        bool fast;
        float expected;
    };
    // The sped-up step is 2.8 times the normal one: 0.00052 x 2.8 = 0.001456. A step larger than
    // what is left gives 0, as with 0.0003 - 0.00052.
    const Case cases[] = {
        {1.0f, false, 1.0f - 0.00052f},
        {1.0f, true, 1.0f - 0.001456f},
        {0.0003f, false, 0.0f},
        {0.001f, true, 0.0f},
        {0.0f, false, 0.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(reliefGauge::nextCoverScale(c.scale, c.fast), c.expected);

    ReliefLayer* relief = startRescue(kHard, {1, 1, 0, 1});
    relief->cutInEnded(CutIn::kTakeOff);
    relief->pressSpeedButton();
    // Sped up, about 687 frames empty the cover; the flight's own timers end it sooner.
    relief->unscheduleAllCallbacks();
    relief->scheduleUpdate();
    // More than the 687 frames needed (1 / 0.001456), so the extra ones would push the scale below
    // zero if it were not held there.
    step(800);
    EXPECT_EQ(relief->progress(), 0.0f);
    EXPECT_FLOAT_EQ(progressChild(relief, ReliefLayer::kProgressBirdTag)->getPositionX(), 297.0f);
}

TEST_F(ReliefLayerTest, SkippingEndsTheFlightAtOnceAndOnlyOnce) {
    // The fifth character marks outcome 5 as reached, which is what makes the skip button appear
    // in this flight.
    app()->setFailurePattern("000020000000");
    ReliefLayer* relief = startRescue(kHard, {1, 1, 1, 1});  // pattern 5
    ASSERT_NE(relief->getChildByTag(ReliefLayer::kSkipButtonTag), nullptr);
    relief->cutInEnded(CutIn::kTakeOff);
    stepSeconds(2.1f);
    ASSERT_EQ(relief->cutInOnScreen(), CutIn::kSurprise);
    relief->cutInEnded(CutIn::kSurprise);  // the beam is due in 2 s
    // Pressed while the beam's timer is still pending, the case in which a leftover callback could
    // disturb the game-over screen.
    relief->pressSkipButton();
    EXPECT_TRUE(app()->skipUsed);
    EXPECT_EQ(relief->cutInOnScreen(), std::nullopt);
    EXPECT_EQ(failureLayers(relief), 1);
    // The game-over screen covers the header: skip is gone and speed no longer shown.
    EXPECT_EQ(relief->getChildByTag(ReliefLayer::kSkipButtonTag), nullptr);
    EXPECT_FALSE(relief->getChildByTag(ReliefLayer::kSpeedButtonTag)->isVisible());
    // A repeated press must not stack a second screen, and the six seconds after it outlast both
    // the beam's delay and the flight's normal end.
    relief->pressSkipButton();
    stepSeconds(6.0f);
    EXPECT_EQ(failureLayers(relief), 1);
    EXPECT_EQ(relief->getChildByTag(ReliefLayer::kBeamTag), nullptr);
    EXPECT_EQ(relief->getChildByTag(ReliefLayer::kCutInTag), nullptr);
    EXPECT_EQ(effectCount("SE_Failure.mp3"), 1);
    // After a skip the game-over screen asks for an interstitial.
    EXPECT_EQ(AdManager::getInstance()->requests(), std::vector<std::string>{AdManager::kInterstitialRequest});
}

TEST_F(ReliefLayerTest, TheEndingHandOverClearsTheHeaderAndRestoresTheSpeed) {
    app()->setFailurePattern("222222222222");
    ReliefLayer* relief = startRescue(kNormal, {2, 2, 2, 2});
    // Speeds the game up first, so that the normal time scale after the hand-over shows it was
    // restored and not merely left alone.
    relief->pressSpeedButton();
    playToEnding(relief);
    EXPECT_EQ(relief->cutInOnScreen(), CutIn::kEnding);
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(relief->getChildByTag(ReliefLayer::kSpeedButtonTag)->isVisible());
    EXPECT_EQ(relief->getChildByTag(ReliefLayer::kSkipButtonTag), nullptr);
    EXPECT_EQ(relief->progress(), 0.0f);
    auto* bird = progressChild(relief, ReliefLayer::kProgressBirdTag);
    EXPECT_EQ(bird->getActionByTag(ReliefLayer::kBirdFlapActionTag), nullptr);
    stepSeconds(0.6f);
    // The bird is moved to the end of the bar during the hand-over: 297 is also where an emptied
    // gauge leaves it.
    EXPECT_EQ(bird->getPositionX(), 297.0f);
    EXPECT_EQ(relief->progress(), 0.0f) << "the per-frame update has stopped";

    // The end report of the last cut-in takes the rescue off the scene stack; the step lets the
    // change happen.
    relief->cutInEnded(CutIn::kEnding);
    step();
    EXPECT_EQ(director()->getSceneStack().size(), 1u);
    EXPECT_EQ(director()->getRunningScene()->getChildrenCount(), 0u) << "back on the scene below";
}

TEST_F(ReliefLayerTest, TheClearMusicFollowsTheRescueTrackOrItsFade) {
    struct Case {
        int speedPresses;
        bool fades;
    };
    // Two presses leave the speed at normal but still call for the fade, because the rescue
    // remembers that the button was used.
    const Case cases[] = {{0, false}, {1, true}, {2, true}};  // speed back to normal still counts
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speedPresses);
        ReliefLayer* relief = startRescue(kNormal, {2, 2, 2, 2});
        for (int i = 0; i < c.speedPresses; ++i) relief->pressSpeedButton();
        playToEnding(relief);
        relief->clearMusicDue();
        step(10);
        // In both variants the rescue track still plays ten frames later; only the volume tells
        // them apart. Comparing the two truth values checks both the fade and its absence.
        EXPECT_EQ(audio()->getCurrentBackgroundMusic(), "Rescue_BGM.mp3");
        EXPECT_EQ(audio()->getBackgroundMusicVolume() < 1.0f, c.fades);
        if (!c.fades) {
            // The rescue track ends by itself; the clear music follows on the next check.
            audio()->stopBackgroundMusic();
            step(2);
        } else {
            stepSeconds(1.0f);
        }
        EXPECT_EQ(audio()->getCurrentBackgroundMusic(), "Clear_BGM.mp3");
        // The fade lowers the shared music volume, so it has to be back at full when the clear
        // music starts.
        EXPECT_EQ(audio()->getBackgroundMusicVolume(), 1.0f);
        step(10);
        EXPECT_EQ(audio()->getBackgroundMusicVolume(), 1.0f) << "the clear music is not faded again";
        app()->resetRunState();
    }
}

// Sped up, but the rescue track has ended before the ending asks: the clear music that
// followed it plays on, neither faded nor started again.
TEST_F(ReliefLayerTest, TheClearMusicAlreadyPlayingIsNotFadedWhenTheEndingAsks) {
    ReliefLayer* relief = startRescue(kNormal, {2, 2, 2, 2});
    relief->pressSpeedButton();
    playToEnding(relief);
    // Stands for the track reaching its end, here before the ending has asked for the clear music.
    audio()->stopBackgroundMusic();
    step(2);
    ASSERT_EQ(audio()->getCurrentBackgroundMusic(), "Clear_BGM.mp3");
    ASSERT_TRUE(audio()->isBackgroundMusicPlaying());
    relief->clearMusicDue();
    // Ninety frames are about 1.5 seconds, longer than the fade needs in the test above, so a fade
    // started by mistake would be caught somewhere along the way.
    for (int i = 0; i < 90; ++i) {
        step();
        ASSERT_EQ(audio()->getBackgroundMusicVolume(), 1.0f) << "frame " << i;
    }
    EXPECT_EQ(audio()->getCurrentBackgroundMusic(), "Clear_BGM.mp3");
}

// Sped up, the rescue track ends by itself while its fade is running: the clear music that
// follows ends the fade, which would otherwise fade it out and start it over.
TEST_F(ReliefLayerTest, TheRescueTrackEndingMidFadeEndsTheFade) {
    ReliefLayer* relief = startRescue(kNormal, {2, 2, 2, 2});
    relief->pressSpeedButton();
    playToEnding(relief);
    relief->clearMusicDue();
    step(10);
    // Makes sure the fade is really under way; otherwise the rest would pass without testing
    // anything.
    ASSERT_LT(audio()->getBackgroundMusicVolume(), 1.0f);
    audio()->stopBackgroundMusic();
    step(2);
    ASSERT_EQ(audio()->getCurrentBackgroundMusic(), "Clear_BGM.mp3");
    // Checked in every frame, because a fade that went on and then restarted the music could be
    // back at full volume by the end.
    for (int i = 0; i < 90; ++i) {
        step();
        ASSERT_EQ(audio()->getBackgroundMusicVolume(), 1.0f) << "frame " << i;
    }
}

TEST_F(ReliefLayerTest, TheWayBackResetsTheRunOnceAndTakesTheRunsListenersAlong) {
    ReliefLayer* relief = startRescue(kHard, {0, 0, 0, 0});
    // With all levels at 0 the outcome is 1, which fails as soon as the take-off ends.
    relief->cutInEnded(CutIn::kTakeOff);
    ASSERT_NE(relief->getChildByTag(ReliefLayer::kFailureTag), nullptr);
    int heard = 0;
    auto* events = director()->getEventDispatcher();
    for (const char* name : {"Event4", "Event8", "share_end", "call_UnityAds"}) {
        // The callbacks hold a reference to the local counter, so leftovers from the run would
        // show up as a count above zero when the events are sent below.
        events->addCustomEventListener(name, [&heard](engine::EventCustom*) { ++heard; });
    }
    app()->remainingTime = 0.0f;
    // Each value is moved away from its starting state first; a reset that forgot one of them
    // would go unnoticed otherwise.
    app()->skipUsed = app()->skipAvailable = app()->hintUnlocked = app()->closeUpLock = true;
    director()->getScheduler()->setTimeScale(3.0f);
    setLevels({2, 1, 1, 1});

    relief->returnToTop();
    relief->returnToTop();  // the second press of a double tap
    // Two more requests to leave after the first. Were they obeyed, the scene below the rescue
    // would be popped as well.
    relief->cutInEnded(CutIn::kEnding);
    step(2);
    EXPECT_EQ(director()->getSceneStack().size(), 1u) << "only the rescue was popped";
    // The clock is back at its full 40 seconds, the outcome at 1, and the mode at normal.
    EXPECT_EQ(app()->remainingTime, 40.0f);
    EXPECT_EQ(app()->failurePatternNo, 1);
    EXPECT_EQ(app()->hardMode, 0);
    EXPECT_FALSE(app()->skipUsed || app()->skipAvailable || app()->hintUnlocked || app()->closeUpLock);
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(itemList()->slotLevels(), (Levels{0, 0, 0, 0}));
    // The list has left the old scene but still exists, ready to be attached to the next stage.
    EXPECT_EQ(itemList()->getParent(), nullptr);
    for (const char* name : {"Event4", "Event8", "share_end", "call_UnityAds"}) events->dispatchCustomEvent(name);
    EXPECT_EQ(heard, 0);
}

TEST_F(ReliefLayerTest, WithNothingBelowTheWayBackPlaysAFreshStage) {
    // Run as the first scene instead of being pushed, so there is nothing on the stack to return
    // to.
    director()->runWithScene(ReliefScene::createScene(itemList()->checkFailurePatern().pattern));
    step();
    auto* relief = dynamic_cast<ReliefScene*>(director()->getRunningScene()->getChildren().at(0))->relief();
    relief->cutInEnded(CutIn::kTakeOff);
    relief->returnToTop();
    step(2);
    ASSERT_EQ(director()->getSceneStack().size(), 1u);
    auto* screen = director()->getRunningScene()->getChildren().at(0);
    EXPECT_NE(dynamic_cast<stageScene*>(screen), nullptr);
    // The list belongs to one parent at a time, so finding it under the new stage shows that it
    // was handed over.
    EXPECT_EQ(itemList()->getParent(), screen) << "the new stage has the item list again";
}

// The rescue plays the outcome it was opened with, not the copy the shared record holds: the
// flight stops where that outcome's route stops and the game-over screen shows its pattern.
TEST_F(ReliefLayerTest, TheOutcomeItIsOpenedWithTravelsToTheGameOverScreen) {
    director()->runWithScene(engine::Scene::create());
    step();
    // The shared record says clear while the scene is opened with 4. A rescue that read the record
    // would play on to the ending instead of stopping after the second cut-in.
    app()->failurePatternNo = kClear;
    director()->pushScene(ReliefScene::createScene(4));
    step();
    auto* relief = dynamic_cast<ReliefScene*>(director()->getRunningScene()->getChildren().at(0))->relief();
    ASSERT_NE(relief, nullptr);
    const Course course = playCourse(relief);
    EXPECT_EQ(names(course.cutIns), names({CutIn::kTakeOff, CutIn::kSurprise}));
    ASSERT_TRUE(course.failed);
    auto* failure = dynamic_cast<FailureLayer*>(relief->getChildByTag(ReliefLayer::kFailureTag));
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->pattern(), 4);
    EXPECT_EQ(failure->route().background, rescueRoute::of(4).background);
}

TEST_F(ReliefLayerTest, TheOutcomeIsReportedWithItsTitleAndTheSecondRescueIsCounted) {
    struct Case {
        // The counts say how many titles and descriptions are loaded. A failure's title is used
        // only when it exists and all 12 descriptions are there: 12 and 11 give the error label,
        // and so do 2 titles for outcome 3.
        int titles;
        int descriptions;
        int pattern;
        const char* label;
    };
    const Case cases[] = {
        {12, 12, 3, "title 3"},     {12, 12, 12, "title 12"},
        {12, 11, 3, "エラー"},  // the descriptions must be complete
        {2, 12, 3, "エラー"},   // the title is missing
        {0, 0, 1, "エラー"},    // nothing loaded
        {12, 12, kClear, "クリア"},
    };
    for (const Case& c : cases) {
        useConfiguration(numbered("title", c.titles), numbered("desc", c.descriptions), true);
        EXPECT_EQ(rescueAnalytics::label(c.pattern), c.label) << c.pattern;
    }

    useConfiguration(numbered("title", 12), numbered("desc", 12), true);
    startRescue(kHard, {1, 1, 0, 1});  // pattern 3
    // Counting goes on across rescues because the run state is not reset in between.
    EXPECT_EQ(app()->countRescue(), 1);
    startRescue(kNormal, {0, 0, 0, 0});  // pattern 1
    EXPECT_EQ(app()->countRescue(), 2);
    startRescue(kNormal, {2, 2, 2, 2});  // a clear: its own event only
    EXPECT_EQ(app()->countRescue(), 3);
    // Outside the Japanese game the failure is still reported, as the last expected event shows,
    // but the counter stays at 3.
    app()->japaneseMode = false;
    startRescue(kNormal, {0, 0, 0, 0});
    // The setting lives in the shared app record, so it is put back before anything else reads it.
    app()->japaneseMode = true;
    EXPECT_EQ(app()->countRescue(), 3) << "counted only in the Japanese game";
    // Five events for four rescues, in the order sent: the second rescue adds the tutorial event
    // after its own failure event.
    const std::vector<java::Args> expected = {
        {std::string("fail"), std::string("hard"), std::string("title 3")},
        {std::string("fail"), std::string("normal"), std::string("title 1")},
        {std::string("tutorial"), std::string("next_fail"), std::string("title 1")},
        {std::string("clear"), std::string("normal"), std::string("")},
        {std::string("fail"), std::string("normal"), std::string("title 1")},
    };
    EXPECT_EQ(trackedEvents(), expected);
}

}  // namespace
