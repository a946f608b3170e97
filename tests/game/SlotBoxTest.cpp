/*
 * Plays the slot box close-up through touches and checks both what it draws and what it reports to
 * the room, its delegate. The puzzle is a chain: stopping the reel on nine opens the box, taking
 * the aircraft wakes the dials, five and eight lift the honey pot's lid, and a further tap takes
 * the honey. Most tests therefore begin with openSlotBox and stopOn(layer, 9), and those that need
 * live dials take the aircraft next, unless it was already held before the box opened. Item
 * possession lives in itemManager rather than in the layer, so a test can start later in the chain
 * by giving the items first.
 */
#include "CloseUpFixture.h"

#include "app/customButton.h"
#include "room/event5Layer.h"

#include "engine/render/Sprite.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The stop button and the dials are children of the box sprite, and each digit label is a child of
// its dial, so the helpers walk down from the layer. The aircraft and the honey pot hang directly
// on the layer.
class SlotBoxTest : public CloseUpFixture {
protected:
    // The room is set as delegate after the layer is shown; its slotBoxReports and slotBoxLeft are
    // what the tests read back.
    event5Layer* openSlotBox() {
        auto* box = show(event5Layer::create());
        box->setDelegate(&room);
        return box;
    }

    static engine::Sprite* slotBox(event5Layer* layer) {
        return layer->getChildByTag<engine::Sprite*>(event5Layer::kSlotBoxTag);
    }
    // Gives null once a button has been removed, as happens to the stop button when the box opens.
    static customButton* boxButton(event5Layer* layer, int tag) {
        return slotBox(layer)->getChildByTag<customButton*>(tag);
    }
    static engine::Label* digitLabel(event5Layer* layer, int dialTag) {
        return boxButton(layer, dialTag)->getChildByTag<engine::Label*>(event5Layer::kDigitLabelTag);
    }
    // The button must still exist, as its position is taken from the node itself. Going through
    // onScreen keeps the touch right wherever the box sprite stands.
    static void press(event5Layer* layer, int tag) { tapNow(onScreen(boxButton(layer, tag))); }
    // A dial keeps its digit in buttonType; the label only shows it.
    static int digitOf(event5Layer* layer, int dialTag) {
        return static_cast<int>(boxButton(layer, dialTag)->buttonType);
    }

    // Runs the reel until it shows `digit`, then presses stop in the same frame.
    static void stopOn(event5Layer* layer, int digit) {
        // The reel needs ten changes to show each digit once, and the frame limit ends the loop if
        // the wanted digit never comes.
        for (int frame = 0; frame < 200 && layer->getReelDigit() != digit; ++frame) step();
        // A failed ASSERT leaves this helper but not the test that called it, so later failures in
        // the same test may merely follow from this one.
        ASSERT_EQ(layer->getReelDigit(), digit);
        press(layer, event5Layer::kStopButtonTag);
    }

    static void takeAircraft(event5Layer* layer) {
        // The aircraft is a direct child of the layer, so its position serves as the touch point
        // unconverted. It must be present: call this after nine has opened a box whose aircraft is
        // not yet held.
        const engine::Vec2 point = layer->getChildByTag(event5Layer::kAircraftTag)->getPosition();
        tap(point);
    }

    // The arguments count presses, not digits. After the box opens, the left dial stands at 1 and
    // the right one at the reel's 9, so (4, 9) gives 1 + 4 = 5 and 9 + 9 = 18, which shows as 8.
    static void enterCode(event5Layer* layer, int left, int right) {
        for (int i = 0; i < left; ++i) press(layer, event5Layer::kLeftDialTag);
        for (int i = 0; i < right; ++i) press(layer, event5Layer::kRightDialTag);
    }
};

