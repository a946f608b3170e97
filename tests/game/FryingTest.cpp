/*
 * Drives the egg-frying close-up with simulated touches and timed frames and checks its status,
 * timer text, egg picture and held item. A typical test opens the stove, drags the egg from its
 * home into the pan, lets time pass and taps the egg. Frying starts as the egg crosses the pan's
 * edge, so the drag itself already uses up frying time. The room's corner, eventDrumLayer, learns
 * the status through a custom event, and tests with both layers check that the two eggs agree.
 * Item 4 is the taken egg, and a stove opened while it is held has no egg.
 */
#include "CloseUpFixture.h"

#include "room/event4Layer.h"
#include "room/eventDrumLayer.h"

#include "engine/core/Scheduler.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const engine::Vec2 kInPan(340.0f, 600.0f);

class FryingTest : public CloseUpFixture {
protected:
    event4Layer* openStove() {
        auto* stove = show(event4Layer::create());
        stove->setDelegate(&room);
        return stove;
    }

    static engine::Sprite* egg(engine::Node* layer, int tag) { return layer->getChildByTag<engine::Sprite*>(tag); }

    // A finger moving in small steps, so that the egg it carries stays under it.
    static void slide(const engine::Vec2& from, const engine::Vec2& to) {
        constexpr int kSteps = 20;
        // Starts at 1 because the finger is already down at from, and ends at 20, where the
        // fraction is 1 and the finger is on to. Each move gets its own frame.
        for (int i = 1; i <= kSteps; ++i) {
            move(1, from + (to - from) * (static_cast<float>(i) / kSteps));
            step();
        }
    }

    // Drags the egg from its home into the pan and lifts the finger there.
    static void dragEggIntoPan() {
        down(1, event4Layer::eggHome());
        step();
        slide(event4Layer::eggHome(), kInPan);
        up(1, kInPan);
        step();
    }

    // The frying time reaches exactly `seconds` (the update starts the frame after landing).
    static void fryFor(float seconds) { step(1, seconds); }

    // Gives an empty text while there is no timer label, as before frying starts.
    static std::string timerText(event4Layer* stove) {
        auto* label = stove->getChildByTag<engine::Label*>(event4Layer::kTimerLabelTag);
        return label ? label->getString() : "";
    }

    // Copied first: taking the egg removes it under the touch.
    static void tapEgg(event4Layer* stove) {
        const engine::Vec2 point = egg(stove, event4Layer::kEggTag)->getPosition();
        tap(point);
    }

    // Smoking is read from the node's per-frame update: the corner has it scheduled while its egg
    // smokes, and the stove loses it when the burnt egg is tapped.
    static bool smokes(engine::Node* node) { return director()->getScheduler()->isUpdateScheduled(node); }
};

TEST_F(FryingTest, TheEggLiesRotatedAtHomeAndAReleaseOutsideThePanSendsItBack) {
    auto* stove = openStove();
    auto* raw = egg(stove, event4Layer::kEggTag);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->getPosition(), event4Layer::eggHome());
    EXPECT_EQ(raw->getRotation(), 90.0f);
    EXPECT_EQ(raw->getLocalZOrder(), 2);

    down(1, event4Layer::eggHome());
    step();
    slide(event4Layer::eggHome(), engine::Vec2(230.0f, 470.0f));
    EXPECT_EQ(raw->getPosition(), engine::Vec2(230.0f, 470.0f));
    up(1, engine::Vec2(230.0f, 470.0f));
    step();
    EXPECT_EQ(raw->getPosition(), event4Layer::eggHome());
    EXPECT_EQ(stove->getStatus(), kEvent4Raw);
    EXPECT_EQ(stove->getChildByTag(event4Layer::kTimerLabelTag), nullptr);
}

