/*
 * Puts several fingers on a table of dishes and checks when holding them clears it and brings out
 * the trumpet. Touches enter through the engine's input queue and take effect in a later step, so
 * some tests step between fingers while others push several into one frame. Three dishes held
 * together crack the lobster, whereas a lifted or cancelled touch sends the dishes home.
 */
#include "CloseUpFixture.h"

#include "room/event6Layer.h"

#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

namespace {

// The table lies at (600, 0) in the room; here the room is the screen.
const engine::Vec2 kTable(600.0f, 0.0f);
// A touch point is the dish's place on the table moved by the table's own position: the chicken at
// (110, 488) is touched at (710, 488). Expectations on getPosition() leave this offset out,
// because a child's position is relative to its parent.
const engine::Vec2 kChicken = kTable + engine::Vec2(110.0f, 488.0f);
const engine::Vec2 kMeat = kTable + engine::Vec2(210.0f, 618.0f);
const engine::Vec2 kHam = kTable + engine::Vec2(300.0f, 468.0f);
const engine::Vec2 kTrumpet = kTable + engine::Vec2(440.0f, 658.0f);

class BanquetTest : public CloseUpFixture {
protected:
    // Tests that change the tutorial flag, the lock or the held items do so before calling this,
    // so that the table is built and shown in that state.
    event6Layer* setTable() {
        auto* table = event6Layer::create();
        table->setContentSize(engine::Size(200.0f, 200.0f));
        table->setPosition(kTable);
        return show(table);
    }

    // Leaves fingers 1 and 2 down, one dish short of a clear. Both ids stay in use afterwards, so
    // a further finger needs another id.
    static void holdTwo() {
        down(1, kChicken);
        step();
        down(2, kMeat);
        step();
    }

