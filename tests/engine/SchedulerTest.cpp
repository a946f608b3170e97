#include "CoreTestSupport.h"

#include "engine/actions/ActionsInterval.h"
#include "engine/core/Node.h"
#include "engine/core/Scheduler.h"

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace engine;
using coretest::CoreTest;

namespace {

class SchedulerTest : public CoreTest {
protected:
    // The scene is already running when the node joins it, so the node enters at once and its
    // timers count from the next frame. The pointer is borrowed: the scene keeps the node alive as
    // its child.
    Node* runningNode() {
        Scene* scene = runScene();
        Node* node = Node::create();
        scene->addChild(node);
        return node;
    }
};

struct IntervalCase {
    float interval;
    float dt;
    int frames;
    std::vector<float> expectedCalls;  // argument of each call, in order
};

TEST_F(SchedulerTest, RepeatingTimerFiresAtMostOncePerFrameWithAccumulatedTime) {
    const IntervalCase cases[] = {
        // Shorter than a frame: once a frame with the frame's dt, never twice to catch up.
        {0.01f, 0.016f, 3, {0.016f, 0.016f, 0.016f}},
        {0.001f, 0.05f, 2, {0.05f, 0.05f}},
        // Longer than a frame: every other frame with what accumulated.
        {0.03f, 0.016f, 5, {0.032f, 0.032f}},
        // Every frame.
        {0.0f, 0.016f, 2, {0.016f, 0.016f}},
        // The first call comes one interval after scheduling, never at once.
        {0.2f, 0.1f, 1, {}},
        // Sixty float frames of 1/60 s add up to a hair under a second: the timer of a
        // second still fires on the sixtieth, not a frame late.
        {1.0f, 1.0f / 60.0f, 60, {1.0f}},
    };
    for (const IntervalCase& c : cases) {
        Director::reset();
        Node* node = runningNode();
        std::vector<float> calls;
        node->schedule([&](float dt) { calls.push_back(dt); }, c.interval, "tick");
        frames(c.frames, c.dt);
        ASSERT_EQ(calls.size(), c.expectedCalls.size()) << "interval " << c.interval;
        for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_NEAR(calls[i], c.expectedCalls[i], 1e-5f);
    }
}

TEST_F(SchedulerTest, OneShotFiresOnceAfterItsDelayWithTheElapsedTime) {
    Node* node = runningNode();
    std::vector<float> calls;
    node->scheduleOnce([&](float dt) { calls.push_back(dt); }, 0.05f, "once");
    // Three frames add up to 0.048, just short of the delay. The fourth makes 0.064, which is the
    // time the callback receives, and four more frames show that it does not fire again.
    frames(3, 0.016f);
    EXPECT_TRUE(calls.empty());
    frames(5, 0.016f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0], 0.064f, 1e-5f);
    EXPECT_FALSE(node->isScheduled("once"));
}

TEST_F(SchedulerTest, RepeatCountAndDelay) {
    Node* node = runningNode();
    int calls = 0;
    // First call after the delay, then `repeat` more at the interval.
    node->schedule([&](float) { ++calls; }, 0.1f, 2, 0.3f, "limited");
    frames(2, 0.1f);
    EXPECT_EQ(calls, 0);
    frames(1, 0.1f);
    EXPECT_EQ(calls, 1);
    // Ten frames are far more than the two repeats need, so a total of three calls shows that the
    // timer stops by itself.
    frames(10, 0.1f);
    EXPECT_EQ(calls, 3);
}

