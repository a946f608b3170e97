/*
 * Checks the room map itself: which hot spots react and where, where the pieces stand, and how the
 * loose items, the switch, the witch and the drum bread behave. Tests either touch the room
 * through tapRoom, which scrolls the point onto the screen first, or call the map's own methods to
 * skip the close-up that would normally trigger them. Results are read from the map's children by
 * tag, the effect history, the scroll view and the list of taken items. Much depends on the
 * remaining time, so tests set it in the app and run frames afterwards, as the map reacts to it
 * frame by frame.
 */
#include "RoomFixture.h"

#include "room/Event5_status.h"
#include "room/eventItemSprite.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"

#include <vector>

namespace {

using RoomMapTest = RoomFixture;

// The placeholder can't equal a file name, so children that are no sprites can be passed in while
// counting pictures.
std::string imageOf(const engine::Node* node) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite ? sprite->getResourceName() : "<none>";
}

// What touching each hot spot does. The close-ups of the frying pan, the slot box, the
// roof and the drum are not in the room yet: their hot spots only sound and stop the scroll.
struct HotSpotCase {
    int area;
    bool sounds;
    // Compared both with the scroll view after the tap and with isScrollPermit, which returns true
    // for the areas that stop the scrolling.
    bool stopsScrolling;
    // A negative tag means that the case looks for no close-up node and checks just the sound and
    // the scrolling.
    int closeUpTag;
};
const std::vector<HotSpotCase> kHotSpots = {
    {1, true, true, itemMapLayer::kEvent1Tag},
    {2, true, true, itemMapLayer::kEvent2Tag},
    {3, true, true, itemMapLayer::kEvent3Tag},
    {4, true, true, -1},
    {5, true, true, -1},
    {6, false, false, -1},
    {7, true, true, -1},
    {8, true, true, -1},
    {9, false, false, -1},
    {10, false, false, -1},
};

// Hot spots may touch or overlap, so a point outside one of them can still be held by another. The
// edge test needs a point that none holds.
bool insideAnyArea(const engine::Vec2& point) {
    const auto& areas = itemManager::shareItemManager()->areas();
    return std::any_of(areas.begin(), areas.end(),
                       [&point](const areaItem& a) { return a.rect().containsPoint(point); });
}

TEST_F(RoomMapTest, HotSpotsReactUpToTheirEdgesAndNotBeyond) {
    for (const bool hard : {false, true}) {
        for (const HotSpotCase& c : kHotSpots) {
            // A fresh stage for each row, since the row before may have left a close-up open and
            // the scrolling off.
            roomStage(hard);
            const auto& areas = itemManager::shareItemManager()->areas();
            const auto found =
                std::find_if(areas.begin(), areas.end(), [&c](const areaItem& a) { return a.areaNumber == c.area; });
            const bool present = found != areas.end();
            // Areas 3, 5 and 8 exist in hard mode alone. The map must hold a node exactly for the
            // areas the item manager lists.
            EXPECT_EQ(present, hard || (c.area != 3 && c.area != 5 && c.area != 8)) << c.area;
            EXPECT_EQ(map_->getChildByTag(c.area) != nullptr, present) << c.area;
            if (!present) continue;
            // A corner of the hot spot, and the point just beyond it that no other hot spot holds.
            engine::Vec2 corner(found->x + found->width, found->y + found->height);
            engine::Vec2 beyond = corner + engine::Vec2(1.0f, 1.0f);
            // If a neighbour holds the point beyond the upper right corner, the lower left corner
            // is used, with its outer point one step down and left.
            if (insideAnyArea(beyond)) {
                corner = engine::Vec2(found->x, found->y);
                beyond = corner - engine::Vec2(1.0f, 1.0f);
            }
            // With both outer points covered, a silent tap could not be told from a neighbour's
            // reaction, so the test stops here.
            ASSERT_FALSE(insideAnyArea(beyond)) << c.area;
            audio()->clearEffectHistory();

            // The outer point goes first, because a tap on the corner may open a close-up and stop
            // the scrolling, which would spoil this check.
            tapRoom(beyond);
            EXPECT_EQ(effectCount("SE_button.mp3"), 0) << c.area << (hard ? " hard" : " normal");
            EXPECT_TRUE(scrollView()->isTouchEnabled()) << c.area;

            tapRoom(corner);
            stepSeconds(0.3f);
            // The history was cleared before both taps and the first added nothing, so a count of
            // 1 belongs to the tap on the corner.
            EXPECT_EQ(effectCount("SE_button.mp3"), c.sounds ? 1 : 0) << c.area << (hard ? " hard" : " normal");
            EXPECT_EQ(scrollView()->isTouchEnabled(), !c.stopsScrolling) << c.area;
            if (c.closeUpTag >= 0) {
                auto* closeUp = map_->getChildByTag(c.closeUpTag);
                ASSERT_NE(closeUp, nullptr) << c.area;
                EXPECT_EQ(closeUp->getLocalZOrder(), itemMapLayer::kCloseUpZ);
                EXPECT_EQ(closeUp->getScale(), 1.0f);
            }
            EXPECT_EQ(itemMapLayer::isScrollPermit(c.area), c.stopsScrolling) << c.area;
        }
    }
}

