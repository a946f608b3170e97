/*
 * Runs a whole stage without a window and checks its countdown, header, pause popup, time-up, ways
 * out and room scroll. A test gets its stage from startStage, with the start overlay still up, or
 * from countingStage, where the overlay is ended by hand; it then moves time on by stepping the
 * Director. The time left is app()->remainingTime, shared between the stage and the tests, so a
 * test can write to it to jump close to a boundary. Results are read from tagged child nodes, the
 * Director's scene stack and the audio engine.
 */
#include "StageFixture.h"

#include "room/itemMapLayer.h"
#include "stage/escapeFinishLayer.h"
#include "stage/pauseLayer.h"

#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"

#include <vector>

namespace {

using StageSceneTest = StageFixture;

// A missing header or label gives a text that no time can equal, so the comparison fails readably
// and nothing is read through a null pointer.
std::string secondsText(stageScene* stage) {
    auto* label = dynamic_cast<engine::Label*>(StageFixture::headerChild(stage, stageScene::kSecondsLabelTag));
    return label ? label->getString() : "<no label>";
}

TEST(StagePhases, RemainingTimeMapsToFivePhases) {
    struct Case {
        float remaining;
        int phase;
    };
    // A boundary belongs to the later phase: 30.01 is still phase 0, while 30.0 is phase 1. Times
    // outside 0 to 40, such as -1 and 40.5, fall into the last phase.
    for (const Case& c : std::vector<Case>{{40.0f, 0},
                                           {30.01f, 0},
                                           {30.0f, 1},
                                           {20.01f, 1},
                                           {20.0f, 2},
                                           {10.0f, 3},
                                           {5.01f, 3},
                                           {5.0f, 4},
                                           {0.0f, 4},
                                           {-1.0f, 4},
                                           {40.5f, 4}}) {
        EXPECT_EQ(stageScene::phaseForTime(c.remaining), c.phase) << c.remaining;
    }
    // Speeds are in degrees a second: at 60 frames a second the hands turn 3 degrees a frame in
    // phase 0 and 18 in phase 4.
    EXPECT_EQ(stageScene::handsSpeedForPhase(0), 180.0f);
    EXPECT_EQ(stageScene::handsSpeedForPhase(4), 1080.0f);
}

TEST_F(StageSceneTest, StartOverlayHoldsTheCountdownAt40UntilItEnds) {
    stageScene* stage = startStage();
    ASSERT_NE(stage->getChildByTag(stageScene::kStartLayerTag), nullptr);
    // A second of frames passes under the overlay, yet neither the shown nor the stored time moves
    // and the music has not begun.
    stepSeconds(1.0f);
    EXPECT_EQ(secondsText(stage), "40.00");
    EXPECT_EQ(app()->remainingTime, 40.0f);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());

    // The comic scene ends within about three seconds and hands over to the countdown.
    for (int frame = 0; frame < 300 && stage->getChildByTag(stageScene::kStartLayerTag); ++frame) step();
    // Nobody calls finishEscapeStartAnimation here: the overlay has to end by itself, remove
    // itself and start the music. The loop allows five seconds of frames for it.
    EXPECT_EQ(stage->getChildByTag(stageScene::kStartLayerTag), nullptr);
    EXPECT_EQ(effectCount("SE_CutRope.mp3"), 1);
    EXPECT_EQ(effectCount("SE_StartEscape.mp3"), 1);
    EXPECT_EQ(audio()->getCurrentBackgroundMusic(), "Escape_BGM.mp3");
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(audio()->getBackgroundMusicVolume(), 1.0f);
}

TEST_F(StageSceneTest, FirstStepShowsTheTimeBeforeSubtracting) {
    stageScene* stage = countingStage();
    step(1, 0.016f);
    // A frame draws the time first and subtracts its length afterwards, so the label runs one
    // frame behind the stored value: it shows 40.00 while 39.984 is left.
    EXPECT_EQ(secondsText(stage), "40.00");
    EXPECT_NEAR(app()->remainingTime, 39.984f, 1e-5f);
    step(1, 0.016f);
    EXPECT_EQ(secondsText(stage), "39.98");
    auto* cover = headerChild(stage, stageScene::kGaugeCoverTag);
    ASSERT_NE(cover, nullptr);
    // The cover is scaled by the share of time used, taken from the time shown: after the second
    // frame that is (40 - 39.984) / 40 = 0.0004, not twice as much.
    EXPECT_NEAR(cover->getScaleX(), 0.016f / 40.0f, 1e-5f);
}

