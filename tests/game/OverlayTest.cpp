/*
 * Drives a running stage with simulated taps and frame steps, and checks who receives a touch
 * while an overlay is up. A counting layer placed below the overlays shows whether a touch got
 * through, and the fixture's effect history shows which sounds played. Time moves only when a test
 * steps it, so the order of taps, steps and expectations is part of what is tested.
 */
#include "StageFixture.h"

#include "app/customButton.h"
#include "stage/escapeFinishLayer.h"
#include "stage/escapeParticleLayer.h"
#include "stage/pauseLayer.h"

#include "engine/core/Layer.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/render/Sprite.h"

#include <vector>

namespace {

// Stands in for the room and the item list: a layer under the overlays that counts the
// touches that reach it.
class TouchCounter : public engine::Layer {
public:
    static TouchCounter* create() { return engine::createAutoreleased<TouchCounter>(); }
    bool init() override {
        if (!Layer::init()) return false;
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++touches;
            // Returning true claims the touch, as the real room would. The scene graph priority
            // ties the listener to this layer's place in the drawing order, so an overlay in front
            // gets the touch first and can swallow it before it is counted.
            return true;
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
        return true;
    }
    int touches = 0;
};

class OverlayTest : public StageFixture {
protected:
    TouchCounter* addRoomStandIn(stageScene* stage) {
        auto* room = TouchCounter::create();
        stage->addChild(room, 2);
        return room;
    }
    // Gives the children of the first particle layer found. Zero can mean an empty layer or no
    // layer at all, so a test that expects zero should first have seen a higher count.
    static std::size_t particleCount(stageScene* stage) {
        for (auto* child : stage->getChildren()) {
            if (dynamic_cast<escapeParticleLayer*>(child)) return child->getChildrenCount();
        }
        return 0;
    }
};

TEST_F(OverlayTest, StartAndFinishOverlaysKeepTouchesFromTheRoomButNotFromTheParticles) {
    stageScene* stage = startStage();
    TouchCounter* room = addRoomStandIn(stage);
    stepSeconds(0.5f);
    tap({320.0f, 400.0f});
    EXPECT_EQ(room->touches, 0);
    EXPECT_EQ(particleCount(stage), 1u);

    stage->finishEscapeStartAnimation();
    step();
    tap({320.0f, 400.0f});
    EXPECT_EQ(room->touches, 1);

    // Running the clock out by hand brings up the finish overlay without playing the whole stage.
    app()->remainingTime = 0.0f;
    step(2);
    ASSERT_TRUE(stage->isTimeUp());
    tap({320.0f, 400.0f});
    EXPECT_EQ(room->touches, 1);
    // One burst per tap, including the two taps the overlays kept from the room: three taps, three
    // bursts.
    EXPECT_EQ(particleCount(stage), 3u);
    // Spent bursts go away by themselves rather than piling up for the rest of the stage.
    stepSeconds(1.0f);
    EXPECT_EQ(particleCount(stage), 0u);
}

TEST_F(OverlayTest, PopupButtonsAnswerOnTouchEndAndPlayTheButtonSound) {
    stageScene* stage = countingStage();
    TouchCounter* room = addRoomStandIn(stage);
    stage->pause();
    step();
    auto* frame = stage->getChildByTag(stageScene::kPauseLayerTag)->getChildByTag(pauseLayer::kFrameTag);
    ASSERT_NE(frame, nullptr);
    std::vector<engine::Vec2> buttons;
    // Child positions are relative to the frame while taps are in screen points, hence the
    // conversion. Index 0 leads back to the menu and index 1 plays on.
    for (auto* child : frame->getChildren()) buttons.push_back(frame->convertToWorldSpace(child->getPosition()));
    ASSERT_EQ(buttons.size(), 2u);

    tap({30.0f, 100.0f});  // outside the frame: taken by the popup, nothing happens
    EXPECT_EQ(room->touches, 0);
    EXPECT_EQ(effectCount("SE_button.mp3"), 0);

    tap(buttons[1]);  // play on
    EXPECT_EQ(effectCount("SE_button.mp3"), 1);
    stepSeconds(0.2f);
    EXPECT_EQ(stage->getChildByTag(stageScene::kPauseLayerTag), nullptr);
    EXPECT_EQ(director()->getRunningScene(), stage->getParent());

    stage->pause();
    step();
    engine::Scene* leaving = director()->getRunningScene();
    // The director lets go of the old scene when it changes scenes. Holding a reference keeps it,
    // and the stage inside it, valid for the expectations that follow; the release at the end
    // balances it.
    leaving->retain();
    tap(buttons[0]);  // back to the menu
    stepSeconds(0.2f);
    EXPECT_EQ(effectCount("SE_button.mp3"), 2);
    EXPECT_NE(director()->getRunningScene(), leaving);
    // Leaving runs the engine's own pausing on exit, never the stage's cancel operation.
    EXPECT_EQ(stage->getChildByTag(stageScene::kPauseLayerTag), nullptr);
    leaving->release();
}

TEST_F(OverlayTest, TimeUpLettersLandFromRightToLeftAndFlyOutBeforeTheHandOver) {
    auto* scene = engine::Scene::create();
    director()->runWithScene(scene);
    auto* finish = escapeFinishLayer::create();
    scene->addChild(finish);
    EXPECT_EQ(effectCount("SE_FinishEscape.mp3"), 1);
    stepSeconds(0.75f);
    const auto& letters = finish->arrivedLetters();
    ASSERT_EQ(letters.size(), 8u);
    // The letters are listed in order of arrival, so a smaller x than the one before means landing
    // from right to left.
    for (size_t i = 1; i < letters.size(); ++i) {
        EXPECT_LT(letters[i]->getPositionX(), letters[i - 1]->getPositionX()) << i;
    }
    for (auto* letter : letters) {
        EXPECT_EQ(letter->getPositionY(), 956.0f);
        EXPECT_EQ(letter->getScale(), 1.0f);
    }
    stepSeconds(0.7f);  // about 1.45 s after the overlay appeared: before the 1.5 s hand-over
    for (auto* letter : letters) EXPECT_GT(letter->getPositionY(), 1136.0f);
}

TEST_F(OverlayTest, CustomButtonKeepsItsTypeAndSoundsOncePerClick) {
    auto* scene = engine::Scene::create();
    director()->runWithScene(scene);
    auto* plain = customButton::create(customButtonType{0}, "returnpopup_play_button.png", "");
    auto* dial = customButton::create(customButtonType{9}, "returnpopup_return_button.png", "");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(dial, nullptr);
    EXPECT_EQ(plain->buttonType, 0);
    EXPECT_EQ(dial->buttonType, 9);
    int ended = 0;
    plain->addTouchEventListener([&ended](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        // The comparison adds 1 for ENDED and 0 for other touch phases, so two taps give exactly 2
        // however many phases are reported.
        ended += type == engine::ui::Widget::TouchEventType::ENDED;
    });
    plain->setPosition({320.0f, 568.0f});
    scene->addChild(plain);
    step();
    tap({320.0f, 568.0f});
    tap({320.0f, 568.0f});
    EXPECT_EQ(effectCount("SE_button.mp3"), 2);
    EXPECT_EQ(ended, 2);
}

}  // namespace