TEST_F(SlotBoxTest, TheReelStepsEveryFifthOfASecondInTheRightDialsWindow) {
    auto* layer = openSlotBox();
    EXPECT_EQ(slotBox(layer)->getPosition(), engine::Vec2(190.0f, 628.0f));
    // The box's position less (90, 120) is its lower-left corner, (100, 508); the button's own
    // place in the box, (125, 175), then gives (225, 683) on screen.
    EXPECT_EQ(onScreen(boxButton(layer, event5Layer::kStopButtonTag)),
              engine::Vec2(190.0f, 628.0f) - engine::Vec2(90.0f, 120.0f) + engine::Vec2(125.0f, 175.0f));
    // A new box does not count as running until its reel has made the first change, a fifth of a
    // second later.
    EXPECT_FALSE(layer->isReelRunning());
    stepSeconds(0.2f);
    EXPECT_TRUE(layer->isReelRunning());
    EXPECT_EQ(layer->getReelDigit(), 1);
    EXPECT_EQ(digitLabel(layer, event5Layer::kRightDialTag)->getString(), "1");
    // The digit 1 is drawn at 26.5 and the 2 below at 33.5, so the label has to be moved along
    // with its text.
    EXPECT_EQ(digitLabel(layer, event5Layer::kRightDialTag)->getPositionX(), 26.5f);
    stepSeconds(0.2f);
    EXPECT_EQ(digitLabel(layer, event5Layer::kRightDialTag)->getString(), "2");
    EXPECT_EQ(digitLabel(layer, event5Layer::kRightDialTag)->getPositionX(), 33.5f);
    // Nine more changes make eleven in all: the reel passes 9, wraps to 0 and stands at 1 again.
    stepSeconds(1.8f);
    EXPECT_EQ(layer->getReelDigit(), 1);
}

TEST_F(SlotBoxTest, StoppingOnAnyDigitButNineLeavesTheBoxClosedAndTheNextPressRestarts) {
    for (int digit = 0; digit <= 8; ++digit) {
        SCOPED_TRACE(digit);
        // Each digit gets a fresh box; the layer of the previous round is removed first, so it
        // cannot take the touches.
        director()->getRunningScene()->removeAllChildren();
        auto* layer = openSlotBox();
        // The reel must be running before the press, or the press would not be a stop. It shows 1
        // by now, so the round for digit 0 waits until the reel has wrapped.
        stepSeconds(0.2f);
        stopOn(layer, digit);
        EXPECT_FALSE(layer->isReelRunning());
        stepSeconds(0.5f);
        EXPECT_EQ(layer->getReelDigit(), digit);
        EXPECT_EQ(slotBox(layer)->getResourceName(), "closeup5_slotbox_close@2x.png");
        // The same button starts the reel again, and it goes on from the digit it stood on: after
        // 8 the next change shows 9.
        press(layer, event5Layer::kStopButtonTag);
        stepSeconds(0.2f);
        EXPECT_TRUE(layer->isReelRunning());
        EXPECT_EQ(layer->getReelDigit(), (digit + 1) % 10);
    }
}

TEST_F(SlotBoxTest, ASecondPressWithinAFifthOfASecondOfRestartingLeavesTheReelRunning) {
    auto* layer = openSlotBox();
    stepSeconds(0.2f);
    stopOn(layer, 3);
    press(layer, event5Layer::kStopButtonTag);
    // A restart counts as running only from the first change, so for a fifth of a second the reel
    // looks stopped although it has been started.
    EXPECT_FALSE(layer->isReelRunning());
    // This press falls into that gap. It must neither cancel the restart nor stop the reel, which
    // has moved on from 3 after two more intervals.
    press(layer, event5Layer::kStopButtonTag);
    stepSeconds(0.4f);
    EXPECT_TRUE(layer->isReelRunning());
    EXPECT_NE(layer->getReelDigit(), 3);
}