TEST_F(RoomMapTest, RoomPiecesSitWhereTheRoomDrawsThem) {
    for (const bool hard : {false, true}) {
        roomStage(hard);
        const auto* door = map_->getChildByTag(itemMapLayer::kDoorTag);
        ASSERT_NE(door, nullptr);
        EXPECT_EQ(door->getPosition(), engine::Vec2(285.0f, 863.0f));
        EXPECT_EQ(door->getLocalZOrder(), 4);
        const auto* jar = map_->getChildByTag(itemMapLayer::kWaterJarTag);
        const auto* firewood = map_->getChildByTag(itemMapLayer::kFirewoodTag);
        ASSERT_NE(jar, nullptr);
        ASSERT_NE(firewood, nullptr);
        EXPECT_EQ(jar->getPosition(), engine::Vec2(910.0f, 240.0f));
        // The firewood stands 150 to the right of the jar's width, so its place moves with the
        // size of the jar's picture.
        EXPECT_EQ(firewood->getPosition(), engine::Vec2(910.0f + jar->getContentSize().width + 150.0f, 240.0f));
        EXPECT_EQ(firewood->getLocalZOrder(), 13);
        const auto* airship = map_->getChildByTag(itemMapLayer::kAirshipPictureTag);
        ASSERT_NE(airship, nullptr);
        // The origin of the bounding box is the lower left corner of the picture, whatever its
        // anchor is.
        EXPECT_EQ(airship->getBoundingBox().origin, engine::Vec2(980.0f, 866.0f));
        EXPECT_EQ(map_->getChildByTag(itemMapLayer::kSwitchTag)->getPosition(), engine::Vec2(1230.0f, 540.0f));
        EXPECT_EQ(map_->getChildByTag(itemMapLayer::kSwitchStoneTag)->getPosition(), engine::Vec2(1047.5f, 919.0f));

        // Normal mode has no slot-box corner: its honey pot stands open on the shelf.
        int plainHoneyPots = 0;
        for (const auto* child : map_->getChildren()) plainHoneyPots += imageOf(child) == "honeypot_open@2x.png";
        EXPECT_EQ(plainHoneyPots, hard ? 0 : 1);
        if (hard) {
            const auto* corner = map_->getChildByTag(5);
            ASSERT_NE(corner, nullptr);
            const auto* honeyPot = corner->getChildByTag(itemMapLayer::kHotSpotPictureTag);
            const auto* slotBox = corner->getChildByTag(itemMapLayer::kSlotBoxTag);
            ASSERT_NE(honeyPot, nullptr);
            ASSERT_NE(slotBox, nullptr);
            EXPECT_EQ(imageOf(honeyPot), "honeypot_close@2x.png");
            EXPECT_EQ(honeyPot->getPosition(), engine::Vec2(170.0f, 65.0f));
            EXPECT_EQ(slotBox->getPosition(), engine::Vec2(70.0f, 90.0f));
            // The steps are sent straight to the map, as the slot box close-up would report them.
            // The open box also moves 2 to the left, from 70 to 68.
            map_->closeUpChanged(5, kEvent5AircraftTaken);
            EXPECT_EQ(imageOf(slotBox), "slotbox_open@2x.png");
            EXPECT_EQ(slotBox->getPosition(), engine::Vec2(68.0f, 90.0f));
            map_->closeUpChanged(5, kEvent5HoneyLidOpen);
            EXPECT_EQ(imageOf(honeyPot), "honeypot_lid_open@2x.png");
            // Sliding the box aside after the lid is open must not put the pot back to an earlier
            // picture.
            map_->closeUpChanged(5, kEvent5BoxSlidAside);
            EXPECT_EQ(imageOf(honeyPot), "honeypot_lid_open@2x.png");
            map_->closeUpChanged(5, kEvent5HoneyTaken);
            EXPECT_EQ(imageOf(honeyPot), "honeypot_open@2x.png");
        }
    }
}