TEST_F(FryingTest, CookingStartsWhenTheEggEntersThePanBeforeTheFingerLifts) {
    auto* stove = openStove();
    down(1, event4Layer::eggHome());
    step();
    // Only the last step brings the egg's centre over the pan's edge; frying has then
    // begun within the same frame.
    slide(event4Layer::eggHome(), engine::Vec2(282.0f, 549.0f));
    EXPECT_EQ(stove->getStatus(), kEvent4Frying);
    // One frame's time has passed although the finger has not lifted: the status change and the
    // first update both fell in the last step of the slide.
    EXPECT_EQ(stove->getElapsed(), kFrame);
    auto* label = stove->getChildByTag<engine::Label*>(event4Layer::kTimerLabelTag);
    EXPECT_EQ(label->getPosition(), engine::Vec2(320.0f, 558.0f));
    EXPECT_EQ(label->getWidth(), 140.0f);
    up(1, engine::Vec2(282.0f, 549.0f));
    // After 0.4 s the landing is over: the egg has its fried picture, no rotation, and a place in
    // the pan that differs from the release point.
    stepSeconds(0.4f);
    auto* fried = egg(stove, event4Layer::kEggTag);
    EXPECT_EQ(stove->getStatus(), kEvent4Frying);
    EXPECT_EQ(fried->getResourceName(), "closeup4_fried_egg@2x.png");
    EXPECT_EQ(fried->getPosition(), engine::Vec2(350.0f, 453.0f));
    EXPECT_EQ(fried->getRotation(), 0.0f);
    EXPECT_NE(fried->getChildByTag(event4Layer::kSmokeTag), nullptr);
}

TEST_F(FryingTest, TheTimerAppearsAtZeroWithNoDecimals) {
    auto* stove = openStove();
    stove->startCooking();
    EXPECT_EQ(stove->getStatus(), kEvent4Landed);
    EXPECT_EQ(timerText(stove), " 0");
    step();
    EXPECT_EQ(timerText(stove), "0.02");
}