TEST_F(SchedulerTest, TimeScaleSpeedsTimersActionsAndUpdateDtButNotTheCallCount) {
    struct Counter : Node {
        int updates = 0;
        float seen = 0.0f;
        void update(float dt) override {
            ++updates;
            seen += dt;
        }
    };
    Scene* scene = runScene();
    auto* counter = new Counter();
    scene->addChild(counter);
    // The scene took its own reference in addChild(), so giving up the one from new leaves the
    // scene as owner and the pointer usable while the node is attached.
    counter->release();
    counter->scheduleUpdate();
    float timerTime = 0.0f;
    counter->schedule([&](float dt) { timerTime += dt; }, 0.5f, "half");
    counter->runAction(MoveBy::create(1.0f, Vec2(100.0f, 0.0f)));
    director()->getScheduler()->setTimeScale(3.0f);

    frames(10, 0.02f);  // 0.2 s real, 0.6 s scaled

    EXPECT_EQ(counter->updates, 10);
    // Each frame of 0.02 counts as 0.06: ten updates see 0.6 in all, and a move of 100 points in
    // one second has come 60 points.
    EXPECT_NEAR(counter->seen, 0.6f, 1e-4f);
    // Eight frames reach only 0.48, below the interval of 0.5, so the call comes at the ninth.
    EXPECT_NEAR(timerTime, 0.54f, 1e-4f);  // fired once, at the ninth frame (0.54 scaled s)
    EXPECT_NEAR(counter->getPositionX(), 60.0f, 1e-3f);
}

TEST_F(SchedulerTest, TimersOfNodesNotRunningArePausedAndResumeOnEnter) {
    Scene* scene = runScene();
    Node* node = Node::create();
    int calls = 0;
    // Scheduled before the node is on screen: nothing happens until it enters, and no
    // time is lost or doubled when it does.
    node->schedule([&](float) { ++calls; }, 0.0f, "tick");
    frames(3);
    EXPECT_EQ(calls, 0);

    scene->addChild(node);
    frames(2);
    EXPECT_EQ(calls, 2);

    // Removal takes away the parent's reference, so the test holds one of its own until the node
    // is back in the scene. Passing false skips the cleanup: the timer pauses instead of being
    // dropped and goes on after the second addChild().
    node->retain();
    node->removeFromParentAndCleanup(false);
    frames(2);
    EXPECT_EQ(calls, 2);
    scene->addChild(node);
    node->release();
    frames(1);
    EXPECT_EQ(calls, 3);
}

TEST_F(SchedulerTest, UnscheduleAndRescheduleFromInsideCallbacks) {
    Node* node = runningNode();
    int selfStopping = 0;
    node->schedule(
        [&](float) {
            ++selfStopping;
            node->unschedule("self");
        },
        0.0f, "self");
    int handedOver = 0;
    node->schedule(
        [&](float) {
            // The callback goes on using its captured variables after removing its own timer,
            // which relies on the scheduler keeping a running callback alive until it returns.
            node->unschedule("first");
            node->schedule([&](float) { ++handedOver; }, 0.0f, "second");
        },
        0.0f, "first");
    frames(3);
    EXPECT_EQ(selfStopping, 1);
    // Scheduled during frame 1, so it runs in frames 2 and 3.
    EXPECT_EQ(handedOver, 2);
}

TEST_F(SchedulerTest, SchedulingAnExistingKeyOnlyChangesTheInterval) {
    Node* node = runningNode();
    int calls = 0;
    auto tick = [&](float) { ++calls; };
    node->schedule(tick, 0.0f, "tick");
    // The same key again adds no second timer, so the next frame brings one call and not two.
    node->schedule(tick, 0.0f, "tick");
    frames(1);
    EXPECT_EQ(calls, 1);
    // Applies to the timer already there: the next three frames are too short for an interval of
    // one second.
    node->schedule(tick, 1.0f, "tick");
    frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(node->isScheduled("tick"));
}

struct Ticker : Node {
    int ticks = 0;
    void tick(float) { ++ticks; }
};

TEST_F(SchedulerTest, MemberFunctionTimersAreKeyedByTheMethod) {
    Scene* scene = runScene();
    auto* ticker = new Ticker();
    scene->addChild(ticker);
    ticker->release();
    // Without a name, the method pointer itself is the key, so isScheduled() and unschedule() take
    // the same pointer.
    ticker->schedule(&Ticker::tick, 0.0f);
    EXPECT_TRUE(ticker->isScheduled(&Ticker::tick));
    frames(2);
    ticker->unschedule(&Ticker::tick);
    frames(2);
    EXPECT_EQ(ticker->ticks, 2);
    EXPECT_FALSE(ticker->isScheduled(&Ticker::tick));
}

