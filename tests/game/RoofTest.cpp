/*
 * Plays the roof close-up through touches and frame steps, then checks what it displays and what
 * it reports to the room. The usual path has a fixed order: opening the cage sets item flag 7, a
 * second touch opens the inside view, and taking the belt there makes item 7 held and starts a
 * countdown that locks the arrow until zero. The fixture's room records departures in roofLeft,
 * false by the ordinary way and true by the two-finger shortcut. Flag and held item outlive the
 * layer, so a newly created roof is built from them.
 */
#include "CloseUpFixture.h"

#include "app/customButton.h"
#include "room/event7Layer.h"
#include "room/event7SubLayer.h"

#include "engine/render/Sprite.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The cage is touched at a lower point once open, since opening it moves its sprite to y = 420.
// The belt's point is meant for the inside view, so that view has to be up first.
const engine::Vec2 kClosedCage(195.0f, 600.0f);
const engine::Vec2 kOpenCage(195.0f, 500.0f);
const engine::Vec2 kBelt(320.0f, 418.0f);

class RoofTest : public CloseUpFixture {
protected:
    // The room becomes the delegate before any touch is sent, so a departure during the test ends
    // up in roofLeft.
    event7Layer* openRoof() {
        auto* roof = show(event7Layer::create());
        roof->setDelegate(&room);
        return roof;
    }

    // Looks only among the container's direct children and gives null for an absent tag, which the
    // tests use to prove that a node is gone. The cage's inside view and the shortcut area hang on
    // the roof itself and are looked up there instead.
    static engine::Node* inContainer(event7Layer* roof, int tag) {
        return roof->getChildByTag(event7Layer::kContainerTag)->getChildByTag(tag);
    }
    // An empty name means the node is absent or is not a sprite, so comparing with a file name
    // also checks that the sprite exists.
    static std::string imageOf(event7Layer* roof, int tag) {
        auto* sprite = dynamic_cast<engine::Sprite*>(inContainer(roof, tag));
        return sprite ? sprite->getResourceName() : "";
    }
    static customButton* downArrow(event7Layer* roof) {
        return dynamic_cast<customButton*>(inContainer(roof, event7Layer::kDownArrowTag));
    }
    static std::string counterText(event7Layer* roof) {
        auto* label = dynamic_cast<engine::Label*>(inContainer(roof, event7Layer::kCounterLabelTag));
        return label ? label->getString() : "";
    }

    // Out of the cage with the pigeon, into the cage, the belt taken (the trap's first
    // frame runs at once) and the inside view closed again.
    static void springTrap(event7Layer* roof) {
        tap(kClosedCage);
        // A full second outlasts the pigeon's way out, which is over within 0.8 seconds of the
        // touch.
        stepSeconds(1.0f);
        tap(kOpenCage);
        stepSeconds(0.3f);
        auto* inside = roof->getChildByTag(event7Layer::kCageCloseUpTag);
        // A failed ASSERT returns from this helper only, and the calling test carries on after it.
        // It also requires the helper to return void.
        ASSERT_NE(inside, nullptr);
        tapNow(kBelt);
        // One frame has already been taken off the twenty seconds by the time the label is read,
        // hence 19.98 and not 20.00.
        ASSERT_EQ(counterText(roof), "19.98");
        tap(returnButtonOf(inside));
        stepSeconds(0.3f);
        ASSERT_EQ(roof->getChildByTag(event7Layer::kCageCloseUpTag), nullptr);
    }

    // Two fingers down together, then both (or only the first) dragged right.
    static void twoFingerDrag(float firstDx, float secondDx) {
        const engine::Vec2 first(150.0f, 800.0f);
        const engine::Vec2 second(150.0f, 650.0f);
        input()->pushTouches(engine::TouchPhase::BEGAN, {{1, first}, {2, second}});
        step();
        // Ten equal moves, one per frame: a distance of 150 advances the finger 15 at a time, from
        // x = 150 to x = 300. A distance of 0 still sends that finger's moves, but in place.
        for (int i = 1; i <= 10; ++i) {
            const float t = static_cast<float>(i) / 10.0f;
            input()->pushTouches(engine::TouchPhase::MOVED, {{1, first + engine::Vec2(firstDx * t, 0.0f)},
                                                             {2, second + engine::Vec2(secondDx * t, 0.0f)}});
            step();
        }
        input()->pushCancelAllTouches();
        step();
    }
};

