/*
 * Sends mice out of a hole with makeMouse and follows their sprites, the counter label and the
 * touch that starts them. A mouse steps out to x 2020, then walks left or right to a random target
 * and fades until its sprite is gone. Most tests put the layer alone on a bare scene and call
 * makeMouse directly; the last one finds it inside the real stage and taps it. The random
 * generator is shared, so a test that depends on a direction seeds it right before the mouse is
 * made.
 */
#include "room/mouseMoveLayer.h"

#include "StageFixture.h"

#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/services/Random.h"
#include "engine/text/Label.h"
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

const engine::Vec2 kHole(2000.0f, 696.0f);

class MouseMoveTest : public StageFixture {
protected:
    // A mouse hole on a running scene, as the room holds it.
    mouseMoveLayer* showMice() {
        director()->runWithScene(engine::Scene::create());
        step();
        auto* mice = mouseMoveLayer::create();
        director()->getRunningScene()->addChild(mice);
        return mice;
    }

    static std::string countText(mouseMoveLayer* mice) {
        return mice->getChildByTag<engine::Label*>(mouseMoveLayer::kCountLabelTag)->getString();
    }

    // The cast is unchecked and relies on kMouseTag being given to sprites alone. The pointers are
    // only good while the mice are still children of the layer, so ask again after stepping past
    // the end of a walk.
    static std::vector<engine::Sprite*> walkingMice(mouseMoveLayer* mice) {
        std::vector<engine::Sprite*> result;
        for (auto* child : mice->getChildren()) {
            if (child->getTag() == mouseMoveLayer::kMouseTag) result.push_back(static_cast<engine::Sprite*>(child));
        }
        return result;
    }

    // A seed whose first draw sends the mouse left of where it steps out (x 2020) or not.
    static uint32_t seedSendingMouse(bool left) {
        auto& random = engine::Random::getInstance();
        for (uint32_t seed = 1;; ++seed) {
            random.seed(seed);
            const float target = 2560.0f - static_cast<float>(random.nextInt(0, 799));
            if ((target <= kHole.x + 20.0f) == left) return seed;
        }
    }
};

TEST_F(MouseMoveTest, HolePlateAndCounterSitAboveEachOther) {
    auto* mice = showMice();
    auto* hole = mice->getChildByTag(mouseMoveLayer::kHoleTag);
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->getPosition(), kHole);
    auto* plate = mice->getChildByTag(mouseMoveLayer::kPlateTag);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->getPosition(), kHole + engine::Vec2(-4.0f, 75.0f));
    EXPECT_EQ(plate->getRotation(), -3.0f);
    EXPECT_EQ(plate->getLocalZOrder(), 2);
    auto* label = mice->getChildByTag<engine::Label*>(mouseMoveLayer::kCountLabelTag);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getPosition(), kHole + engine::Vec2(65.0f, 98.0f));
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2::ANCHOR_MIDDLE_RIGHT);
    EXPECT_EQ(label->getWidth(), 100.0f);
    EXPECT_EQ(label->getRotation(), -13.0f);
    EXPECT_EQ(label->getLocalZOrder(), 3);
}

TEST_F(MouseMoveTest, TheCounterShowsABareNumberUntilTheFirstMouseAndStopsAt99) {
    auto* mice = showMice();
    EXPECT_EQ(countText(mice), "0");
    mice->makeMouse();
    EXPECT_EQ(countText(mice), "1匹");
    // One mouse is already out, so 97 more make 98. The two after that would make 100, but the
    // count holds at 99 while the hundredth sprite still appears. No frame runs in between, so
    // none of them has walked off yet.
    for (int i = 0; i < 97; ++i) mice->makeMouse();
    EXPECT_EQ(countText(mice), "98匹");
    mice->makeMouse();
    mice->makeMouse();
    EXPECT_EQ(countText(mice), "99匹");
    EXPECT_EQ(mice->getMouseCount(), 99);
    EXPECT_EQ(walkingMice(mice).size(), 100u);
}