TEST_F(RoomMapTest, DuringTheTutorialTheUpArrowIsHiddenAndDead) {
    for (const bool tutorialDone : {false, true}) {
        roomStage(false, tutorialDone);
        const auto* arrow = map_->getChildByTag(7)->getChildByTag(itemMapLayer::kHotSpotPictureTag);
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->isVisible(), tutorialDone);
        // The single running action belongs to the visible arrow. During the tutorial the arrow is
        // hidden and has none.
        EXPECT_EQ(arrow->getNumberOfRunningActions(), tutorialDone ? 1u : 0u);
        audio()->clearEffectHistory();
        tapRoom(engine::Vec2(1694.0f, 981.0f));
        EXPECT_EQ(effectCount("SE_button.mp3"), tutorialDone ? 1 : 0);
        // A live arrow opens the roof and so stops the scrolling, while a dead one leaves it on.
        EXPECT_EQ(scrollView()->isTouchEnabled(), !tutorialDone);
    }
}

TEST_F(RoomMapTest, ATouchOnNothingDoesNothing) {
    roomStage(true);
    audio()->clearEffectHistory();
    // Both points lie in the room but on no hot spot and no loose item, even in hard mode, which
    // has the most areas.
    for (const engine::Vec2& point : {engine::Vec2(100.0f, 100.0f), engine::Vec2(1500.0f, 300.0f)}) tapRoom(point);
    EXPECT_TRUE(audio()->getEffectHistory().empty());
    EXPECT_TRUE(scrollView()->isTouchEnabled());
    EXPECT_TRUE(taken().empty());
}

TEST_F(RoomMapTest, CloseUpCoversTheVisibleScreenOfTheScrolledRoom) {
    roomStage();
    // The offset is set by hand because onScreen would put the vertical part back to 0. The tap
    // then has to subtract it: room point (2294, 964) shows at (394, 844).
    scrollView()->setContentOffset(engine::Vec2(-1900.0f, -120.0f), false);
    tap(engine::Vec2(2294.0f - 1900.0f, 964.0f - 120.0f));
    stepSeconds(0.3f);
    auto* closeUp = map_->getChildByTag(itemMapLayer::kEvent1Tag);
    ASSERT_NE(closeUp, nullptr);
    // The close-up is a child of the scrolled map, so it must stand at the negated offset to cover
    // the screen.
    EXPECT_EQ(closeUp->getPosition(), engine::Vec2(1900.0f, 120.0f));
    EXPECT_EQ(closeUp->convertToWorldSpace(engine::Vec2(0.0f, 0.0f)), engine::Vec2(0.0f, 0.0f));
    EXPECT_FALSE(scrollView()->isTouchEnabled());

    // Closing shrinks it away and lets the room scroll; closing again does nothing.
    map_->closeUpClosed(1, false);
    // Scrolling returns as soon as closing starts, whereas the node is removed only after it has
    // shrunk.
    EXPECT_TRUE(scrollView()->isTouchEnabled());
    stepSeconds(0.3f);
    EXPECT_EQ(map_->getChildByTag(itemMapLayer::kEvent1Tag), nullptr);
    map_->closeUpClosed(1, false);
    map_->closeUpClosed(2, false);
    // Closing the drum when it isn't open must put no bread in the room, even with the flag set.
    map_->closeUpClosed(8, true);
    EXPECT_EQ(map_->getChildByTag(itemMapLayer::kDrumBreadTag), nullptr);
}