    // The lobster has no flag to ask, so its state is read from the name of its picture. The table
    // must still have its lobster child.
    static bool lobsterBroken(event6Layer* table) {
        return table->getChildByTag<engine::Sprite*>(event6Layer::kLobsterTag)->getResourceName() ==
               "lobster_break@2x.png";
    }
};

TEST_F(BanquetTest, DishesLieAtHomeAndAFingerLiftsOne) {
    auto* table = setTable();
    auto* chicken = table->getChildByTag<event6ItemSprite*>(event6Layer::kChickenTag);
    ASSERT_NE(chicken, nullptr);
    EXPECT_EQ(chicken->index, 0);
    EXPECT_EQ(table->getChildByTag<event6ItemSprite*>(event6Layer::kHamTag)->index, 2);
    EXPECT_EQ(table->getChildByTag(event6Layer::kLobsterTag)->getPosition(), engine::Vec2(410.0f, 668.0f));
    // Drops earlier sounds so that the count below covers the lift alone.
    audio()->clearEffectHistory();
    down(1, kChicken);
    step();
    // A held dish is shown 30 higher than it lies, 518 instead of 488, and the release below takes
    // it back to 488.
    EXPECT_EQ(chicken->getPosition(), engine::Vec2(110.0f, 518.0f));
    EXPECT_TRUE(chicken->held);
    EXPECT_EQ(effectCount("SE_button.mp3"), 1);
    up(1, kChicken);
    step();
    EXPECT_EQ(chicken->getPosition(), engine::Vec2(110.0f, 488.0f));
    EXPECT_FALSE(chicken->held);
}

TEST_F(BanquetTest, OneFingerTouchingTheDishesInTurnNeverClearsTheTable) {
    auto* table = setTable();
    // Each tap ends before the next one begins, so never more than one dish is held, although all
    // three have been touched.
    for (const engine::Vec2& dish : {kChicken, kMeat, kHam}) tap(dish);
    step(3);
    EXPECT_FALSE(table->isCleared());
    EXPECT_EQ(table->getHeldCount(), 0);
}

TEST_F(BanquetTest, AThirdFingerOnTheHamClearsTheTableOnTheNextCheck) {
    auto* table = setTable();
    holdTwo();
    EXPECT_EQ(table->getHeldCount(), 2);
    down(3, kHam);
    step();
    EXPECT_TRUE(table->isCleared());
    EXPECT_TRUE(lobsterBroken(table));
    auto* trumpet = table->getChildByTag(event6Layer::kTrumpetTag);
    ASSERT_NE(trumpet, nullptr);
    EXPECT_EQ(trumpet->getPosition(), engine::Vec2(440.0f, 658.0f));
    // The three fingers leave before the trumpet is tapped, so the tap is not a fourth finger
    // beside them. The trumpet is still there to take, which shows that a clear outlasts the
    // holding.
    input()->pushTouches(engine::TouchPhase::ENDED, {{1, kChicken}, {2, kMeat}, {3, kHam}});
    step();

    tap(kTrumpet);
    // Taking the trumpet has two effects: item 6 is held and the sprite leaves the table.
    EXPECT_TRUE(isHeld(6));
    EXPECT_EQ(table->getChildByTag(event6Layer::kTrumpetTag), nullptr);
}

TEST_F(BanquetTest, AThirdFingerLiftedInTheFrameItLandsDoesNotClear) {
    auto* table = setTable();
    holdTwo();
    // Landing and lifting are handled in the same step, ahead of the check that would clear the
    // table. A clear made directly in the touch handler would fail here.
    down(3, kHam);
    up(3, kHam);
    step();
    EXPECT_FALSE(table->isCleared());
    // The count is zero and not two, although fingers 1 and 2 are still down: one lifted finger
    // drops the other dishes as well.
    EXPECT_EQ(table->getHeldCount(), 0);
}

TEST_F(BanquetTest, ASecondFingerOnAHeldDishIsNotCountedAgain) {
    auto* table = setTable();
    holdTwo();
    // The chicken is already lifted, so the point is moved up by the same 30 to land on it where
    // it is now shown.
    down(3, kChicken + engine::Vec2(0.0f, 30.0f));
    step();
    EXPECT_EQ(table->getHeldCount(), 2);
    EXPECT_FALSE(table->isCleared());
}

TEST_F(BanquetTest, ACancelledTouchDropsTheDishes) {
    auto* table = setTable();
    holdTwo();
    input()->pushCancelAllTouches();
    step();
    EXPECT_EQ(table->getHeldCount(), 0);
    EXPECT_EQ(table->getChildByTag(event6Layer::kMeatTag)->getPosition(), engine::Vec2(210.0f, 618.0f));
    // Back from the background, two new fingers and a third do not make five.
    down(4, kHam);
    step();
    // Had the two cancelled fingers still counted, the ham would make three and clear the table. A
    // count of one shows that counting began again from nothing.
    EXPECT_FALSE(table->isCleared());
    EXPECT_EQ(table->getHeldCount(), 1);
}

TEST_F(BanquetTest, TheTableIgnoresTouchesDuringTheTutorialAndWhileTheRoofIsOpen) {
    struct Case {
        bool tutorialDone;
        bool roofOpen;
    };
    // Each case breaks just one of the two conditions, an unfinished tutorial or an open roof,
    // which shows that either one alone is enough to block the touches.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        // Removes the table of the previous case, so that only the new one can receive the
        // touches.
        director()->getRunningScene()->removeAllChildren();
        app()->setCheckedTutorial(c.tutorialDone);
        app()->closeUpLock = c.roofOpen;
        auto* table = setTable();
        input()->pushTouches(engine::TouchPhase::BEGAN, {{1, kChicken}, {2, kMeat}, {3, kHam}});
        step(2);
        EXPECT_EQ(table->getHeldCount(), 0);
        EXPECT_FALSE(table->isCleared());
        // Finger ids 1 to 3 are used again in the next case, so they must not remain down.
        input()->pushCancelAllTouches();
        step();
    }
}

TEST_F(BanquetTest, WithTheTrumpetHeldTheLobsterStillCracksButShowsNothing) {
    // Item 6 is the one the trumpet gives, so holding it beforehand is what keeps the trumpet from
    // appearing.
    itemManager::shareItemManager()->getEventItem(6, kEventGetItemSlot0);
    auto* table = setTable();
    input()->pushTouches(engine::TouchPhase::BEGAN, {{1, kChicken}, {2, kMeat}, {3, kHam}});
    step();
    EXPECT_TRUE(lobsterBroken(table));
    EXPECT_EQ(table->getChildByTag(event6Layer::kTrumpetTag), nullptr);
}

}  // namespace