TEST_F(StageSceneTest, StopwatchPulsesOnceAt30_20_10AndForeverFrom5) {
    stageScene* stage = countingStage();
    auto* watch = headerChild(stage, stageScene::kStopwatchTag);
    ASSERT_NE(watch, nullptr);
    step();
    EXPECT_EQ(watch->getNumberOfRunningActions(), 0u);
    // Each start lies less than one frame above a boundary. From 30.005 the first frame leaves
    // about 29.988 and the second one sees the new phase, which is why two frames are stepped.
    for (float start : {30.005f, 20.005f, 10.005f}) {
        app()->remainingTime = start;
        step(2);
        // Exactly one boundary is crossed, so the phase is one above that of the start: 0 + 1 for
        // 30.005, 1 + 1 for 20.005 and 2 + 1 for 10.005.
        EXPECT_EQ(stage->countdownPhase(), stageScene::phaseForTime(start) + 1) << start;
        EXPECT_NE(watch->getActionByTag(stageScene::kPulseActionTag), nullptr) << start;
        stepSeconds(0.3f);
        // A single pulse is over within 0.3 seconds and leaves no action behind on the stopwatch.
        EXPECT_EQ(watch->getNumberOfRunningActions(), 0u) << start;
    }
    app()->remainingTime = 5.005f;
    step(2);
    EXPECT_EQ(stage->countdownPhase(), 4);
    stepSeconds(1.0f);
    // In the last phase the pulse still runs after a second, long after a single one would have
    // ended.
    EXPECT_NE(watch->getActionByTag(stageScene::kPulseActionTag), nullptr);
}

TEST_F(StageSceneTest, ClockHandsTurnClockwiseAndWrapToZero) {
    stageScene* stage = countingStage();
    auto* hands = headerChild(stage, stageScene::kStopwatchTag)->getChildByTag(stageScene::kClockHandsTag);
    step(1, 0.1f);
    EXPECT_NEAR(hands->getRotation(), 18.0f, 1e-4f);  // phase 0: 180 degrees a second
    // From 350 a tenth of a second adds 18 degrees and makes 368. The hands are then set to
    // exactly 0; the 8 degrees left over are dropped.
    hands->setRotation(350.0f);
    step(1, 0.1f);
    EXPECT_EQ(hands->getRotation(), 0.0f);
}

// A frame missing from the atlases leaves an empty sprite in its place and the rest of the
// header as it is: the gauge's cover and the clock hands still count down.
TEST_F(StageSceneTest, HeaderWithAMissingFrameKeepsAnEmptySpriteInItsPlace) {
    // The frame has to go before the stage is built, because the header's sprites are made along
    // with it.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("escape_time_watch.png");
    stageScene* stage = countingStage();
    auto* watch = headerChild(stage, stageScene::kStopwatchTag);
    ASSERT_NE(watch, nullptr);
    // Zero width shows that the sprite is empty, but the node exists at its usual place and can
    // still carry the hands.
    EXPECT_EQ(watch->getContentSize().width, 0.0f);
    EXPECT_EQ(watch->getPosition(), engine::Vec2(140.0f, 155.0f));
    auto* hands = watch->getChildByTag(stageScene::kClockHandsTag);
    ASSERT_NE(hands, nullptr);
    EXPECT_GT(hands->getContentSize().width, 0.0f);
    auto* cover = headerChild(stage, stageScene::kGaugeCoverTag);
    ASSERT_NE(cover, nullptr);
    // Two frames are needed: the first one draws the full 40 seconds, so the cover's scale is
    // still zero after it.
    step(2, 0.1f);
    EXPECT_GT(hands->getRotation(), 0.0f);
    EXPECT_GT(cover->getScaleX(), 0.0f);
}