TEST_F(SchedulerTest, UpdateCanStopItselfAndCleanupStopsEverything) {
    struct SelfStopping : Node {
        int updates = 0;
        void update(float) override {
            ++updates;
            // Removes the entry while the scheduler is calling it; the count has to stay at 1 over
            // three frames.
            unscheduleUpdate();
        }
    };
    Scene* scene = runScene();
    auto* node = new SelfStopping();
    scene->addChild(node);
    node->release();
    node->scheduleUpdate();
    frames(3);
    EXPECT_EQ(node->updates, 1);

    Node* other = Node::create();
    scene->addChild(other);
    int calls = 0;
    other->schedule([&](float) { ++calls; }, 0.0f, "a");
    other->scheduleOnce([&](float) { ++calls; }, 0.5f, "b");
    // Drops the repeating timer and the one-shot together, before either has had a frame to run
    // in.
    other->unscheduleAllCallbacks();
    frames(40);
    EXPECT_EQ(calls, 0);
}

TEST_F(SchedulerTest, UpdatesScheduledDuringTheUpdatesStartNextFrameInPriorityOrder) {
    struct Recorder : Node {
        std::vector<std::string>* trace = nullptr;
        std::string name;
        std::function<void()> onFirstUpdate;
        void update(float) override {
            trace->push_back(name);
            // The hook is emptied before it is called, so it runs once however many updates
            // follow.
            if (auto once = std::exchange(onFirstUpdate, nullptr)) once();
        }
    };
    std::vector<std::string> trace;
    Scene* scene = runScene();
    auto make = [&](const std::string& name) {
        auto* node = new Recorder();
        node->trace = &trace;
        node->name = name;
        scene->addChild(node);
        node->release();
        return node;
    };
    Recorder* first = make("first");
    Recorder* last = make("last");
    Recorder* early = make("early");
    // Priority -1 goes ahead of the default one. Frame 1 gives first, last; from frame 2 on the
    // order is early, first, last.
    first->onFirstUpdate = [&] { early->scheduleUpdateWithPriority(-1); };
    first->scheduleUpdate();
    last->scheduleUpdate();
    frames(2);
    // Scheduled ahead of the running entry: it must neither run in that frame nor make the
    // running one run twice (and the one after it not at all).
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "last", "early", "first", "last"}));
}

TEST_F(SchedulerTest, RemovingTheNodeFromItsOwnTimerIsSafe) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    int calls = 0;
    node->schedule(
        [&calls, node](float) {
            ++calls;
            // Cleanup also stops the timer that is running this very callback. The node is not
            // touched after this line, since the scene's reference to it is gone.
            node->removeFromParentAndCleanup(true);
        },
        0.0f, "suicide");
    frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(scene->getChildren().empty());
}

TEST_F(SchedulerTest, MainThreadQueueDrainsInOrderAtFrameStartAndWaitsWhileStopped) {
    runScene();
    Scheduler* scheduler = director()->getScheduler();
    std::vector<int> order;
    std::thread worker([&] {
        // i is copied into each entry because the loop is over by the time the entries run. order
        // is captured by reference but changed only in frames(), on the test's own thread and
        // after the worker has been joined.
        for (int i = 0; i < 3; ++i) scheduler->performFunctionInMainThread([&order, i] { order.push_back(i); });
    });
    worker.join();
    director()->stopAnimation();
    // Frames stepped while the animation is stopped leave the queue alone. Nothing is lost: the
    // first frame after the restart drains all three.
    frames(2);
    EXPECT_TRUE(order.empty());
    director()->startAnimation();
    frames(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

}  // namespace
