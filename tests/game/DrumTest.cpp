/*
 * Drives the drum close-up with simulated accelerometer readings and checks when it opens, how its
 * bread falls and what it reports. A drum takes its first reading as the baseline and compares
 * later ones with it, so the order of the readings decides the result. Reports go two ways: to the
 * fixture's room, which records them in drumLeft, and as an event that the room's corner picture
 * listens for. The item flags and the hard mode are shared state outside the layers, so they must
 * be set before a layer is created.
 */
#include "CloseUpFixture.h"

#include "room/event8Layer.h"
#include "room/eventDrumLayer.h"

#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DrumTest : public CloseUpFixture {
protected:
    // The bread is there in hard mode only, so both lines have to run before a test creates a drum
    // or a corner.
    void SetUp() override {
        CloseUpFixture::SetUp();
        app()->hardMode = 1;
        itemManager::shareItemManager()->setEventItem();
    }

    event8Layer* openDrum() {
        auto* drum = show(event8Layer::create());
        drum->setDelegate(&room);
        return drum;
    }

    // Only y varies; x stays at 0 and z at -1. The step after the push lets the drum handle this
    // reading before the next one arrives, so two calls in a row are seen as a baseline and a
    // change.
    static void reading(double y) {
        input()->pushAcceleration(engine::Acceleration{0.0, y, -1.0, 0.0});
        step();
    }

    static std::string drumImage(engine::Node* layer, int tag) {
        auto* sprite = layer->getChildByTag<engine::Sprite*>(tag);
        return sprite ? sprite->getResourceName() : "";
    }
};

TEST_F(DrumTest, TheBreadIsStuckInTheClosedDrumAndTheSensorIsOn) {
    auto* drum = openDrum();
    EXPECT_EQ(drumImage(drum, event8Layer::kDrumTag), "closeup8_drum_close@2x.png");
    EXPECT_EQ(drum->getChildByTag(event8Layer::kDrumTag)->getPosition(), engine::Vec2(290.0f, 558.0f));
    auto* bread = drum->getChildByTag(event8Layer::kBreadTag);
    ASSERT_NE(bread, nullptr);
    EXPECT_EQ(bread->getPosition(), engine::Vec2(640.0f - bread->getContentSize().width - 100.0f, 548.0f));
    EXPECT_TRUE(input()->isAccelerometerEnabled());
}

TEST_F(DrumTest, TheFirstReadingIsTheBaselineAndATenthOfAGAwayOpensTheDrum) {
    struct Case {
        double baseline;
        double next;
        bool opens;
    };
    // The distance from the baseline counts, not the reading itself: 2.0 after 2.0 stays closed,
    // while -0.9 after -1.0 opens. The limit is inclusive and works in both directions.
    const Case cases[] = {
        {0.0, 0.0, false},  {0.0, 0.05, false}, {0.0, 0.1, true},   {0.0, -0.1, true},
        {0.5, 0.45, false}, {0.5, 0.6, true},   {-1.0, -0.9, true}, {2.0, 2.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baseline);
        SCOPED_TRACE(c.next);
        // This drops the previous case's drum, so that one drum at a time takes the readings. A
        // drum that has just opened is removed at the very start of its fall, and the next one
        // must still begin closed, although the item flags are not reset between the cases.
        director()->getRunningScene()->removeAllChildren();
        auto* drum = openDrum();
        reading(c.baseline);
        EXPECT_FALSE(drum->isShaken());
        reading(c.next);
        EXPECT_EQ(drum->isShaken(), c.opens);
        EXPECT_EQ(drumImage(drum, event8Layer::kDrumTag),
                  c.opens ? "closeup8_drum_open@2x.png" : "closeup8_drum_close@2x.png");
    }
}

// A reading exactly a tenth away opens the drum wherever the device stands, although a
// tenth is not exact in floating point; a hair less than a tenth still does not.
TEST_F(DrumTest, EveryTenthStepFromEveryTenthBaselineOpensTheDrum) {
    for (int from = -10; from <= 10; ++from) {
        for (const int step : {-1, 1}) {
            // Dividing whole numbers gives the closest double to each tenth, without the error
            // that adding 0.1 repeatedly would build up. The differences are still inexact: 0.3 -
            // 0.2 comes out slightly below 0.1, so a plain comparison with 0.1 would keep that
            // drum closed.
            const double baseline = from / 10.0;
            const double next = (from + step) / 10.0;
            SCOPED_TRACE(baseline);
            SCOPED_TRACE(next);
            director()->getRunningScene()->removeAllChildren();
            auto* drum = openDrum();
            reading(baseline);
            reading(next);
            EXPECT_TRUE(drum->isShaken());
        }
    }
    director()->getRunningScene()->removeAllChildren();
    auto* drum = openDrum();
    reading(0.3);
    reading(0.3 + 0.0999);
    EXPECT_FALSE(drum->isShaken());
}