TEST_F(MouseMoveTest, AMouseStepsOutThenWalksOffAndFades) {
    auto* mice = showMice();
    engine::Random::getInstance().seed(seedSendingMouse(false));
    mice->makeMouse();
    auto mouse = walkingMice(mice);
    ASSERT_EQ(mouse.size(), 1u);
    EXPECT_EQ(mouse[0]->getPosition(), kHole + engine::Vec2(-10.0f, -10.0f));
    EXPECT_EQ(mouse[0]->getOpacity(), 100);
    EXPECT_NE(mouse[0]->getActionByTag(mouseMoveLayer::kWalkActionTag), nullptr);

    stepSeconds(0.5f);
    // The first half second carries the mouse from x 1990 to 2020, with its height staying between
    // 677 and 686.
    EXPECT_NEAR(mouse[0]->getPositionX(), kHole.x + 20.0f, 1.0f);
    EXPECT_LE(mouse[0]->getPositionY(), kHole.y - 10.0f);
    EXPECT_GE(mouse[0]->getPositionY(), kHole.y - 19.0f);
    EXPECT_NE(mouse[0]->getActionByTag(mouseMoveLayer::kWalkActionTag), nullptr);
    // rfind with position 0 tests for a prefix, whichever frame of the walk is showing.
    // "mouse_Rewalk", the walk to the left, does not begin with "mouse_walk", so the two cannot be
    // confused.
    EXPECT_EQ(mouse[0]->getResourceName().rfind("mouse_walk", 0), 0u);
    stepSeconds(0.55f);
    EXPECT_GT(mouse[0]->getPositionX(), kHole.x + 20.0f);
    EXPECT_LT(mouse[0]->getOpacity(), 255);
    stepSeconds(0.6f);
    // By 1.65 seconds the sprite has been removed, so the old pointer is left alone and the layer
    // is asked afresh.
    EXPECT_TRUE(walkingMice(mice).empty());
}

TEST_F(MouseMoveTest, AMouseHeadingLeftTurnsItsWalk) {
    auto* mice = showMice();
    engine::Random::getInstance().seed(seedSendingMouse(true));
    mice->makeMouse();
    auto* mouse = walkingMice(mice).at(0);
    stepSeconds(0.55f);
    EXPECT_NE(mouse->getActionByTag(mouseMoveLayer::kWalkActionTag), nullptr);
    EXPECT_EQ(mouse->getResourceName().rfind("mouse_Rewalk", 0), 0u);
    stepSeconds(0.3f);
    EXPECT_LT(mouse->getPositionX(), kHole.x + 20.0f);
}

TEST_F(MouseMoveTest, QuickTouchesSendSeveralMiceEachWithItsOwnWay) {
    auto* mice = showMice();
    engine::Random::getInstance().seed(7);
    for (int i = 0; i < 3; ++i) mice->makeMouse();
    stepSeconds(1.0f);
    const auto walking = walkingMice(mice);
    ASSERT_EQ(walking.size(), 3u);
    // All three start at the same spot in the same frame, so different x values after a second can
    // only come from different targets. The set drops equal values, and three left means no two
    // mice share a place.
    std::set<float> xs;
    for (auto* mouse : walking) xs.insert(mouse->getPositionX());
    EXPECT_EQ(xs.size(), 3u);
}

TEST_F(MouseMoveTest, TheStageHasTheHoleInItsRoomUnderATouch) {
    stageScene* stage = countingStage();
    auto* view = stage->getChildByTag<engine::ui::ScrollView*>(stageScene::kScrollViewTag);
    ASSERT_NE(view, nullptr);
    mouseMoveLayer* mice = nullptr;
    for (auto* child : view->getContainer()->getChildren()) {
        if (auto* found = dynamic_cast<mouseMoveLayer*>(child)) mice = found;
    }
    ASSERT_NE(mice, nullptr);
    EXPECT_EQ(mice->getLocalZOrder(), 3);
    EXPECT_EQ(mice->getContentSize(), view->getContentSize());

    // Scrolling by 1920 without animation brings the hole from x 2000 in the room to 80 on the
    // screen, which is where the tap goes. The sound history is cleared afterwards so that it
    // holds the tap's sound alone.
    view->setContentOffset(engine::Vec2(-1920.0f, 0.0f), false);
    step();
    audio()->clearEffectHistory();
    tap(kHole - engine::Vec2(1920.0f, 0.0f));
    EXPECT_EQ(mice->getMouseCount(), 1);
    EXPECT_EQ(audio()->getEffectHistory(), (std::vector<std::string>{"SE_button.mp3"}));
}

}  // namespace