TEST_F(RoofTest, TheRoofOpensWithThePigeonCaged) {
    auto* roof = openRoof();
    auto* background = inContainer(roof, event7Layer::kRoofBackgroundTag);
    EXPECT_EQ(background->getAnchorPoint(), engine::Vec2(1.0f, 0.0f));
    EXPECT_EQ(background->getPosition(), engine::Vec2(640.0f, 0.0f));
    EXPECT_EQ(inContainer(roof, event7Layer::kRoofPanelTag)->getPosition(), engine::Vec2(10.0f, 145.0f));
    EXPECT_EQ(imageOf(roof, event7Layer::kCageTag), "cage_close@2x.png");
    EXPECT_EQ(inContainer(roof, event7Layer::kCagedPigeonTag)->getPosition(), engine::Vec2(195.0f, 518.0f));
    EXPECT_NE(inContainer(roof, event7Layer::kCageShadowTag), nullptr);
    EXPECT_EQ(inContainer(roof, event7Layer::kCageSparkleTag), nullptr);
    auto* arrow = downArrow(roof);
    EXPECT_EQ(arrow->getRotation(), 180.0f);
    EXPECT_EQ(arrow->getPosition(), engine::Vec2(210.0f, 170.0f));
    tap(onScreen(arrow));
    // Comparing the whole vector checks the value and also that the room was told exactly once.
    EXPECT_EQ(room.roofLeft, (std::vector<bool>{false}));
}

TEST_F(RoofTest, TouchingTheCageLetsThePigeonOutAndHidesTheWayDown) {
    auto* roof = openRoof();
    audio()->clearEffectHistory();
    tap(kClosedCage);
    EXPECT_EQ(effectCount("SE_button.mp3"), 1);
    EXPECT_TRUE(itemManager::shareItemManager()->getItemFlag(7));
    EXPECT_EQ(imageOf(roof, event7Layer::kCageTag), "cage_open@2x.png");
    EXPECT_EQ(inContainer(roof, event7Layer::kCageTag)->getPositionY(), 420.0f);
    // Hidden and disabled are checked separately because they part ways later: during the
    // countdown the arrow is visible but still disabled.
    EXPECT_FALSE(downArrow(roof)->isVisible());
    EXPECT_FALSE(downArrow(roof)->isEnabled());
    EXPECT_NE(inContainer(roof, event7Layer::kCageSparkleTag), nullptr);
    stepSeconds(0.8f);
    EXPECT_EQ(inContainer(roof, event7Layer::kCagedPigeonTag), nullptr);
}

TEST_F(RoofTest, TwoFingersOnTheOpenCageOpenOneInsideView) {
    auto* roof = openRoof();
    tap(kClosedCage);
    stepSeconds(1.0f);
    // Both touches arrive in one batch, so the second is handled before a frame has passed since
    // the first.
    input()->pushTouches(engine::TouchPhase::BEGAN, {{1, kOpenCage}, {2, kOpenCage + engine::Vec2(20.0f, 0.0f)}});
    step();
    int insideViews = 0;
    // Counts by type, because a lookup by tag returns a single child and would not reveal a second
    // view.
    for (auto* child : roof->getChildren()) insideViews += dynamic_cast<event7SubLayer*>(child) ? 1 : 0;
    EXPECT_EQ(insideViews, 1);
}

TEST_F(RoofTest, TheBeltSpringsTheTrapThatRunsTwentySecondsToZero) {
    auto* roof = openRoof();
    springTrap(roof);
    EXPECT_TRUE(isHeld(7));
    EXPECT_TRUE(roof->isTrapRunning());
    EXPECT_EQ(inContainer(roof, event7Layer::kCageSparkleTag), nullptr);
    EXPECT_EQ(inContainer(roof, event7Layer::kCageShadowTag), nullptr);
    EXPECT_NE(inContainer(roof, event7Layer::kReturningPigeonTag), nullptr);
    EXPECT_TRUE(downArrow(roof)->isVisible());
    EXPECT_FALSE(downArrow(roof)->isEnabled());
    // Half a second after the belt the panel slides shut.
    stepSeconds(0.2f);
    EXPECT_EQ(imageOf(roof, event7Layer::kRoofPanelTag), "roof_close@2x.png");
    EXPECT_EQ(inContainer(roof, event7Layer::kRoofPanelTag)->getPositionX(), 210.0f);

    // The closed roof and the arrow do nothing while the counter runs.
    tap(engine::Vec2(210.0f, 145.0f));
    tap(onScreen(downArrow(roof)));
    EXPECT_TRUE(room.roofLeft.empty());

    // About half a second of the countdown is already gone, so twenty more seconds are sure to
    // pass its end.
    stepSeconds(20.0f);
    EXPECT_FALSE(roof->isTrapRunning());
    EXPECT_EQ(counterText(roof), "0.00");
    EXPECT_EQ(imageOf(roof, event7Layer::kRoofPanelTag), "roof_open@2x.png");
    EXPECT_EQ(inContainer(roof, event7Layer::kRoofPanelTag)->getPositionX(), 10.0f);
    EXPECT_TRUE(downArrow(roof)->isEnabled());
    stepSeconds(0.8f);
    EXPECT_EQ(inContainer(roof, event7Layer::kReturningPigeonTag), nullptr);
    // The roof's area stays where the closed panel was.
    tap(engine::Vec2(300.0f, 100.0f));
    // The single entry comes from this last tap; the two made during the countdown were dropped,
    // not kept for later.
    EXPECT_EQ(room.roofLeft, (std::vector<bool>{false}));
}