TEST_F(DrumTest, TheBreadFallsForASecondAndTheDrumReportsOnce) {
    auto* corner = show(eventDrumLayer::create());
    auto* drum = openDrum();
    // The pointer refers to a running count, so it can be read again after each further action.
    int* drumEvents = countEvents(eventDrumLayer::kDrumEventName);
    const engine::Vec2 start = drum->getChildByTag(event8Layer::kBreadTag)->getPosition();
    reading(0.0);
    reading(0.3);
    EXPECT_EQ(drum->getChildByTag(event8Layer::kDrumTag)->getPosition(), engine::Vec2(350.0f, 568.0f));
    EXPECT_TRUE(drum->isBreadReleased());
    // Going back to the baseline while the bread falls must neither stop the fall nor cause a
    // second report.
    reading(0.0);
    stepSeconds(1.05f);
    auto* bread = drum->getChildByTag(event8Layer::kBreadTag);
    EXPECT_EQ(bread->getPosition(), start + engine::Vec2(-50.0f, -200.0f));
    EXPECT_EQ(bread->getRotation(), -90.0f);
    EXPECT_EQ(room.drumLeft, (std::vector<bool>{true}));
    EXPECT_EQ(*drumEvents, 1);
    EXPECT_TRUE(itemManager::shareItemManager()->getItemFlag(8));
    // The room's corner lets its bread go and opens its drum.
    EXPECT_EQ(corner->getChildByTag(eventDrumLayer::kBreadTag), nullptr);
    EXPECT_EQ(drumImage(corner, eventDrumLayer::kDrumTag), "drum_open@2x.png");
    EXPECT_EQ(corner->getChildByTag(eventDrumLayer::kDrumTag)->getPosition(), engine::Vec2(105.0f, 175.0f));

    // In drumLeft, true stands for the fallen bread and false for leaving the close-up. Leaving
    // adds its own entry but does not send the event again.
    tap(returnButtonOf(drum));
    EXPECT_EQ(room.drumLeft, (std::vector<bool>{true, false}));
    EXPECT_EQ(*drumEvents, 1);
}

TEST_F(DrumTest, LeavingDuringTheFallStillReportsTheBread) {
    struct Case {
        bool bySwipe;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.bySwipe);
        // The fall of the previous case has set the bread's item flag; without this reset the
        // second drum would stand open and empty.
        itemManager::shareItemManager()->setEventItem();
        director()->getRunningScene()->removeAllChildren();
        room.drumLeft.clear();
        auto* drum = openDrum();
        reading(0.0);
        reading(0.2);
        // The history would otherwise still hold the button sound of the tap case, and the swipe
        // case expects none.
        audio()->clearEffectHistory();
        if (c.bySwipe) {
            swipeDown(engine::Vec2(320.0f, 1000.0f));
        } else {
            tap(returnButtonOf(drum));
        }
        // Right after the tap or swipe only the bread's report is there. The report of leaving
        // follows within the next 1.1 s, so the order is the same as when the player waits for the
        // fall to end.
        EXPECT_EQ(room.drumLeft, (std::vector<bool>{true}));
        EXPECT_EQ(effectCount("SE_button.mp3"), c.bySwipe ? 0 : 1);
        stepSeconds(1.1f);
        EXPECT_EQ(room.drumLeft, (std::vector<bool>{true, false}));
    }
}

TEST_F(DrumTest, HoldingStillNeverOpensTheDrum) {
    auto* drum = openDrum();
    // The readings creep from -0.02 up to 0.009, at most 0.029 from the first one, well inside the
    // limit of a tenth.
    for (int i = 0; i < 30; ++i) reading(-0.02 + 0.001 * i);
    EXPECT_FALSE(drum->isShaken());
}

TEST_F(DrumTest, TheSensorGoesOffWhenTheDrumLeavesTheScreen) {
    auto* drum = openDrum();
    ASSERT_TRUE(input()->isAccelerometerEnabled());
    drum->removeFromParentAndCleanup(true);
    EXPECT_FALSE(input()->isAccelerometerEnabled());
}

TEST_F(DrumTest, AfterSuccessTheDrumStandsOpenAndEmptyAndSendsNothingMore) {
    auto* first = openDrum();
    reading(0.0);
    reading(0.5);
    stepSeconds(1.1f);
    first->removeFromParentAndCleanup(true);
    // Counting starts after the first drum has finished, so the event of its success is not
    // included.
    int* drumEvents = countEvents(eventDrumLayer::kDrumEventName);

    auto* drum = openDrum();
    EXPECT_FALSE(input()->isAccelerometerEnabled());
    EXPECT_EQ(drum->getChildByTag(event8Layer::kBreadTag), nullptr);
    EXPECT_EQ(drumImage(drum, event8Layer::kDrumTag), "closeup8_drum_open@2x.png");
    EXPECT_EQ(drum->getChildByTag(event8Layer::kDrumTag)->getPosition(), engine::Vec2(350.0f, 568.0f));
    // These two readings are half a g apart and would open a full drum.
    reading(0.0);
    reading(0.5);
    tap(returnButtonOf(drum));
    EXPECT_EQ(*drumEvents, 0);
    // The list still holds the first drum's report, so just the last entry is compared.
    EXPECT_EQ(room.drumLeft.back(), false);
}

TEST_F(DrumTest, TheRoomsCornerHoldsTheBreadInHardModeOnly) {
    for (int hard : {0, 1}) {
        app()->hardMode = hard;
        director()->getRunningScene()->removeAllChildren();
        auto* corner = show(eventDrumLayer::create());
        EXPECT_EQ(corner->getChildByTag(eventDrumLayer::kBreadTag) != nullptr, hard == 1);
        EXPECT_EQ(corner->getChildByTag(eventDrumLayer::kDrumTag)->getPosition(), engine::Vec2(55.0f, 195.0f));
    }
}

}  // namespace