TEST_F(RoomMapTest, SwitchTurnsThePictureByTheTimeGoneAndRevealsTheStoneOnlyLate) {
    struct Case {
        float remaining;
        float degrees;
        bool revealed;
    };
    // Three rows follow 2 x (40 - remaining): 35 gives 10, 15 gives 50 and 10.01 gives 59.98
    // degrees. At exactly 10 the same rule would give 60, but the picture turns to 135 and the
    // stone is revealed, so the limit itself counts as late.
    for (const Case& c : {Case{15.0f, 50.0f, false}, Case{10.0f, 135.0f, true}, Case{10.01f, 59.98f, false},
                          Case{35.0f, 10.0f, false}}) {
        roomStage();
        app()->remainingTime = c.remaining;
        // Called directly, because a tap runs frames first and the countdown would move the angle
        // by more than the 0.01 allowed here.
        map_->getEvent10Item();
        stepSeconds(1.1f);
        EXPECT_NEAR(map_->getChildByTag(itemMapLayer::kAirshipPictureTag)->getRotation(), c.degrees, 0.01f)
            << c.remaining;
        auto* stone = dynamic_cast<eventItemSprite*>(map_->getChildByTag(itemMapLayer::kSwitchStoneTag));
        ASSERT_NE(stone, nullptr);
        // The stone is in the room from the start; what the switch changes is whether it can be
        // taken.
        EXPECT_EQ(stone->isTakeable(), c.revealed) << c.remaining;
    }
}

TEST_F(RoomMapTest, SwitchIsPressedOnceAndAtFifteenSecondsTheStoneIsLost) {
    roomStage();
    app()->remainingTime = 15.0f;
    tapRoom(engine::Vec2(1230.0f, 540.0f));
    EXPECT_TRUE(map_->isSwitchPressed());
    auto* button = map_->getChildByTag<engine::ui::Button*>(itemMapLayer::kSwitchTag);
    // The pressed switch is disabled yet stays highlighted, which shows it as held down.
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(button->isHighlighted());
    stepSeconds(1.1f);
    // The tap runs a few frames before the switch acts, so the time is slightly below 15 and the
    // angle slightly above 50. The wider tolerance covers that.
    EXPECT_NEAR(map_->getChildByTag(itemMapLayer::kAirshipPictureTag)->getRotation(), 50.0f, 0.5f);

    // 9 seconds would reveal the stone on a first press. As the switch is spent, the picture stays
    // near 50 degrees and the tap on the stone takes nothing.
    app()->remainingTime = 9.0f;
    tapRoom(engine::Vec2(1230.0f, 540.0f));
    tapRoom(engine::Vec2(1047.5f, 919.0f));
    stepSeconds(1.1f);
    EXPECT_NEAR(map_->getChildByTag(itemMapLayer::kAirshipPictureTag)->getRotation(), 50.0f, 0.5f);
    EXPECT_TRUE(taken().empty());
}

