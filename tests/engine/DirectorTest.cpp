/*
 * Drives the director frame by frame through scene changes, a pause, a timed transition, shutdown,
 * view scaling and scripted input, and checks what scenes and listeners saw. TracedScene writes
 * its lifecycle calls into the fixture's trace, which a test compares as one ordered list. A scene
 * change is requested first and carried out by a later frame, so the tests run frames between the
 * request and the check. Callbacks capture test locals by reference, so those locals must outlive
 * the frames that fire them.
 */
#include "CoreTestSupport.h"

#include "engine/core/GLView.h"
#include "engine/core/Layer.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Transition.h"
#include "engine/core/VirtualClock.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/InputQueue.h"
#include "engine/events/InputTimeline.h"

#include <string>
#include <vector>

using namespace engine;
using coretest::CoreTest;
using coretest::RecordingRenderer;

namespace {

using Trace = std::vector<std::string>;

// A scene that records its lifecycle calls into a shared trace.
struct TracedScene : Scene {
    // Borrowed, and used without a null check: a scene must come from make, which sets it, before
    // it can enter.
    Trace* trace = nullptr;
    std::string name;
    static TracedScene* make(Trace* trace, const std::string& name) {
        auto* scene = new TracedScene();
        scene->init();
        scene->trace = trace;
        scene->name = name;
        // Gives up the creator's reference, so the director or a retain has to hold the scene from
        // here on.
        scene->autorelease();
        return scene;
    }
    // The entry is written after the base call here but before it in onExit, so between the two
    // entries the base scene has fully entered and not yet begun to leave.
    void onEnter() override {
        Scene::onEnter();
        trace->push_back(name + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        trace->push_back(name + ".entered");
    }
    void onExit() override {
        trace->push_back(name + ".exit");
        Scene::onExit();
    }
};

class DirectorTest : public CoreTest {
protected:
    Trace trace;
};

// The stack grows to title, select, stage; the replace swaps stage for rescue; the pop leaves
// title, select. A covered scene gets exit but stays on the stack, so select enters a second time
// once rescue is gone, while title enters once.
TEST_F(DirectorTest, PushPopAndReplaceRunEnterAndExitInOrder) {
    director()->runWithScene(TracedScene::make(&trace, "title"));
    frames(1);
    director()->pushScene(TracedScene::make(&trace, "select"));
    frames(1);
    director()->pushScene(TracedScene::make(&trace, "stage"));
    frames(1);
    director()->replaceScene(TracedScene::make(&trace, "rescue"));
    frames(1);
    director()->popScene();
    frames(1);
    EXPECT_EQ(trace, (Trace{"title.enter", "title.entered", "title.exit", "select.enter", "select.entered",
                            "select.exit", "stage.enter", "stage.entered", "stage.exit", "rescue.enter",
                            "rescue.entered", "rescue.exit", "select.enter", "select.entered"}));
    EXPECT_EQ(director()->getSceneStack().size(), 2u);
}

TEST_F(DirectorTest, SceneChangesWaitForTheNextFrameAndTheCallerKeepsRunning) {
    Scene* title = runScene();
    Layer* layer = Layer::create();
    title->addChild(layer);
    Scene* select = Scene::create();
    bool stillRunning = false;
    layer->scheduleOnce(
        [&](float) {
            // The stack changes at once but the running scene does not, so the old scene is not
            // torn down under its own callback. Until the next frame the top of the stack and the
            // running scene differ.
            director()->pushScene(select);
            // The rest of this callback still runs in the old scene.
            stillRunning = layer->isRunning() && director()->getRunningScene() == title;
        },
        0.0f, "go");
    frames(1);
    EXPECT_TRUE(stillRunning);
    EXPECT_EQ(director()->getRunningScene(), title);
    EXPECT_EQ(director()->getSceneStack().back(), select);
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), select);
    EXPECT_FALSE(title->isRunning());
}