TEST_F(RoofTest, TheCounterNeverShowsANegativeValue) {
    auto* roof = openRoof();
    springTrap(roof);
    std::string last;
    // Goes frame by frame because the last frame can take off more than is left, and the text must
    // then stop at 0.00.
    while (roof->isTrapRunning()) {
        step();
        last = counterText(roof);
        ASSERT_NE(last.front(), '-');
    }
    EXPECT_EQ(last, "0.00");
}

TEST_F(RoofTest, ATwoFingerSwipeRightRevealsTheShortcut) {
    struct Case {
        float firstDx;
        float secondDx;
        bool shortcut;
    };
    // Both fingers have to travel far enough: 150 each is sufficient, 100 each is not, and one
    // finger's 150 does not make up for the other standing still.
    const Case cases[] = {
        {150.0f, 150.0f, true}, {150.0f, 0.0f, false}, {0.0f, 150.0f, false}, {100.0f, 100.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstDx);
        SCOPED_TRACE(c.secondDx);
        // Clears the previous case's roof, so a shortcut it revealed cannot count for the next
        // one.
        director()->getRunningScene()->removeAllChildren();
        auto* roof = openRoof();
        twoFingerDrag(c.firstDx, c.secondDx);
        EXPECT_EQ(roof->isShortcutShown(), c.shortcut);
    }
}

TEST_F(RoofTest, OneFingerMovingRightIsNotTheShortcut) {
    auto* roof = openRoof();
    down(1, engine::Vec2(100.0f, 800.0f));
    step();
    // The finger covers 400 in total, well beyond the 150 that is enough with two, so distance
    // cannot be what keeps the shortcut hidden.
    for (float x = 120.0f; x <= 500.0f; x += 20.0f) {
        move(1, engine::Vec2(x, 800.0f));
        step();
    }
    up(1, engine::Vec2(500.0f, 800.0f));
    step();
    EXPECT_FALSE(roof->isShortcutShown());
}

TEST_F(RoofTest, TheShortcutSlidesTheRoofAsideAndAnyTouchThenLeavesWithSuccess) {
    auto* roof = openRoof();
    // Opening the cage hides the arrow, so this also shows that the shortcut works while the
    // ordinary way down is gone.
    tap(kClosedCage);
    twoFingerDrag(200.0f, 200.0f);
    ASSERT_TRUE(roof->isShortcutShown());
    EXPECT_NE(roof->getChildByTag(event7Layer::kShortcutAreaTag), nullptr);
    stepSeconds(0.6f);
    EXPECT_EQ(roof->getChildByTag(event7Layer::kContainerTag)->getPosition(), engine::Vec2(960.0f, 568.0f));
    audio()->clearEffectHistory();
    tap(engine::Vec2(400.0f, 568.0f));
    EXPECT_EQ(room.roofLeft, (std::vector<bool>{true}));
    EXPECT_EQ(effectCount("SE_button.mp3"), 1);
}

TEST_F(RoofTest, AfterTheBeltTheRoofReopensWithNoTrap) {
    auto* first = openRoof();
    springTrap(first);
    // The first roof is removed with its countdown still running. The new one must show the state
    // after the trap, with the arrow usable, and not resume the count.
    director()->getRunningScene()->removeAllChildren();

    auto* roof = openRoof();
    EXPECT_FALSE(roof->isTrapRunning());
    EXPECT_EQ(inContainer(roof, event7Layer::kCounterLabelTag), nullptr);
    EXPECT_EQ(imageOf(roof, event7Layer::kCageTag), "cage_open@2x.png");
    EXPECT_EQ(inContainer(roof, event7Layer::kCageTag)->getPositionY(), 420.0f);
    EXPECT_EQ(inContainer(roof, event7Layer::kCagedPigeonTag), nullptr);
    EXPECT_EQ(inContainer(roof, event7Layer::kCageShadowTag), nullptr);
    EXPECT_EQ(inContainer(roof, event7Layer::kCageSparkleTag), nullptr);
    EXPECT_EQ(imageOf(roof, event7Layer::kRoofPanelTag), "roof_open@2x.png");
    EXPECT_TRUE(downArrow(roof)->isVisible());
    EXPECT_TRUE(downArrow(roof)->isEnabled());
    // The open, empty cage shows nothing more.
    tap(kOpenCage);
    EXPECT_EQ(roof->getChildByTag(event7Layer::kCageCloseUpTag), nullptr);
}

TEST_F(RoofTest, ACageLeftWithTheBeltInsideSparklesOnTheNextVisit) {
    // Flag 7 without the held item stands for a cage opened earlier whose belt was not taken.
    itemManager::shareItemManager()->setItemFlag(7);
    auto* roof = openRoof();
    EXPECT_NE(inContainer(roof, event7Layer::kCageSparkleTag), nullptr);
    tap(kOpenCage);
    stepSeconds(0.3f);
    auto* inside = roof->getChildByTag(event7Layer::kCageCloseUpTag);
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->getScale(), 1.0f);
    tap(returnButtonOf(inside));
    stepSeconds(0.3f);
    EXPECT_EQ(roof->getChildByTag(event7Layer::kCageCloseUpTag), nullptr);
    // Looking inside and returning does not take the belt; only touching it does.
    EXPECT_FALSE(isHeld(7));
}

}  // namespace