TEST_F(FryingTest, TheEggCanBeTakenFromSixteenToSeventeenSecondsOfFrying) {
    struct Case {
        float seconds;
        Event4_Status afterTouch;
        bool taken;
    };
    // Both ends of the window count: 16.00 and 17.00 give the egg, while 15.99 is too early and
    // 17.01 too late.
    const Case cases[] = {
        {15.99f, kEvent4Frying, false},
        {16.00f, kEvent4Taken, true},
        {17.00f, kEvent4Taken, true},
        {17.01f, kEvent4Burnt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The 16.00 case ends with item 4 held, and a stove opened in that state has no egg, so
        // items and scene start over before each case.
        itemManager::shareItemManager()->setEventItem();
        director()->getRunningScene()->removeAllChildren();
        auto* stove = openStove();
        dragEggIntoPan();
        // The drag has already fried the egg for some frames, so just the remainder is added. The
        // exact comparison below matters because two of the cases lie 0.01 s outside the limits.
        fryFor(c.seconds - stove->getElapsed());
        ASSERT_EQ(stove->getElapsed(), c.seconds);
        const engine::Vec2 eggPoint = egg(stove, event4Layer::kEggTag)->getPosition();
        down(1, eggPoint);
        // Zero-length frames deliver the touch without adding time. A normal frame would carry
        // 17.00 past the limit.
        step(1, 0.0f);
        up(1, eggPoint);
        step(1, 0.0f);
        EXPECT_EQ(stove->getStatus(), c.afterTouch);
        EXPECT_EQ(isHeld(4), c.taken);
        EXPECT_EQ(egg(stove, event4Layer::kEggTag) == nullptr, c.taken);
        // A touch on the burnt egg stops the timer; the egg stays.
        const std::string shown = timerText(stove);
        step(5);
        // At 15.99 the touch does nothing and the timer runs on, so the text must change within
        // five frames; in the other cases it must stand still.
        EXPECT_EQ(timerText(stove) == shown, c.afterTouch != kEvent4Frying);
    }
}

TEST_F(FryingTest, TheRoomsEggMirrorsEachStateOfTheFrying) {
    struct Case {
        Event4_Status status;
        const char* image;  // null: the egg is gone
        engine::Vec2 position;
        bool smoking;
    };
    const engine::Vec2 raw(0.0f, 478.0f);
    const engine::Vec2 inPan(80.0f, 473.0f);
    // Each row sends one event to a newly made corner, so it shows the effect of that status
    // alone: Frying or Burnt without an earlier Landed leaves the raw egg in its place.
    const Case cases[] = {
        {kEvent4Raw, "closeup4_egg@2x.png", raw, false},
        {kEvent4Landed, "closeup4_fried_egg@2x.png", inPan, true},
        {kEvent4Frying, "closeup4_egg@2x.png", raw, false},
        {kEvent4Taken, nullptr, raw, false},
        {kEvent4Done, "closeup4_fried_egg_adust@2x.png", raw, false},
        {kEvent4Burnt, "closeup4_egg@2x.png", raw, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        director()->getRunningScene()->removeAllChildren();
        auto* corner = show(eventDrumLayer::create());
        Event4_Status status = c.status;
        // The status travels as a pointer to a local variable, and the corner has to act on it
        // during the call, as the first checks below run without a frame in between.
        director()->getEventDispatcher()->dispatchCustomEvent(event4Layer::kEventName, &status);
        auto* roomEgg = egg(corner, eventDrumLayer::kEggTag);
        ASSERT_EQ(roomEgg != nullptr, c.image != nullptr);
        if (roomEgg) {
            EXPECT_EQ(roomEgg->getResourceName(), c.image);
            EXPECT_EQ(roomEgg->getPosition(), c.position);
        }
        EXPECT_EQ(smokes(corner), c.smoking);
        step();
        if (roomEgg) {
            EXPECT_EQ(roomEgg->getChildByTag(eventDrumLayer::kSmokeTag) != nullptr, c.smoking);
        }
    }
}

TEST_F(FryingTest, TheRoomsEggSmokesBurnsAndStopsWithTheCloseUpsEgg) {
    auto* corner = show(eventDrumLayer::create());
    auto* stove = openStove();
    auto* roomEgg = egg(corner, eventDrumLayer::kEggTag);
    EXPECT_EQ(roomEgg->getScale(), 0.5f);
    dragEggIntoPan();
    EXPECT_TRUE(smokes(corner));
    EXPECT_EQ(roomEgg->getResourceName(), "closeup4_fried_egg@2x.png");

    // Brings the time to exactly 17 s, where the picture is still the good one; the single frame
    // after it goes past the limit and burns both eggs.
    fryFor(17.0f - stove->getElapsed());
    EXPECT_EQ(roomEgg->getResourceName(), "closeup4_fried_egg@2x.png");
    step();
    EXPECT_EQ(egg(stove, event4Layer::kEggTag)->getResourceName(), "closeup4_fried_egg_adust@2x.png");
    EXPECT_EQ(roomEgg->getResourceName(), "closeup4_fried_egg_adust@2x.png");
    EXPECT_TRUE(smokes(corner));

    tapEgg(stove);
    EXPECT_EQ(stove->getStatus(), kEvent4Burnt);
    EXPECT_FALSE(smokes(corner));
    EXPECT_FALSE(smokes(stove));
    EXPECT_FALSE(isHeld(4));
}

TEST_F(FryingTest, TakingTheFriedEggRemovesTheRoomsEggToo) {
    auto* corner = show(eventDrumLayer::create());
    auto* stove = openStove();
    dragEggIntoPan();
    fryFor(16.5f);
    tapEgg(stove);
    EXPECT_TRUE(isHeld(4));
    EXPECT_EQ(egg(corner, eventDrumLayer::kEggTag), nullptr);
    EXPECT_FALSE(smokes(corner));
}

TEST_F(FryingTest, LeavingAndReturningAfterEighteenSecondsShowsTheBurntEggStillCounting) {
    auto* stove = openStove();
    dragEggIntoPan();
    audio()->clearEffectHistory();
    tap(returnButtonOf(stove));
    ASSERT_EQ(room.fryingLeft, 1);
    EXPECT_EQ(effectCount("SE_button.mp3"), 1);
    // The room map hides the layer by scaling it to 0.
    stove->setScale(0.0f);
    stepSeconds(18.0f);
    EXPECT_EQ(stove->getStatus(), kEvent4Burnt);

    stove->setScale(1.0f);
    // Scale and showEvent4Layer together bring the stove back; after them the tap on the egg acts
    // again and stops the timer.
    stove->showEvent4Layer();
    step();
    EXPECT_EQ(egg(stove, event4Layer::kEggTag)->getResourceName(), "closeup4_fried_egg_adust@2x.png");
    const std::string before = timerText(stove);
    step();
    EXPECT_NE(timerText(stove), before);
    EXPECT_GT(std::stof(timerText(stove)), 18.0f);
    tapEgg(stove);
    const std::string stopped = timerText(stove);
    step(3);
    EXPECT_EQ(timerText(stove), stopped);
}

TEST_F(FryingTest, WhileHiddenOnlyTheLeavingSwipeActs) {
    auto* stove = openStove();
    dragEggIntoPan();
    fryFor(16.2f);
    swipeDown(engine::Vec2(320.0f, 900.0f));
    ASSERT_EQ(room.fryingLeft, 1);
    EXPECT_FALSE(stove->isShown());
    stove->setScale(0.0f);

    // Inside the window, but unseen: the egg stays in the pan.
    tapEgg(stove);
    EXPECT_FALSE(isHeld(4));
    EXPECT_EQ(stove->getStatus(), kEvent4Done);
    // Leaving is still heard after the stove has been left, so the counter goes from 1 to 2.
    swipeDown(engine::Vec2(100.0f, 900.0f));
    EXPECT_EQ(room.fryingLeft, 2);
}

TEST_F(FryingTest, AHiddenRawEggCannotBeDraggedIntoThePan) {
    auto* stove = openStove();
    swipeDown(engine::Vec2(320.0f, 900.0f));
    stove->setScale(0.0f);
    dragEggIntoPan();
    EXPECT_EQ(stove->getStatus(), kEvent4Raw);
    EXPECT_EQ(egg(stove, event4Layer::kEggTag)->getPosition(), event4Layer::eggHome());
}

TEST_F(FryingTest, WhileTheRoofIsOpenTouchesPassThroughUntouched) {
    // A listener below the stove stands in for the room.
    auto* below = engine::Node::create();
    director()->getRunningScene()->addChild(below, -1);
    int reachedBelow = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Counts the start of a touch and not its moves, so one gesture adds one: the drag and the
    // swipe below make 2.
    listener->onTouchBegan = [&reachedBelow](engine::Touch*, engine::Event*) { return ++reachedBelow > 0; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
    auto* stove = openStove();

    app()->closeUpLock = true;
    dragEggIntoPan();
    swipeDown(engine::Vec2(320.0f, 900.0f));
    EXPECT_EQ(stove->getStatus(), kEvent4Raw);
    EXPECT_EQ(egg(stove, event4Layer::kEggTag)->getPosition(), event4Layer::eggHome());
    EXPECT_EQ(room.fryingLeft, 0);
    EXPECT_EQ(reachedBelow, 2);

    app()->closeUpLock = false;
    // With the lock off the stove keeps even this touch away from the egg to itself, so the count
    // stays at 2.
    tap(engine::Vec2(600.0f, 1000.0f));
    EXPECT_EQ(reachedBelow, 2);
}

TEST_F(FryingTest, WithTheEggAlreadyHeldTheStoveIsEmpty) {
    // The item has to be held before the stove is created, since the egg is missing from the
    // start.
    itemManager::shareItemManager()->getEventItem(4, kEventGetItemSlot2);
    auto* stove = openStove();
    EXPECT_EQ(stove->getChildByTag(event4Layer::kEggTag), nullptr);
    dragEggIntoPan();
    EXPECT_EQ(stove->getStatus(), kEvent4Raw);
}

}  // namespace
