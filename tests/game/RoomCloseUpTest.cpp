/*
 * Taps hot spots of a staged room and checks which close-up comes up, how it is used and what it
 * changes in the room behind it. A test first calls roomStage, which sets the stage and map the
 * helpers read, then opens a close-up with openCloseUp, which taps, lets it grow for 0.3 seconds
 * and looks it up by tag. Item manager, app flags, scroll view and input queue are shared with the
 * running stage, so a press in the close-up is checked by reading them or the room's own sprites.
 * The table of close-up tags is checked through static lookups, without a stage.
 */
#include "RoomFixture.h"

#include "app/customButton.h"
#include "room/event1Layer.h"
#include "room/event2Layer.h"
#include "room/event3Layer.h"
#include "room/event4Layer.h"
#include "room/event5Layer.h"
#include "room/event6Layer.h"
#include "room/event7Layer.h"
#include "room/event8Layer.h"
#include "room/eventDrumLayer.h"
#include "room/eventItemSprite.h"

#include "engine/events/InputQueue.h"
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class RoomCloseUpTest : public RoomFixture {
protected:
    // A null node or one that is no Sprite gives an empty string, so a missing child fails the
    // comparison of names instead of crashing the test.
    static std::string imageOf(const engine::Node* node) {
        auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        return sprite ? sprite->getResourceName() : "";
    }
    // Hot spots are children of the map tagged with their area number, so 5 is the area and not
    // one of the named tags. Normal mode has no area 5, so there this is null.
    engine::Node* slotBoxHotSpot() const { return map_->getChildByTag(5); }
    eventDrumLayer* drumCorner() const { return map_->getChildByTag<eventDrumLayer*>(itemMapLayer::kDrumCornerTag); }
    static engine::InputQueue* input() { return director()->getInputQueue(); }
    // Feeds one sample that differs from others in y alone, and runs a frame so that it is handled
    // before the next sample is queued.
    static void reading(double y) {
        input()->pushAcceleration(engine::Acceleration{0.0, y, -1.0, 0.0});
        step();
    }
    // A button inside a close-up pressed where it shows on the screen.
    static void press(const engine::Node* button) {
        // The position is given in the parent's coordinates, so it is the parent that must convert
        // it. Converting with the button itself would add its offset twice.
        const engine::Vec2 point = button->getParent()->convertToWorldSpace(button->getPosition());
        auto* queue = input();
        // Both ends of the touch go into the same frame, so one press costs a single step.
        queue->pushTouchBegan(1, point);
        queue->pushTouchEnded(1, point);
        step();
    }
};