TEST_F(StageSceneTest, TimeUpShowsTheFinishOverlayOnceAndFadesTheMusic) {
    stageScene* stage = countingStage();
    // Slightly more than one frame's worth of time is left, so the countdown runs past zero on the
    // second frame and has to be held at exactly 0.
    app()->remainingTime = 0.02f;
    ASSERT_TRUE(stepUntil([stage] { return stage->isTimeUp(); }, 2.0f));
    EXPECT_EQ(secondsText(stage), "0.00");
    EXPECT_EQ(app()->remainingTime, 0.0f);
    EXPECT_EQ(headerChild(stage, stageScene::kGaugeCoverTag)->getScaleX(), 1.0f);
    ASSERT_NE(stage->getChildByTag(stageScene::kFinishLayerTag), nullptr);

    stepSeconds(1.2f);
    EXPECT_EQ(effectCount("SE_FinishEscape.mp3"), 1);
    int finishLayers = 0;
    // Counts by type, as a lookup by tag would hide a second overlay. Many frames have passed
    // since the time ran out, and none of them may add another.
    for (auto* child : stage->getChildren()) finishLayers += dynamic_cast<escapeFinishLayer*>(child) != nullptr;
    EXPECT_EQ(finishLayers, 1);
    EXPECT_EQ(app()->remainingTime, 0.0f);
    // From full volume the fade takes about a second, then the track is stopped and released.
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(audio()->getCurrentBackgroundMusic(), "");
}

TEST_F(StageSceneTest, FirstPlayHasNoCancelButton) {
    // The argument marks the tutorial as not yet done, which is what makes this a first play.
    stageScene* withTutorial = startStage(false);
    std::size_t buttons = 0;
    for (auto* child : withTutorial->getChildByTag(stageScene::kHeaderTag)->getChildren()) {
        // Buttons are counted by type, so one under any tag would be noticed.
        buttons += dynamic_cast<engine::ui::Button*>(child) != nullptr;
    }
    EXPECT_EQ(buttons, 0u);
}

// The cancel button sits at (60, 155) in the header, whose lower-left corner is at (0, 931).
const engine::Vec2 kCancelButton{60.0f, 1086.0f};

TEST_F(StageSceneTest, CancelButtonOpensThePopupWhileTheTimeRuns) {
    stageScene* stage = countingStage();
    step();
    audio()->clearEffectHistory();
    tap(kCancelButton);
    auto* popup = stage->getChildByTag(stageScene::kPauseLayerTag);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(effectCount("SE_button.mp3"), 1);
    const float before = app()->remainingTime;
    stepSeconds(0.5f);
    // The popup does not stop the clock: half a second of frames should cost about 0.5, and 0.4
    // leaves room for rounding.
    EXPECT_LT(app()->remainingTime, before - 0.4f);
    auto* shade = popup->getChildByTag(pauseLayer::kShadeTag);
    EXPECT_EQ(shade->getOpacity(), 130);
}

TEST_F(StageSceneTest, CancelButtonDoesNothingAfterTimeUp) {
    stageScene* stage = countingStage();
    app()->remainingTime = 0.05f;
    // The finger goes down while about three frames are left and comes up after the time is over,
    // so the button receives a press that began in time. Its release must not open the popup.
    director()->getInputQueue()->pushTouchBegan(1, kCancelButton);
    ASSERT_TRUE(stepUntil([stage] { return stage->isTimeUp(); }, 2.0f));
    director()->getInputQueue()->pushTouchEnded(1, kCancelButton);
    step(2);
    EXPECT_EQ(stage->getChildByTag(stageScene::kPauseLayerTag), nullptr);
    // Calling pause directly is refused as well, so the rule holds in the stage and not just in
    // the button.
    stage->pause();
    EXPECT_EQ(stage->getChildByTag(stageScene::kPauseLayerTag), nullptr);
}

