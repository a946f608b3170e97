/*
 * Drives the model aircraft close-up through touches and frame steps and checks what the layer
 * shows, remembers and hands over. Tapping squares builds a selection, a press on ON judges it,
 * and the set 0, 4, 8 opens the case so that the aircraft can be taken. Holding ON also fades a
 * map in, which needs no selection. Each test opens the close-up anew with openCloseUp(2) and
 * looks its nodes up by tag, while the positions below serve both as expected layout and as tap
 * targets.
 */
#include "RoomFixture.h"

#include "room/event2Layer.h"

#include "engine/render/Sprite.h"
#include "engine/ui/MenuItemToggle.h"

#include <vector>

namespace {

using ModelAircraftTest = RoomFixture;

const engine::Vec2 kOnButton(380.0f, 388.0f);
const engine::Vec2 kAircraft(320.0f, 578.0f);

// Squares run in rows of three, left to right and then downwards, 68 apart. Square 5 has column 5
// % 3 = 2 and row 5 / 3 = 1, which gives (276, 392). The row relies on integer division before the
// cast.
engine::Vec2 square(int i) {
    return engine::Vec2(static_cast<float>(i % 3) * 68.0f + 140.0f, 460.0f - static_cast<float>(i / 3) * 68.0f);
}

std::string imageOf(const engine::Node* node) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite ? sprite->getResourceName() : "<none>";
}

TEST_F(ModelAircraftTest, ChildrenAndSquaresSitWhereTheCaseIsDrawn) {
    roomStage();
    auto* layer = dynamic_cast<event2Layer*>(openCloseUp(2));
    ASSERT_NE(layer, nullptr);
    // The case is compared by the lower left corner of its box, the other nodes by their position.
    EXPECT_EQ(layer->getChildByTag(event2Layer::kCaseTag)->getBoundingBox().origin, engine::Vec2(65.0f, 494.0f));
    EXPECT_EQ(layer->getChildByTag(event2Layer::kAircraftTag)->getPosition(), kAircraft);
    EXPECT_EQ(layer->getChildByTag(event2Layer::kBaseTag)->getPosition(), engine::Vec2(320.0f, 478.0f));
    EXPECT_EQ(layer->getChildByTag(event2Layer::kMapTag)->getPosition(), engine::Vec2(520.0f, 488.0f));
    EXPECT_EQ(layer->getChildByTag(event2Layer::kMapTag)->getOpacity(), 0);
    EXPECT_EQ(layer->getChildByTag(event2Layer::kOnButtonTag)->getPosition(), kOnButton);
    for (int i = 0; i < event2Layer::kSquareCount; ++i) {
        auto* menu = layer->getChildByTag(event2Layer::kFirstSquareMenuTag + i);
        ASSERT_NE(menu, nullptr) << i;
        EXPECT_EQ(menu->getPosition(), square(i)) << i;
        EXPECT_NE(menu->getChildByTag(event2Layer::kFirstSquareTag + i), nullptr) << i;
    }
}

TEST_F(ModelAircraftTest, SelectionIsOrderFreeAndTheRightSetOpensTheCase) {
    roomStage();
    auto* layer = dynamic_cast<event2Layer*>(openCloseUp(2));
    ASSERT_NE(layer, nullptr);
    // One square too few, then one too many: ON only shows the map while held.
    for (int i : {8, 0}) tap(square(i));
    tap(kOnButton);
    EXPECT_EQ(layer->getState(), event2Layer::kCaseClosed);
    // The selection is now 8, 0, 4, 1: the right three are in it, but the extra square 1 still
    // keeps the case closed.
    for (int i : {4, 1}) tap(square(i));
    tap(kOnButton);
    EXPECT_EQ(layer->getState(), event2Layer::kCaseClosed);
    // Off and on again keeps a square once.
    for (int i : {1, 4, 4}) tap(square(i));
    EXPECT_EQ(layer->getSelection().size(), 3u);
    tap(kOnButton);
    EXPECT_EQ(layer->getState(), event2Layer::kCaseOpened);
    stepSeconds(0.5f);
    EXPECT_EQ(layer->getChildByTag(event2Layer::kCaseTag), nullptr);

    EXPECT_NE(layer->getChildByTag(event2Layer::kAircraftSparkleTag), nullptr);

    tap(kAircraft);
    EXPECT_EQ(layer->getState(), event2Layer::kAircraftTaken);
    EXPECT_EQ(taken(), std::vector<int>{2});
    // Nothing sparkles over the empty stand.
    EXPECT_EQ(layer->getChildByTag(event2Layer::kAircraftSparkleTag), nullptr);
    tap(kAircraft);
    EXPECT_EQ(taken(), std::vector<int>{2});
    // The grid still works; a further right press has nothing left to open.
    tap(kOnButton);
    EXPECT_EQ(layer->getState(), event2Layer::kCaseOpened);
    tap(kAircraft);
    EXPECT_EQ(taken(), std::vector<int>{2});
}