TEST_F(RoomCloseUpTest, EveryHotSpotOfBothModesOpensItsOwnCloseUp) {
    struct Case {
        bool hardMode;
        int area;
        // A dynamic_cast needs its type at compile time, so each row carries the cast as a
        // function instead of naming a type.
        std::function<bool(engine::Node*)> isExpected;
    };
    // Areas 3, 5 and 8 appear with true alone, because normal mode lays out no such hot spots.
    const Case cases[] = {
        {false, 1, [](engine::Node* n) { return dynamic_cast<event1Layer*>(n) != nullptr; }},
        {false, 2, [](engine::Node* n) { return dynamic_cast<event2Layer*>(n) != nullptr; }},
        {false, 4, [](engine::Node* n) { return dynamic_cast<event4Layer*>(n) != nullptr; }},
        {false, 7, [](engine::Node* n) { return dynamic_cast<event7Layer*>(n) != nullptr; }},
        {true, 3, [](engine::Node* n) { return dynamic_cast<event3Layer*>(n) != nullptr; }},
        {true, 4, [](engine::Node* n) { return dynamic_cast<event4Layer*>(n) != nullptr; }},
        {true, 5, [](engine::Node* n) { return dynamic_cast<event5Layer*>(n) != nullptr; }},
        {true, 7, [](engine::Node* n) { return dynamic_cast<event7Layer*>(n) != nullptr; }},
        {true, 8, [](engine::Node* n) { return dynamic_cast<event8Layer*>(n) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        SCOPED_TRACE(c.hardMode);
        // Each row gets a fresh stage, otherwise the close-up of the row before would still lie
        // over the room with the scrolling stopped.
        roomStage(c.hardMode);
        engine::Node* closeUp = openCloseUp(c.area);
        ASSERT_NE(closeUp, nullptr);
        EXPECT_TRUE(c.isExpected(closeUp));
        EXPECT_EQ(closeUp->getLocalZOrder(), itemMapLayer::kCloseUpZ);
        // Scale 1 shows that the 0.3 seconds run by openCloseUp were enough to finish the growth.
        // The next check shows that the close-up starts at the screen's corner even though the tap
        // scrolled the room.
        EXPECT_EQ(closeUp->getScale(), 1.0f);
        EXPECT_EQ(closeUp->convertToWorldSpace(engine::Vec2(0.0f, 0.0f)), engine::Vec2(0.0f, 0.0f));
    }
}

// The tags are the ones saved dumps and scripts find the close-ups by.
TEST(RoomCloseUps, EachCloseUpHasItsTagAndOnlyTheRoofHoldsTheRoomStill) {
    struct Case {
        int area;
        int tag;  // INVALID_TAG: the hot spot opens no close-up
        bool locksRoom;
    };
    // Areas 0 and 11 lie just outside the range 1 to 10 and must find nothing. The tags follow no
    // single offset, as area 4 has 53 but area 5 has 55, so each one is spelled out.
    const Case cases[] = {
        {1, 50, false},
        {2, 51, false},
        {3, 52, false},
        {4, 53, false},
        {5, 55, false},
        {6, engine::Node::INVALID_TAG, false},
        {7, 57, true},
        {8, 58, false},
        {9, engine::Node::INVALID_TAG, false},
        {10, engine::Node::INVALID_TAG, false},
        {0, engine::Node::INVALID_TAG, false},
        {11, engine::Node::INVALID_TAG, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        const itemMapLayer::CloseUp* closeUp = itemMapLayer::closeUpOf(c.area);
        EXPECT_EQ(itemMapLayer::closeUpTag(c.area), c.tag);
        // The two lookups must agree: an area without an entry gives a null pointer and
        // INVALID_TAG together.
        EXPECT_EQ(closeUp != nullptr, c.tag != engine::Node::INVALID_TAG);
        EXPECT_EQ(itemMapLayer::isScrollPermit(c.area), closeUp != nullptr) << "every close-up stops the scrolling";
        if (closeUp) {
            EXPECT_EQ(closeUp->locksRoom, c.locksRoom);
        }
    }
}

TEST_F(RoomCloseUpTest, TheRoomHoldsTheBanquetTableAndTheStoveCornerWhereItDrawsThem) {
    // Hard mode is needed because hot spot 8, checked below, is missing in normal mode.
    roomStage(true);
    auto* table = map_->getChildByTag<event6Layer*>(itemMapLayer::kEvent6Tag);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getPosition(), engine::Vec2(600.0f, 0.0f));
    EXPECT_EQ(table->getContentSize(), engine::Size(200.0f, 200.0f));
    EXPECT_EQ(table->getLocalZOrder(), itemMapLayer::kCloseUpZ);
    auto* corner = drumCorner();
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->getLocalZOrder(), 0);
    EXPECT_EQ(corner->getContentSize(), engine::Size(364.0f, 1138.0f));
    // The anchor is the middle of the bottom edge, so a corner 364 wide whose left edge is at 1620
    // has its position at 1620 + 182 = 1802.
    EXPECT_EQ(corner->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
    // Its lower-left corner at (1620, 0): the egg on hot spot 4, the drum on hot spot 8.
    EXPECT_EQ(corner->convertToWorldSpace(engine::Vec2(0.0f, 0.0f)), onScreen(engine::Vec2(1620.0f, 0.0f)));
    const auto& areas = itemManager::shareItemManager()->areas();
    for (const areaItem& area : areas) {
        const engine::Rect spot(area.x, area.y, area.width, area.height);
        if (area.areaNumber == 4) {
            EXPECT_TRUE(spot.containsPoint(engine::Vec2(1620.0f, 478.0f)));
        }
        if (area.areaNumber == 8) {
            // Seen from the corner's own origin this point is (55, 195), as 1675 - 1620 = 55.
            EXPECT_TRUE(spot.containsPoint(engine::Vec2(1675.0f, 195.0f)));
        }
    }
}

TEST_F(RoomCloseUpTest, TheStoveIsKeptBetweenVisitsAndShownAgainOverTheScreen) {
    roomStage();
    auto* stove = dynamic_cast<event4Layer*>(openCloseUp(4));
    ASSERT_NE(stove, nullptr);
    stove->startCooking();
    // A downward swipe of 200 in two moves, through 800 to 700, leaves the stove without its
    // return button.
    drag(engine::Vec2(320.0f, 900.0f), engine::Vec2(320.0f, 700.0f), 2);
    stepSeconds(0.3f);
    // Leaving shrinks the stove to scale 0 but keeps the node in the map, unlike the slot box,
    // roof and drum, which are removed.
    EXPECT_EQ(map_->getChildByTag(itemMapLayer::kEvent4Tag), stove);
    EXPECT_EQ(stove->getScale(), 0.0f);
    EXPECT_FALSE(stove->isShown());
    EXPECT_TRUE(scrollView()->isTouchEnabled());
    const float fried = stove->getElapsed();
    stepSeconds(1.0f);
    // The frying goes on while the stove is hidden. The margin of 0.1 below the second that was
    // run allows for frame rounding.
    EXPECT_GT(stove->getElapsed(), fried + 0.9f);

    auto* again = openCloseUp(4);
    // The same pointer proves that the old stove came back with its cooking time, not a new one.
    EXPECT_EQ(again, stove);
    EXPECT_TRUE(stove->isShown());
    EXPECT_EQ(stove->getScale(), 1.0f);
    EXPECT_EQ(stove->convertToWorldSpace(engine::Vec2(0.0f, 0.0f)), engine::Vec2(0.0f, 0.0f));
}

TEST_F(RoomCloseUpTest, TheSlotBoxAndTheHoneyPotOfTheRoomFollowTheCloseUp) {
    roomStage(true);
    auto* box = dynamic_cast<event5Layer*>(openCloseUp(5));
    ASSERT_NE(box, nullptr);
    auto* slotBox = box->getChildByTag(event5Layer::kSlotBoxTag);
    // The reel turns by itself, so frames are run until it shows 9. The cap of 200 keeps a reel
    // that never gets there from hanging the test.
    for (int frame = 0; frame < 200 && box->getReelDigit() != 9; ++frame) step();
    press(slotBox->getChildByTag(event5Layer::kStopButtonTag));
    // The position can be tapped as it is, because the open close-up has scale 1 and its origin at
    // the screen's corner.
    const engine::Vec2 aircraft = box->getChildByTag(event5Layer::kAircraftTag)->getPosition();
    tap(aircraft);
    EXPECT_EQ(taken(), std::vector<int>{5});
    auto* hotSpot = slotBoxHotSpot();
    auto* roomBox = hotSpot->getChildByTag(itemMapLayer::kSlotBoxTag);
    EXPECT_EQ(imageOf(roomBox), "slotbox_open@2x.png");
    const engine::Size size = hotSpot->getContentSize();
    // The box is placed from the middle of the hot spot. RoomMapTest finds it at (68, 90), which
    // fits a hot spot of 200 by 150: 100 - 32 = 68 and 75 + 15 = 90.
    EXPECT_EQ(roomBox->getPosition(), engine::Vec2(size.width / 2.0f - 32.0f, size.height / 2.0f + 15.0f));

    for (int i = 0; i < 4; ++i) press(slotBox->getChildByTag(event5Layer::kLeftDialTag));
    for (int i = 0; i < 9; ++i) press(slotBox->getChildByTag(event5Layer::kRightDialTag));
    auto* roomPot = hotSpot->getChildByTag(itemMapLayer::kHotSpotPictureTag);
    EXPECT_EQ(imageOf(roomPot), "honeypot_lid_open@2x.png");
    tap(engine::Vec2(500.0f, 568.0f));
    EXPECT_EQ(taken(), (std::vector<int>{5, 11}));
    // The pointer fetched before the tap is used again, so the room's pot must change its picture
    // in place and not be replaced by another node.
    EXPECT_EQ(imageOf(roomPot), "honeypot_open@2x.png");

    tap(returnButtonPoint(box));
    stepSeconds(0.3f);
    EXPECT_EQ(map_->getChildByTag(itemMapLayer::kEvent5Tag), nullptr);
    EXPECT_TRUE(scrollView()->isTouchEnabled());
}

TEST_F(RoomCloseUpTest, TheRoofLocksTheRoomUntilItIsLeft) {
    roomStage();
    auto* roof = dynamic_cast<event7Layer*>(openCloseUp(7));
    ASSERT_NE(roof, nullptr);
    EXPECT_FALSE(map_->isTouchEnabled());
    EXPECT_TRUE(app()->closeUpLock);
    // The banquet table stays still meanwhile.
    auto* table = map_->getChildByTag<event6Layer*>(itemMapLayer::kEvent6Tag);
    // The touch is begun and not ended, because a held count can be read only while the finger is
    // down. The cancel below clears it so that it does not mix with the tap on the arrow.
    input()->pushTouches(engine::TouchPhase::BEGAN, {{5, table->convertToWorldSpace(engine::Vec2(110.0f, 488.0f))}});
    step();
    EXPECT_EQ(table->getHeldCount(), 0);
    input()->pushCancelAllTouches();
    step();

    auto* arrow = roof->getChildByTag(event7Layer::kContainerTag)->getChildByTag(event7Layer::kDownArrowTag);
    tap(arrow->getParent()->convertToWorldSpace(arrow->getPosition()));
    // The lock outlasts the tap and is released only once the roof has gone, so the room stays
    // still while the close-up shrinks.
    EXPECT_TRUE(app()->closeUpLock);
    stepSeconds(0.3f);
    EXPECT_EQ(map_->getChildByTag(itemMapLayer::kEvent7Tag), nullptr);
    EXPECT_FALSE(app()->closeUpLock);
    EXPECT_TRUE(map_->isTouchEnabled());
    EXPECT_TRUE(scrollView()->isTouchEnabled());
}

TEST_F(RoomCloseUpTest, AShakenDrumPutsTheSteamingBreadInTheRoomAndOpensTheRoomsDrum) {
    roomStage(true);
    // Taken before the shake, so that the null check further down shows a change and not a loaf
    // that was never there.
    EXPECT_NE(drumCorner()->getChildByTag(eventDrumLayer::kBreadTag), nullptr);
    auto* drum = dynamic_cast<event8Layer*>(openCloseUp(8));
    ASSERT_NE(drum, nullptr);
    EXPECT_TRUE(input()->isAccelerometerEnabled());
    // The shake is two samples whose y jumps from -0.02 to 0.3. The result is read 1.1 seconds
    // later, when the drum has had time to open.
    reading(-0.02);
    reading(0.3);
    stepSeconds(1.1f);
    EXPECT_TRUE(itemManager::shareItemManager()->getItemFlag(8));
    EXPECT_EQ(drumCorner()->getChildByTag(eventDrumLayer::kBreadTag), nullptr);
    EXPECT_EQ(imageOf(drumCorner()->getChildByTag(eventDrumLayer::kDrumTag)), "drum_open@2x.png");
    auto* bread = dynamic_cast<eventItemSprite*>(map_->getChildByTag(itemMapLayer::kDrumBreadTag));
    ASSERT_NE(bread, nullptr);
    EXPECT_EQ(imageOf(bread), "Bread@2x.png");
    EXPECT_TRUE(map_->isBreadSteaming());
    stepSeconds(0.3f);
    // Nobody tapped the return button: the close-up leaves by itself after the shake and switches
    // the accelerometer off.
    EXPECT_EQ(map_->getChildByTag(itemMapLayer::kEvent8Tag), nullptr);
    EXPECT_FALSE(input()->isAccelerometerEnabled());

    // A second visit finds the drum open and empty, and puts no second loaf out.
    auto* again = dynamic_cast<event8Layer*>(openCloseUp(8));
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isListening());
    tap(returnButtonPoint(again));
    stepSeconds(0.3f);
    // A lookup by tag returns one node and would hide a second loaf, so the children are counted.
    int loaves = 0;
    for (auto* child : map_->getChildren()) loaves += child->getTag() == itemMapLayer::kDrumBreadTag ? 1 : 0;
    EXPECT_EQ(loaves, 1);
}

}  // namespace