TEST_F(StageSceneTest, TimeUpClosesAnOpenPopup) {
    stageScene* stage = countingStage();
    app()->remainingTime = 0.5f;
    stage->pause();
    ASSERT_NE(stage->getChildByTag(stageScene::kPauseLayerTag), nullptr);
    // That is 36 frames for a time of about 30, which leaves a few for the popup to go and the
    // finish overlay to come.
    stepSeconds(0.6f);
    EXPECT_TRUE(stage->isTimeUp());
    EXPECT_EQ(stage->getChildByTag(stageScene::kPauseLayerTag), nullptr);
    EXPECT_NE(stage->getChildByTag(stageScene::kFinishLayerTag), nullptr);
}

TEST_F(StageSceneTest, PlayButtonFadesThePopupAwayAndPlaysOn) {
    stageScene* stage = countingStage();
    stage->pause();
    // The argument chooses what follows the fade: true plays on, false leaves the stage.
    stage->removeResumeLayer(true);
    step(3);
    ASSERT_NE(stage->getChildByTag(stageScene::kPauseLayerTag), nullptr);  // still fading
    stepSeconds(0.2f);
    EXPECT_EQ(stage->getChildByTag(stageScene::kPauseLayerTag), nullptr);
    // The stage is a child of its scene, so this says that the scene has not been popped.
    EXPECT_EQ(director()->getRunningScene(), stage->getParent());
    stage->removeResumeLayer(false);  // no popup: nothing happens
    step(2);
    EXPECT_EQ(director()->getRunningScene(), stage->getParent());
}

TEST_F(StageSceneTest, SecondPressDuringTheFadeIsSwallowedByTheFirstRemoval) {
    stageScene* stage = countingStage();
    stage->pause();
    stage->removeResumeLayer(true);
    step(2);
    // The first fade has a lead of two frames, so it ends first and takes the popup away, and the
    // second removal never gets to leave the stage. Running scene and music are checked because
    // leaving would change both.
    stage->removeResumeLayer(false);  // would leave the stage if its fade ever completed
    stepSeconds(0.3f);
    EXPECT_EQ(stage->getChildByTag(stageScene::kPauseLayerTag), nullptr);
    EXPECT_EQ(director()->getRunningScene(), stage->getParent());
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
}

TEST_F(StageSceneTest, ReturnButtonLeavesTheStageAndResetsTheRun) {
    stageScene* stage = countingStage();
    // The front of the stack is the plain scene that startStage put under the stage; leaving has
    // to uncover it.
    engine::Scene* below = director()->getSceneStack().front();
    // Both values are moved away from their reset state, so the checks below can tell that the run
    // was really reset.
    app()->hardMode = 1;
    app()->hintUnlocked = true;
    stage->pause();
    stage->removeResumeLayer(false);
    // A second press while leaving must not pop a second scene: the stack has to keep the one
    // scene below.
    stage->removeResumeLayer(false);
    stepSeconds(0.3f);
    EXPECT_EQ(director()->getRunningScene(), below);
    EXPECT_EQ(director()->getSceneStack().size(), 1u);
    EXPECT_EQ(app()->hardMode, 0);
    EXPECT_FALSE(app()->hintUnlocked);
    EXPECT_EQ(app()->remainingTime, 40.0f);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
}

TEST_F(StageSceneTest, LeavingRemovesTheCrossPartEventListeners) {
    stageScene* stage = countingStage();
    int heard = 0;
    auto* events = director()->getEventDispatcher();
    for (const char* name : {"Event4", "Event8", "share_end", "call_UnityAds"}) {
        // The listeners added here do not belong to the stage, yet they must be gone as well:
        // leaving clears these four names entirely. Code that needs one of the events after a
        // stage has to register again.
        events->addCustomEventListener(name, [&heard](engine::EventCustom*) { ++heard; });
    }
    stage->gameRestart();
    // Dispatched without a frame in between, so the removal has to happen inside gameRestart.
    for (const char* name : {"Event4", "Event8", "share_end", "call_UnityAds"}) events->dispatchCustomEvent(name);
    EXPECT_EQ(heard, 0);
}