TEST_F(DirectorTest, PoppedSceneIsCleanedUpAndFreed) {
    // Whatever follows the pop in the same frame, the scene that left the stack must lose
    // its timers (which otherwise keep it alive for ever).
    const struct {
        const char* name;
        void (*afterPop)(Director*);
    } cases[] = {
        {"pop alone", [](Director*) {}},
        {"pop then push", [](Director* d) { d->pushScene(Scene::create()); }},
        {"pop then replace", [](Director* d) { d->replaceScene(Scene::create()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new director, so no stack or timer carries over from the case
        // before.
        Director::reset();
        runScene();
        Scene* top = Scene::create();
        // Keeps top readable after the stack lets go of it. A count of 1 at the end then means
        // this reference is the last one.
        top->retain();
        int ticks = 0;
        top->schedule([&](float) { ++ticks; }, 0.0f, "tick");
        director()->pushScene(top);
        frames(2);
        director()->popScene();
        // Runs before another frame does, so the pop is still waiting when the second change is
        // asked for.
        c.afterPop(director());
        frames(3);
        EXPECT_EQ(ticks, 2);  // its two frames on top; then cleanup stopped the timer
        EXPECT_EQ(top->getReferenceCount(), 1u);
        top->release();
    }
}

TEST_F(DirectorTest, StoppedAnimationRunsNothingAndRestartSeesNoTimeJump) {
    Scene* scene = runScene();
    std::vector<float> seen;
    scene->schedule([&](float dt) { seen.push_back(dt); }, 0.0f, "tick");
    director()->stopAnimation();
    frames(5);
    EXPECT_TRUE(seen.empty());
    director()->startAnimation();
    // The first loop after a restart hands timers a step of 0 instead of the 30 seconds; the loop
    // after it passes its step on unchanged.
    director()->mainLoop(30.0f);  // the platform's clock moved on while in the background
    director()->mainLoop(coretest::kFrame);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen[0], 0.0f);
    EXPECT_FLOAT_EQ(seen[1], coretest::kFrame);
}

TEST_F(DirectorTest, RadialTransitionEntersAtOnceBlocksInputAndFinishesAfterItsDuration) {
    RecordingRenderer renderer;
    director()->setRenderer(&renderer);
    director()->runWithScene(TracedScene::make(&trace, "stage"));
    frames(1);
    auto* rescue = TracedScene::make(&trace, "rescue");
    int touches = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++touches;
        return false;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, rescue);
    // Drops the entries of the stage scene's own start, so the lists below begin with the
    // transition.
    trace.clear();

    int customEvents = 0;
    auto* custom = EventListenerCustom::create("Event4", [&](EventCustom*) { ++customEvents; });
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(custom, rescue);

    director()->replaceScene(TransitionProgressRadialCCW::create(0.4f, rescue));
    frames(1);
    // The outgoing scene has no exit entry yet: both scenes are live while the transition runs.
    EXPECT_EQ(trace, (Trace{"rescue.enter"}));
    EXPECT_TRUE(director()->isInTransition());
    // Only input waits: the incoming scene's own events flow from the start.
    director()->getEventDispatcher()->dispatchCustomEvent("Event4");
    EXPECT_EQ(customEvents, 1);
    director()->getInputQueue()->pushTouchBegan(1, Vec2(1, 1));
    director()->getInputQueue()->pushTouchEnded(1, Vec2(1, 1));
    // Leaves just the next frame's drawing in the recorder, which is why exactly one sector is
    // expected.
    renderer.clear();
    frames(1);
    EXPECT_EQ(touches, 0);
    ASSERT_EQ(renderer.sectorSweeps.size(), 1u);
    EXPECT_GT(renderer.sectorSweeps[0], 0.0f);
    EXPECT_LT(renderer.sectorSweeps[0], 360.0f);
    // Ties the start angle to the sweep: a sweep of 90 would start at -270, and a full 360 at 0.
    EXPECT_FLOAT_EQ(renderer.sectorStarts[0], renderer.sectorSweeps[0] - 360.0f);

    // The frame that drew the sector and these 23 make 24, and 24 / 60 is 0.4 s.
    frames(23);  // 0.4 s at 60 fps in all, then the switch at the next frame
    frames(1);
    // The old scene exits before the new one is told it has finished entering, and the new one is
    // not entered twice.
    EXPECT_EQ(trace, (Trace{"rescue.enter", "stage.exit", "rescue.entered"}));
    EXPECT_EQ(director()->getRunningScene(), rescue);
    EXPECT_FALSE(director()->isInTransition());
    ASSERT_EQ(director()->getSceneStack().size(), 1u);
    director()->getInputQueue()->pushTouchBegan(2, Vec2(1, 1));
    frames(1);
    // One, not two: the touch made during the transition was dropped, not held back for later.
    EXPECT_EQ(touches, 1);
    // The renderer is a local, so the director must let go of it before the test returns.
    director()->setRenderer(nullptr);
}

TEST_F(DirectorTest, EndTearsEverythingDown) {
    director()->runWithScene(TracedScene::make(&trace, "title"));
    frames(1);
    director()->end();
    // The ended flag is set at once; the scene's exit is checked after one more frame.
    EXPECT_TRUE(director()->isEnded());
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(trace, (Trace{"title.enter", "title.entered", "title.exit"}));
}

TEST_F(DirectorTest, ExactFitStretchesEachAxisOnItsOwn) {
    GLView* view = GLView::createWithRect("My Game", Rect(0, 0, 1080, 1920));
    view->setDesignResolutionSize(640, 1136, ResolutionPolicy::EXACT_FIT);
    director()->setOpenGLView(view);
    EXPECT_EQ(director()->getVisibleSize(), Size(640, 1136));
    EXPECT_EQ(director()->getVisibleOrigin(), Vec2::ZERO);
    // Frame y runs down and design y runs up, so the top right corner of the frame is the top
    // right of the design. Across, 1080 / 640 is 1.6875, which takes 540 to 320; down, the factor
    // is 1920 / 1136, about 1.69.
    EXPECT_TRUE(view->frameToDesign(Vec2(1080, 0)).equals(Vec2(640, 1136)));
    EXPECT_TRUE(view->frameToDesign(Vec2(540, 1920)).equals(Vec2(320, 0)));
    const Rect frame = view->designToFrame(Rect(0, 1036, 640, 100));
    EXPECT_NEAR(frame.getMinY(), 0.0f, 1e-3f);
    EXPECT_NEAR(frame.size.height, 100.0f * 1920.0f / 1136.0f, 1e-3f);
    director()->setOpenGLView(nullptr);
}

TEST_F(DirectorTest, HeadlessClockAndTimelineDeliverInputAtVirtualTimes) {
    Scene* scene = runScene();
    std::vector<uint64_t> beganAtFrame;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        beganAtFrame.push_back(director()->getTotalFrames());
        return true;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);

    VirtualClock clock;
    InputTimeline timeline;
    timeline.addTouch(0.5, TouchPhase::BEGAN, 1, Vec2(10, 10));
    timeline.addTouch(0.1, TouchPhase::BEGAN, 2, Vec2(10, 10));  // added out of order
    timeline.addTouch(0.1, TouchPhase::ENDED, 2, Vec2(10, 10));
    const uint64_t start = director()->getTotalFrames();
    while (clock.now() < 1.0) {
        // The order matters: the clock moves first, so input due at the new time is queued before
        // the loop that should handle it. Feeding before the tick would deliver it a frame late.
        const float dt = clock.tick();
        timeline.feed(clock.now(), *director()->getInputQueue());
        director()->mainLoop(dt);
    }
    EXPECT_TRUE(timeline.empty());
    EXPECT_EQ(clock.getFrameCount(), 60u);
    // The touch at 0.1 s falls due on the 6th tick and the one at 0.5 s on the 30th. The listener
    // sees 5 and 29 because the frame count has not yet taken in the loop that is running.
    EXPECT_EQ(beganAtFrame, (std::vector<uint64_t>{start + 5, start + 29}));
}

}  // namespace