TEST_F(SlotBoxTest, NineOpensTheBoxWithTheAircraftAndTakingItWakesTheDials) {
    auto* layer = openSlotBox();
    stopOn(layer, 9);
    EXPECT_EQ(slotBox(layer)->getResourceName(), "closeup5_slotbox_open@2x.png");
    // The open picture sits six points lower than the closed one at 628.
    EXPECT_EQ(slotBox(layer)->getPosition(), engine::Vec2(190.0f, 622.0f));
    // With the stop button gone the reel cannot be started again, and its last digit, 9, becomes
    // the right dial's starting value.
    EXPECT_EQ(boxButton(layer, event5Layer::kStopButtonTag), nullptr);
    EXPECT_EQ(digitLabel(layer, event5Layer::kRightDialTag)->getString(), "9");
    auto* aircraft = layer->getChildByTag(event5Layer::kAircraftTag);
    ASSERT_NE(aircraft, nullptr);
    EXPECT_EQ(aircraft->getPosition(), engine::Vec2(200.0f, 658.0f));
    // The status does not follow the picture: the box is open, but the status moves on only when
    // the aircraft is taken.
    EXPECT_EQ(layer->getStatus(), kEvent5BoxClosed);
    stepSeconds(0.5f);
    EXPECT_EQ(layer->getReelDigit(), 9);

    // The dials do not turn before the aircraft is out.
    press(layer, event5Layer::kLeftDialTag);
    EXPECT_EQ(digitOf(layer, event5Layer::kLeftDialTag), 1);

    takeAircraft(layer);
    EXPECT_TRUE(isHeld(5));
    EXPECT_EQ(layer->getChildByTag(event5Layer::kAircraftTag), nullptr);
    EXPECT_EQ(layer->getStatus(), kEvent5AircraftTaken);
    // Opening the box is not reported; the first report is the aircraft.
    EXPECT_EQ(room.slotBoxReports, (std::vector<Event5_status>{kEvent5AircraftTaken}));
    press(layer, event5Layer::kLeftDialTag);
    EXPECT_EQ(digitOf(layer, event5Layer::kLeftDialTag), 2);
    EXPECT_EQ(digitLabel(layer, event5Layer::kLeftDialTag)->getString(), "2");
}

TEST_F(SlotBoxTest, FiveAndEightOpenTheHoneyPotAndTouchingItTakesTheHoney) {
    auto* layer = openSlotBox();
    stopOn(layer, 9);
    takeAircraft(layer);
    // The pointer stays good for the whole test, because the pot changes its picture and is not
    // replaced by another sprite.
    auto* pot = layer->getChildByTag<engine::Sprite*>(event5Layer::kHoneyPotTag);
    // The closed pot does nothing.
    tap(engine::Vec2(500.0f, 568.0f));
    EXPECT_FALSE(isHeld(11));

    // Four presses bring the left dial to 5 and eight bring the right one from 9 to 7, one short
    // of the code. The next press completes it, so the lid opens on the press itself, without a
    // confirm button.
    enterCode(layer, 4, 8);
    EXPECT_EQ(layer->getStatus(), kEvent5AircraftTaken);
    enterCode(layer, 0, 1);
    EXPECT_EQ(digitOf(layer, event5Layer::kLeftDialTag), 5);
    EXPECT_EQ(digitOf(layer, event5Layer::kRightDialTag), 8);
    EXPECT_EQ(layer->getStatus(), kEvent5HoneyLidOpen);
    EXPECT_EQ(pot->getResourceName(), "closeup5_honeypot_lid_open@2x.png");
    EXPECT_NE(pot->getChildByTag(event5Layer::kPotSparkleTag), nullptr);

    tap(engine::Vec2(500.0f, 568.0f));
    EXPECT_TRUE(isHeld(11));
    EXPECT_EQ(layer->getStatus(), kEvent5HoneyTaken);
    EXPECT_EQ(pot->getResourceName(), "closeup5_honeypot_open@2x.png");
    EXPECT_EQ(pot->getChildByTag(event5Layer::kPotSparkleTag), nullptr);
    // Each stage is reported once and in the order of play.
    EXPECT_EQ(room.slotBoxReports,
              (std::vector<Event5_status>{kEvent5AircraftTaken, kEvent5HoneyLidOpen, kEvent5HoneyTaken}));
}

TEST_F(SlotBoxTest, DiallingTheCodeAgainKeepsOneSparkleThatGoesWithTheHoney) {
    auto* layer = openSlotBox();
    stopOn(layer, 9);
    takeAircraft(layer);
    auto* pot = layer->getChildByTag<engine::Sprite*>(event5Layer::kHoneyPotTag);
    enterCode(layer, 4, 9);   // 5 and 8
    // Ten presses bring the left dial back to 5 and complete the code a second time while the lid
    // is already open.
    enterCode(layer, 10, 0);  // once round the left dial: 5 and 8 again
    ASSERT_EQ(digitOf(layer, event5Layer::kLeftDialTag), 5);
    ASSERT_EQ(digitOf(layer, event5Layer::kRightDialTag), 8);
    int sparkles = 0;
    // Looking up by tag would find one sparkle even if there were two, so the children are
    // counted.
    for (const auto* child : pot->getChildren()) sparkles += child->getTag() == event5Layer::kPotSparkleTag ? 1 : 0;
    EXPECT_EQ(sparkles, 1);

    tap(engine::Vec2(500.0f, 568.0f));
    EXPECT_TRUE(isHeld(11));
    EXPECT_EQ(pot->getChildByTag(event5Layer::kPotSparkleTag), nullptr);
}