TEST_F(StageSceneTest, RoomScrollIsClampedToItsFourScreens) {
    stageScene* stage = startStage();
    auto* view = dynamic_cast<engine::ui::ScrollView*>(stage->getChildByTag(stageScene::kScrollViewTag));
    ASSERT_NE(view, nullptr);
    // The room opens two screens of 640 from its left end, on the third of four.
    EXPECT_EQ(view->getContentOffset().x, -1280.0f);
    struct Case {
        engine::Vec2 asked;
        engine::Vec2 clamped;
    };
    // The offset runs from 0 to -1920 across, three screen widths, and from 0 to -176 upwards.
    // Each axis is clamped by itself: (-700, 40) keeps its x and only loses the 40.
    for (const Case& c : std::vector<Case>{{{100.0f, 0.0f}, {0.0f, 0.0f}},
                                           {{-3000.0f, -300.0f}, {-1920.0f, -176.0f}},
                                           {{-700.0f, 40.0f}, {-700.0f, 0.0f}},
                                           {{-1920.0f, -176.0f}, {-1920.0f, -176.0f}}}) {
        view->setContentOffset(c.asked, false);
        EXPECT_EQ(view->getContentOffset().x, c.clamped.x) << c.asked.x;
        EXPECT_EQ(view->getContentOffset().y, c.clamped.y) << c.asked.y;
        // The room map keeps the clamped offset, to place its close-ups over the screen.
        ASSERT_NE(stage->getItemMap(), nullptr);
        EXPECT_EQ(stage->getItemMap()->getScrollX(), c.clamped.x) << c.asked.x;
        EXPECT_EQ(stage->getItemMap()->getScrollOffset().y, c.clamped.y) << c.asked.y;
    }
    stage->setScrollContenOffset();
    EXPECT_EQ(view->getContentOffset().x, -584.0f);
    // The map has to follow this jump too, or its close-ups would be placed for the old offset.
    EXPECT_EQ(stage->getItemMap()->getScrollX(), -584.0f);
}

// A finger dragging the room past either end: no frame ever shows beyond it, also while the
// room coasts after the finger has let go.
TEST_F(StageSceneTest, DraggingPastTheRoomsEndsNeverShowsBeyondThem) {
    stageScene* stage = countingStage();
    auto* view = dynamic_cast<engine::ui::ScrollView*>(stage->getChildByTag(stageScene::kScrollViewTag));
    ASSERT_NE(view, nullptr);
    struct Case {
        float startOffset;
        float fromX;
        float toX;
        float end;
    };
    // Both drags cover 400 points and overshoot: from -100 the room would reach 300 and must stop
    // at 0, and from -1800 it would reach -2200 and must stop at -1920.
    for (const Case& c : {Case{-100.0f, 100.0f, 500.0f, 0.0f}, Case{-1800.0f, 500.0f, 100.0f, -1920.0f}}) {
        view->setContentOffset(engine::Vec2(c.startOffset, 0.0f), false);
        auto* input = director()->getInputQueue();
        input->pushTouchBegan(1, engine::Vec2(c.fromX, 600.0f));
        step();
        for (int i = 1; i <= 20; ++i) {
            input->pushTouchMoved(1, engine::Vec2(c.fromX + (c.toX - c.fromX) * static_cast<float>(i) / 20.0f, 600.0f));
            step();
            // Checked after each frame and not just at the end, since a room that went too far and
            // sprang back would pass a final check.
            EXPECT_GE(view->getContentOffset().x, -1920.0f) << c.startOffset;
            EXPECT_LE(view->getContentOffset().x, 0.0f) << c.startOffset;
        }
        input->pushTouchEnded(1, engine::Vec2(c.toX, 600.0f));
        // A second of frames after the release covers the coasting, and the room must come to rest
        // exactly at the end.
        for (int frame = 0; frame < 60; ++frame) {
            step();
            EXPECT_GE(view->getContentOffset().x, -1920.0f) << c.startOffset;
            EXPECT_LE(view->getContentOffset().x, 0.0f) << c.startOffset;
        }
        EXPECT_EQ(view->getContentOffset().x, c.end);
    }
}

}  // namespace