TEST_F(RoomMapTest, SwitchLateRevealsTheStoneWhichATouchTakes) {
    roomStage();
    // Below the limit of 10, so this first press turns the picture far enough to free the stone.
    app()->remainingTime = 9.5f;
    tapRoom(engine::Vec2(1230.0f, 540.0f));
    stepSeconds(1.1f);
    tapRoom(engine::Vec2(1047.5f, 919.0f));
    EXPECT_EQ(taken(), std::vector<int>{10});
    EXPECT_EQ(map_->getChildByTag(itemMapLayer::kSwitchStoneTag), nullptr);
    // A second touch where the stone was takes nothing more.
    tapRoom(engine::Vec2(1047.5f, 919.0f));
    EXPECT_EQ(taken(), std::vector<int>{10});
}

TEST_F(RoomMapTest, WitchComesOnTheFirstFrameBelowSevenSecondsOnceAndHerBreadClosesTheDoor) {
    roomStage();
    auto* door = map_->getChildByTag(itemMapLayer::kDoorTag);
    // The countdown is stopped so that the time stays as set. Otherwise the next frame would take
    // 7.0 below the limit and the exact boundary could not be checked.
    stage_->unschedule(&stageScene::countTimer);
    app()->remainingTime = 7.0f;
    step();
    EXPECT_FALSE(map_->isWitchShown());
    app()->remainingTime = 6.999f;
    step();
    EXPECT_TRUE(map_->isWitchShown());
    EXPECT_EQ(imageOf(door), "door_witch@2x.png");
    auto* bread = dynamic_cast<eventItemSprite*>(map_->getChildByTag(itemMapLayer::kWitchBreadTag));
    ASSERT_NE(bread, nullptr);
    EXPECT_TRUE(bread->isTakeable());
    EXPECT_EQ(bread->getPosition(), map_->getDoorPosition());
    EXPECT_EQ(bread->getLocalZOrder(), 5);
    // The time stays below seven for these 30 frames, so a map that did not remember the witch
    // would add a bread on each.
    step(30);
    int breads = 0;
    for (const auto* child : map_->getChildren()) breads += child->getTag() == itemMapLayer::kWitchBreadTag;
    EXPECT_EQ(breads, 1);

    tapRoom(map_->getDoorPosition());
    EXPECT_EQ(taken(), std::vector<int>{9});
    // The door node stays the same throughout; taking the bread just gives it back its closed
    // picture.
    EXPECT_EQ(imageOf(door), "door@2x.png");
    EXPECT_EQ(map_->getChildByTag(itemMapLayer::kWitchBreadTag), nullptr);
}

TEST_F(RoomMapTest, CloseUpLockKeepsLooseItemsAndTheSwitchStill) {
    roomStage();
    // The witch has to come first, so that there is a bread at the door which the lock can hold
    // back.
    app()->remainingTime = 6.0f;
    step();
    app()->closeUpLock = true;
    tapRoom(map_->getDoorPosition());
    tapRoom(engine::Vec2(1230.0f, 540.0f));
    EXPECT_TRUE(taken().empty());
    EXPECT_FALSE(map_->isSwitchPressed());
    // The lock was set by hand with no close-up behind it that would release it, so the test does
    // so itself.
    app()->closeUpLock = false;
}

TEST_F(RoomMapTest, AfterGameOverTheRoomTakesNoTouches) {
    roomStage();
    map_->gameOver();
    audio()->clearEffectHistory();
    // The hot spot is still found and tapped, so the missing close-up and sound come from the room
    // refusing the touch.
    openCloseUp(1);
    EXPECT_EQ(map_->getChildByTag(itemMapLayer::kEvent1Tag), nullptr);
    EXPECT_EQ(effectCount("SE_button.mp3"), 0);
}

