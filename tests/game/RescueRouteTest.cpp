#include "app/AppCommon.h"
#include "rescue/rescueRoute.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Stop = rescueRoute::Stop;
constexpr int kClear = AppCommon::kClearOutcome;
constexpr const char* kCastle = "c1_c3_backimage.png";
constexpr const char* kMountains = "c14_backimage1.png";

// Every outcome's way through the flight and the look of its game-over screen.
TEST(RescueRoute, EveryOutcomeHasItsStopItsLastCutInAndItsGameOverLook) {
    struct Case {
        int outcome;
        Stop stop;
        CutIn lastCutIn;
        const char* background;
        bool tint;
        bool upsideDown;
    };
    const Case cases[] = {
        {1, Stop::kAfterTakeOff, CutIn::kTakeOff, kCastle, false, false},
        {2, Stop::kAfterTakeOff, CutIn::kTakeOff, kCastle, false, false},
        {3, Stop::kBeforeSurprise, CutIn::kTakeOff, kCastle, false, false},
        {4, Stop::kBeforeBeam, CutIn::kSurprise, kCastle, true, false},
        {5, Stop::kBeforeDiscovery, CutIn::kSurprise, kCastle, true, false},
        {6, Stop::kBeforeMeeting, CutIn::kDiscovery, kCastle, true, false},
        {7, Stop::kAfterSilentMeeting, CutIn::kMeeting, kMountains, true, false},
        {8, Stop::kClash, CutIn::kCastleCrash, kMountains, true, false},
        {9, Stop::kEscape, CutIn::kCastleCrash, kCastle, false, false},
        {10, Stop::kAfterFlyBy, CutIn::kFlyBy, kMountains, true, true},
        {11, Stop::kRefusedJump, CutIn::kCatch, kMountains, true, true},
        {12, Stop::kMissedCatch, CutIn::kCatch, kMountains, true, true},
        {kClear, Stop::kNowhere, CutIn::kEnding, kMountains, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("outcome " + std::to_string(c.outcome));
        const rescueRoute::Route& route = rescueRoute::of(c.outcome);
        EXPECT_EQ(route.stop, c.stop);
        EXPECT_EQ(route.lastCutIn, c.lastCutIn);
        EXPECT_EQ(std::string(route.background), c.background);
        EXPECT_EQ(route.tint, c.tint);
        EXPECT_EQ(route.upsideDown, c.upsideDown);
    }
}

// A later failure never stops the flight earlier than a lower-numbered one.
TEST(RescueRoute, HigherOutcomesStopNoEarlierInTheFlight) {
    for (int outcome = 2; outcome <= kClear; ++outcome) {
        SCOPED_TRACE("outcome " + std::to_string(outcome));
        EXPECT_GE(static_cast<int>(rescueRoute::of(outcome).stop), static_cast<int>(rescueRoute::of(outcome - 1).stop));
        EXPECT_GE(static_cast<int>(rescueRoute::of(outcome).lastCutIn),
                  static_cast<int>(rescueRoute::of(outcome - 1).lastCutIn));
    }
}

TEST(RescueRoute, ANumberOutsideTheOutcomesFliesLikeAClear) {
    for (int outcome : {0, -1, kClear + 1, 99}) {
        SCOPED_TRACE("outcome " + std::to_string(outcome));
        EXPECT_EQ(&rescueRoute::of(outcome), &rescueRoute::of(kClear));
    }
}

TEST(RescueRoute, TheRunsOutcomeDecidesWhereItsFlightStops) {
    auto* app = AppCommon::shareAppCommon();
    const int saved = app->failurePatternNo;
    app->failurePatternNo = 8;
    EXPECT_TRUE(rescueRoute::stopsAt(Stop::kClash));
    EXPECT_FALSE(rescueRoute::stopsAt(Stop::kEscape));
    app->failurePatternNo = kClear;
    EXPECT_TRUE(rescueRoute::stopsAt(Stop::kNowhere));
    EXPECT_FALSE(rescueRoute::stopsAt(Stop::kAfterTakeOff));
    app->failurePatternNo = saved;
}

}  // namespace