TEST_F(ModelAircraftTest, OnChecksOncePerPressWhileItIsHeld) {
    roomStage();
    auto* layer = dynamic_cast<event2Layer*>(openCloseUp(2));
    ASSERT_NE(layer, nullptr);
    for (int i : {0, 4}) tap(square(i));
    // These touches are queued by hand because the finger has to stay down across several frames;
    // each queued event needs a step before its effect is checked.
    auto* input = director()->getInputQueue();
    input->pushTouchBegan(4, kOnButton);
    step();
    // The set becomes right while ON is held: a second finger on ON checks nothing.
    tap(square(8));
    input->pushTouchBegan(5, kOnButton);
    step();
    EXPECT_EQ(layer->getState(), event2Layer::kCaseClosed);
    // Both fingers must be lifted before the last tap, which is then a new press and finds 0, 4, 8
    // selected.
    input->pushTouchEnded(5, kOnButton);
    input->pushTouchEnded(4, kOnButton);
    step();
    tap(kOnButton);
    EXPECT_EQ(layer->getState(), event2Layer::kCaseOpened);
}

TEST_F(ModelAircraftTest, HeldOnFadesTheMapInThenPulsesAndLeavingHidesItAtOnce) {
    roomStage();
    auto* layer = dynamic_cast<event2Layer*>(openCloseUp(2));
    ASSERT_NE(layer, nullptr);
    auto* map = layer->getChildByTag(event2Layer::kMapTag);
    auto* input = director()->getInputQueue();
    input->pushTouchBegan(4, kOnButton);
    step();
    EXPECT_EQ(imageOf(layer->getChildByTag(event2Layer::kOnButtonTag)), "closeup1_on_button_push@2x.png");
    // One step a frame from the press on: 255 frames to full strength.
    EXPECT_EQ(layer->getMapOpacity(), 1);
    step(254);
    EXPECT_EQ(layer->getMapOpacity(), 255);
    EXPECT_EQ(map->getOpacity(), 255);
    // After full strength the opacity drops to 225 and climbs by one a frame again: 30 steps reach
    // 255 and the next one drops back, a pulse of 31 frames.
    step();
    EXPECT_EQ(layer->getMapOpacity(), 225);
    step(30);
    EXPECT_EQ(layer->getMapOpacity(), 255);
    step();
    EXPECT_EQ(layer->getMapOpacity(), 225);
    // The finger slides 60 above the button's centre without being lifted, so the map must vanish
    // because ON was left, not because the touch ended.
    input->pushTouchMoved(4, kOnButton + engine::Vec2(0.0f, 60.0f));
    step();
    EXPECT_EQ(layer->getMapOpacity(), 0);
    EXPECT_FALSE(map->isVisible());
    EXPECT_EQ(imageOf(layer->getChildByTag(event2Layer::kOnButtonTag)), "closeup1_on_button@2x.png");
    step(5);
    EXPECT_EQ(layer->getMapOpacity(), 0);
    input->pushTouchEnded(4, kOnButton + engine::Vec2(0.0f, 60.0f));
    step();
}

TEST_F(ModelAircraftTest, AStrokeBegunOnOnNeverClosesButASwipeElsewhereDoes) {
    roomStage();
    auto* layer = dynamic_cast<event2Layer*>(openCloseUp(2));
    ASSERT_NE(layer, nullptr);
    tap(engine::Vec2(kOnButton.x, 900.0f));
    // Both drags go downwards over nearly the same distance, 188 here and 200 below, so what
    // separates them is where they begin.
    drag(kOnButton, engine::Vec2(kOnButton.x, 200.0f));
    stepSeconds(0.3f);
    EXPECT_EQ(map_->getChildByTag(itemMapLayer::kEvent2Tag), layer);
    drag(engine::Vec2(560.0f, 900.0f), engine::Vec2(560.0f, 700.0f));
    stepSeconds(0.3f);
    EXPECT_EQ(map_->getChildByTag(itemMapLayer::kEvent2Tag), nullptr);
    EXPECT_TRUE(scrollView()->isTouchEnabled());
}

}  // namespace