TEST_F(RoomMapTest, RoofTrapBreaksTheJarAndDropsTheSecondAircraftOnce) {
    roomStage();
    map_->startEvent7Animation();
    // The second call comes while the first aircraft still lies there and must add no other one,
    // which the count below proves.
    map_->startEvent7Animation();
    EXPECT_EQ(imageOf(map_->getChildByTag(itemMapLayer::kWaterJarTag)), "water_jar_break@2x.png");
    EXPECT_EQ(imageOf(map_->getChildByTag(itemMapLayer::kFirewoodTag)), "firewood_break@2x.png");
    int aircraft = 0;
    for (const auto* child : map_->getChildren()) aircraft += child->getTag() == itemMapLayer::kRoofAircraftTag;
    EXPECT_EQ(aircraft, 1);
    const auto* dropped = map_->getChildByTag(itemMapLayer::kRoofAircraftTag);
    EXPECT_EQ(dropped->getPosition(), engine::Vec2(910.0f, 240.0f));
    // One above the firewood at 13, so the aircraft is not hidden behind the broken pile.
    EXPECT_EQ(dropped->getLocalZOrder(), 14);
    tapRoom(engine::Vec2(910.0f, 240.0f));
    EXPECT_EQ(taken(), std::vector<int>{12});
    // Once taken, the trap drops nothing more.
    map_->startEvent7Animation();
    EXPECT_EQ(map_->getChildByTag(itemMapLayer::kRoofAircraftTag), nullptr);
}

TEST_F(RoomMapTest, DrumBreadSteamsForThirtySecondsBeforeItCanBeTaken) {
    roomStage(true);
    map_->setEvent8Item();
    auto* bread = dynamic_cast<eventItemSprite*>(map_->getChildByTag(itemMapLayer::kDrumBreadTag));
    ASSERT_NE(bread, nullptr);
    EXPECT_EQ(bread->getPosition(), engine::Vec2(1900.0f, 250.0f));
    EXPECT_TRUE(map_->isBreadSteaming());
    EXPECT_FALSE(bread->isTakeable());
    step(3);
    // The children of the bread are its puffs of steam; three frames already give at least two.
    EXPECT_GE(bread->getChildrenCount(), 2u);
    tapRoom(engine::Vec2(1900.0f, 250.0f));
    EXPECT_TRUE(taken().empty());

    // Half-second frames, with the countdown held, keep the thirty seconds short to run.
    stage_->unschedule(&stageScene::countTimer);
    // 59 frames of 0.5 seconds make 29.5, just short of thirty. Two more bring the sum to 30.5 and
    // end the steaming, with the few short frames before them too small to matter.
    step(59, 0.5f);
    EXPECT_TRUE(map_->isBreadSteaming());
    step(2, 0.5f);
    EXPECT_FALSE(map_->isBreadSteaming());
    EXPECT_TRUE(bread->isTakeable());
    // The last puffs fade away; no new ones come.
    stepSeconds(1.0f);
    EXPECT_EQ(bread->getChildrenCount(), 0u);
    tapRoom(engine::Vec2(1900.0f, 250.0f));
    EXPECT_EQ(taken(), std::vector<int>{8});
}

TEST_F(RoomMapTest, ClosingTheAircraftCaseWithTheAircraftTakenEmptiesTheRoomsCase) {
    roomStage();
    ASSERT_NE(openCloseUp(2), nullptr);
    // Closed without taking anything, so the case in the room must keep its full picture.
    map_->closeUpClosed(2, false);
    const auto* picture = map_->getChildByTag(2)->getChildByTag(itemMapLayer::kHotSpotPictureTag);
    EXPECT_EQ(imageOf(picture), "model_aircraft@2x.png");
    // Lets the first close-up shrink and go, so that the next tap opens a new one.
    stepSeconds(0.3f);
    ASSERT_NE(openCloseUp(2), nullptr);
    // The item is taken through the manager instead of a touch. The room's picture changes when
    // the close-up closes, before any further frame runs.
    itemManager::shareItemManager()->getEventItem(2, kEventGetItemSlot1);
    map_->closeUpClosed(2, false);
    EXPECT_EQ(imageOf(picture), "model_aircraft_empty@2x.png");
}

}  // namespace