TEST_F(SlotBoxTest, TheOpenedBoxSlidesSidewaysWithinItsRail) {
    auto* layer = openSlotBox();
    stopOn(layer, 9);
    takeAircraft(layer);
    auto* box = slotBox(layer);
    // The finger goes down at the box's own x of 190 and travels 210 to the right in steps of ten.
    // The box stops at 320, the end of its rail, and its height stays at 622.
    down(1, engine::Vec2(190.0f, 700.0f));
    step();
    for (float x = 200.0f; x <= 400.0f; x += 10.0f) {
        move(1, engine::Vec2(x, 700.0f));
        step();
    }
    EXPECT_EQ(box->getPosition(), engine::Vec2(320.0f, 622.0f));
    // The status changes while the finger is still down; the release is not needed for it.
    EXPECT_EQ(layer->getStatus(), kEvent5BoxSlidAside);
    up(1, engine::Vec2(400.0f, 700.0f));
    step();
}

TEST_F(SlotBoxTest, AReturnWithTheAircraftHeldOpensAnEmptyBoxWithLiveDials) {
    // The item is given before the layer is created, as on a later visit. The box is closed again
    // and still asks for nine, but the aircraft does not come back.
    itemManager::shareItemManager()->getEventItem(5, kEventGetItemSlot1);
    auto* layer = openSlotBox();
    stepSeconds(0.2f);
    EXPECT_TRUE(layer->isReelRunning());
    stopOn(layer, 9);
    EXPECT_EQ(layer->getChildByTag(event5Layer::kAircraftTag), nullptr);
    // With no aircraft left to take, opening the box is itself enough to bring this status and to
    // wake the dials.
    EXPECT_EQ(layer->getStatus(), kEvent5AircraftTaken);
    press(layer, event5Layer::kRightDialTag);
    // The right dial turns from the reel's 9 to 0.
    EXPECT_EQ(digitOf(layer, event5Layer::kRightDialTag), 0);
    EXPECT_EQ(digitLabel(layer, event5Layer::kRightDialTag)->getPositionX(), 33.5f);
}

TEST_F(SlotBoxTest, WithTheHoneyHeldThePotStandsOpenAndTheCodeDoesNothing) {
    itemManager::shareItemManager()->getEventItem(5, kEventGetItemSlot1);
    // Both items are held before the box opens, so the pot starts with its open picture.
    itemManager::shareItemManager()->getEventItem(11, kEventGetItemSlot3);
    auto* layer = openSlotBox();
    auto* pot = layer->getChildByTag<engine::Sprite*>(event5Layer::kHoneyPotTag);
    EXPECT_EQ(pot->getResourceName(), "closeup5_honeypot_open@2x.png");
    stopOn(layer, 9);
    // These presses do set 5 and 8, yet the status stays where the opening put it and the room
    // hears nothing: a visit that yields no new item makes no report.
    enterCode(layer, 4, 9);
    EXPECT_EQ(layer->getStatus(), kEvent5AircraftTaken);
    EXPECT_TRUE(room.slotBoxReports.empty());
}

TEST_F(SlotBoxTest, TheReturnButtonAndASwipeDownCloseIt) {
    auto* layer = openSlotBox();
    // Clears sounds made while opening, so the count below is the return button's alone.
    audio()->clearEffectHistory();
    tap(returnButtonOf(layer));
    EXPECT_EQ(room.slotBoxLeft, 1);
    EXPECT_EQ(effectCount("SE_button.mp3"), 1);
    // The first close only tells the room, and the room here leaves the layer in place. The same
    // layer can therefore be closed a second time by the swipe, which brings the count to 2.
    swipeDown(engine::Vec2(320.0f, 1000.0f));
    EXPECT_EQ(room.slotBoxLeft, 2);
}

}  // namespace
