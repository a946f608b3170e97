/*
 * Checks who hears an input or custom event, in what order, and what happens when listeners or
 * nodes change in between. Touches, keys and acceleration go into the input queue and reach the
 * listeners when a frame runs, whereas dispatchCustomEvent calls its listeners before it returns.
 * Handlers append to a log or a local list, and a test compares the whole list, so a missing,
 * extra or misplaced call fails it. Listeners tied to a node follow its place in the draw order
 * and fall silent when it is off the running scene.
 */
#include "CoreTestSupport.h"

#include "engine/core/Layer.h"
#include "engine/core/Node.h"
#include "engine/events/EventAcceleration.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/InputQueue.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchListenerBinding.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;
using coretest::CoreTest;

namespace {

class EventsTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Nodes added to this scene are on stage, which their listeners need in order to hear
        // anything.
        scene = runScene();
    }

    // Asked of the director on each call, so no pointer is kept that a director reset could leave
    // stale.
    EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }
    InputQueue* input() { return director()->getInputQueue(); }

    // A one-by-one listener on `node` that logs "<name>:<phase>" and claims when asked.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim, bool swallow) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // The name and the claim are captured by value because the handlers run long after this
        // call has returned. The fixture is captured as a raw pointer and must outlive the
        // listener.
        listener->onTouchBegan = [this, name, claim](Touch*, Event*) {
            // Logged before the answer is given, so a touch that is refused still leaves a trace.
            // A refused touch brings this listener no later phase.
            log.push_back(name + ":began");
            return claim;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ":cancelled"); };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    // The parent holds the node, so the returned pointer is good for as long as the node stays
    // attached or is retained.
    Node* addNode(Node* parent, int z = 0) {
        Node* node = Node::create();
        parent->addChild(node, z);
        return node;
    }

    // Both phases are queued before the frame runs, so a single frame delivers the whole touch, in
    // order.
    void tap(int id = 1) {
        input()->pushTouchBegan(id, Vec2(10, 10));
        input()->pushTouchEnded(id, Vec2(10, 10));
        frames(1);
    }

    Scene* scene = nullptr;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

// Swallowing works only together with a claim. When both listeners claim and neither swallows,
// each phase goes to the front one and then the back one before the next phase starts.
TEST_F(EventsTest, ClaimAndSwallowDecideWhoHearsATouch) {
    struct Case {
        bool frontClaims;
        bool frontSwallows;
        Log expected;
    };
    const Case cases[] = {
        {true, true, {"front:began", "front:ended"}},
        {true, false, {"front:began", "back:began", "front:ended", "back:ended"}},
        // Not claimed: passes on even though the listener swallows.
        {false, true, {"front:began", "back:began", "back:ended"}},
    };
    for (const Case& c : cases) {
        // Removing the nodes takes their listeners along, so a case does not hear those of the one
        // before.
        scene->removeAllChildren();
        log.clear();
        Node* back = addNode(scene, 0);
        Node* front = addNode(scene, 1);
        listen(back, "back", true, false);
        listen(front, "front", c.frontClaims, c.frontSwallows);
        tap();
        EXPECT_EQ(log, c.expected) << "claims " << c.frontClaims << " swallows " << c.frontSwallows;
    }
}

// Drawing goes low, parent, child, sibling, later, dialog, and touches are offered in exactly the
// reverse order. The dialog comes first because it hangs under the notification node, not under
// the scene.
TEST_F(EventsTest, FrontMostFirstInDrawOrderWithTheNotificationNodeOnTop) {
    Node* parent = addNode(scene, 0);
    Node* child = addNode(parent, 0);
    Node* low = addNode(parent, -1);  // drawn before its parent
    Node* sibling = addNode(scene, 5);
    Node* later = addNode(scene, 5);  // same z, added later: drawn later
    Node* dialog = addNode(director()->getNotificationNode());
    // The first entry spells out std::pair and so fixes the element type; the plain braces after
    // it convert to that type.
    for (auto [node, name] : {std::pair{parent, "parent"},
                              {child, "child"},
                              {low, "low"},
                              {sibling, "sibling"},
                              {later, "later"},
                              {dialog, "dialog"}}) {
        // With no claim the swallow flag has no effect, so the one touch visits all six nodes.
        listen(node, name, false, true);
    }
    input()->pushTouchBegan(1, Vec2(0, 0));
    frames(1);
    EXPECT_EQ(log, (Log{"dialog:began", "later:began", "sibling:began", "child:began", "parent:began", "low:began"}));
}

TEST_F(EventsTest, FixedPrioritiesSurroundTheSceneGraph) {
    Node* node = addNode(scene);
    listen(node, "node", false, false);
    // The listener that should hear last is added first, so the result shows that the priority
    // decides and not the order of adding. Negative priorities come before the scene graph,
    // positive ones after it.
    for (auto [priority, name] : {std::pair{1, "after"}, {-1, "before"}}) {
        auto* listener = EventListenerTouchOneByOne::create();
        // A lambda cannot capture a structured binding before C++20, so the name is copied into an
        // ordinary variable first.
        std::string label = name;
        listener->onTouchBegan = [this, label](Touch*, Event*) {
            log.push_back(label);
            return false;
        };
        dispatcher()->addEventListenerWithFixedPriority(listener, priority);
    }
    // Nobody claims, so the end of the tap is logged by no one and three entries are the full
    // result.
    tap();
    EXPECT_EQ(log, (Log{"before", "node:began", "after"}));
}

TEST_F(EventsTest, HiddenAndScaledNodesStillHearButNodesOffScreenDoNot) {
    Node* hidden = addNode(scene);
    // Neither invisibility nor a zero scale silences a listener; being part of the running scene
    // is what counts. A handler that cares where the touch landed has to test that itself.
    hidden->setVisible(false);
    hidden->setScale(0);
    listen(hidden, "hidden", true, false);
    Node* detached = Node::create();
    // With no parent to hold it, the node needs this reference until the release at the end.
    detached->retain();
    listen(detached, "detached", true, false);
    tap();
    EXPECT_EQ(log, (Log{"hidden:began", "hidden:ended"}));
    detached->release();
}

TEST_F(EventsTest, CoveredSceneIsSilentUntilRevealed) {
    listen(addNode(scene), "below", true, true);
    Scene* cover = Scene::create();
    director()->pushScene(cover);
    // The push takes effect on a frame, so one runs before the tap; the pop below needs the same.
    frames(1);
    tap();
    EXPECT_TRUE(log.empty());
    director()->popScene();
    frames(1);
    // The listener from the start of the test hears again without being registered anew.
    tap();
    EXPECT_EQ(log, (Log{"below:began", "below:ended"}));
}

TEST_F(EventsTest, ListenersAddedOrRemovedDuringDispatchAreSafe) {
    Node* front = addNode(scene, 2);
    Node* middle = addNode(scene, 1);
    Node* back = addNode(scene, 0);
    listen(middle, "middle", false, false);
    EventListenerTouchOneByOne* backListener = listen(back, "back", false, false);
    auto* remover = EventListenerTouchOneByOne::create();
    // The callback goes on using its captures after removing its own listener, so the dispatcher
    // has to keep a removed listener alive until the callback returns.
    remover->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("front:began");
        dispatcher()->removeEventListener(remover);  // itself
        // A removal counts at once: this listener was still due to hear the current touch and must
        // not. An added listener has to wait for the next event, even one placed in front of all
        // others.
        dispatcher()->removeEventListener(backListener);
        listen(addNode(scene, 3), "added", false, false);
        // Added by a one-by-one callback: not even the all-at-once stage of this event.
        auto* all = EventListenerTouchAllAtOnce::create();
        all->onTouchesBegan = [&](const std::vector<Touch*>&, Event*) { log.push_back("all:began"); };
        dispatcher()->addEventListenerWithSceneGraphPriority(all, front);
        middle->removeFromParent();  // destroys the node and its listener
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(remover, front);
    input()->pushTouchBegan(1, Vec2(0, 0));
    frames(1);
    EXPECT_EQ(log, (Log{"front:began"}));
    log.clear();
    // Uses a new id because touch 1 was not lifted. This time both added listeners hear it, the
    // one-by-one stage before the all-at-once stage.
    input()->pushTouchBegan(2, Vec2(0, 0));
    frames(1);
    EXPECT_EQ(log, (Log{"added:began", "all:began"}));
}

TEST_F(EventsTest, ListenersGoWithTheirNode) {
    Node* node = addNode(scene);
    listen(node, "node", true, false);
    node->removeFromParent();
    frames(1);
    // The id stands for the whole listener type, so this holds only while no other one-by-one
    // listener is registered.
    EXPECT_FALSE(dispatcher()->hasEventListener(EventListenerTouchOneByOne::LISTENER_ID));
}

TEST_F(EventsTest, AllAtOnceBatchesAndSwallowedTouchesAreKeptFromIt) {
    std::vector<std::string> batches;
    auto* all = EventListenerTouchAllAtOnce::create();
    auto record = [&batches](const std::string& phase) {
        // The phase is copied because the parameter of the outer lambda is gone by the time a
        // handler runs.
        return [&batches, phase](const std::vector<Touch*>& touches, Event*) {
            std::string entry = phase;
            for (Touch* t : touches) entry += " " + std::to_string(t->getId());
            batches.push_back(entry);
        };
    };
    all->onTouchesBegan = record("began");
    all->onTouchesMoved = record("moved");
    all->onTouchesEnded = record("ended");
    dispatcher()->addEventListenerWithSceneGraphPriority(all, addNode(scene, 0));

    input()->pushTouchBegan(1, Vec2(0, 0));
    input()->pushTouchBegan(2, Vec2(5, 5));
    input()->pushTouchMoved(2, Vec2(6, 6));
    input()->pushTouchEnded(1, Vec2(0, 0));
    frames(1);
    // Two fingers landing in the same frame still make two batches of one. A began or ended batch
    // holds just the touch that changed, while the moved batch lists both fingers that are down
    // although only touch 2 moved.
    EXPECT_EQ(batches, (Log{"began 1", "began 2", "moved 1 2", "ended 1"}));

    // A swallowing close-up above claims touch 3: the all-at-once layer never sees it.
    batches.clear();
    listen(addNode(scene, 5), "closeup", true, true);
    input()->pushTouchBegan(3, Vec2(0, 0));
    input()->pushTouchEnded(3, Vec2(0, 0));
    frames(1);
    EXPECT_TRUE(batches.empty());
}

// A layer whose own handlers log the phases, the way game layers listen.
class LoggingLayer : public Layer {
public:
    // Keeps a reference to the caller's log, which must outlive the layer.
    explicit LoggingLayer(std::vector<std::string>& log) : log_(log) {}
    // The answer from note is the claim, so this layer claims each touch it is offered and goes on
    // to get the later phases.
    bool onTouchBegan(Touch*, Event*) override { return note("began"); }
    void onTouchMoved(Touch*, Event*) override { note("moved"); }
    void onTouchEnded(Touch*, Event*) override { note("ended"); }
    void onTouchCancelled(Touch*, Event*) override { note("cancelled"); }
    // Batches are logged with an "all" prefix and their size, which tells them apart from the
    // one-by-one phases in the same log.
    void onTouchesBegan(const std::vector<Touch*>& t, Event*) override {
        note("all began " + std::to_string(t.size()));
    }
    void onTouchesEnded(const std::vector<Touch*>& t, Event*) override {
        note("all ended " + std::to_string(t.size()));
    }

private:
    // Returns true whatever the phase; only onTouchBegan uses the result.
    bool note(const std::string& phase) {
        log_.push_back("layer:" + phase);
        return true;
    }
    std::vector<std::string>& log_;
};

// The binding sends a touch to the layer's own overridden handlers, so no callbacks are set here.
// With swallowing the node behind hears nothing; without it the two take turns in each phase, the
// layer first because of its higher z.
TEST_F(EventsTest, BoundListenersRouteToTheNodesOwnHandlersAndSwallowAsAsked) {
    struct Case {
        bool swallow;
        Log expected;
    };
    const Case cases[] = {
        {true, {"layer:began", "layer:moved", "layer:ended"}},
        {false, {"layer:began", "back:began", "layer:moved", "back:moved", "layer:ended", "back:ended"}},
    };
    for (const Case& c : cases) {
        scene->removeAllChildren();
        log.clear();
        listen(addNode(scene, 0), "back", true, false);
        auto* layer = new LoggingLayer(log);
        layer->init();
        // The scene's reference keeps the layer alive once it is added, so removing the children
        // for the next case lets it go.
        layer->autorelease();
        scene->addChild(layer, 1);
        bindTouchListener(layer, c.swallow);
        input()->pushTouchBegan(1, Vec2(10, 10));
        input()->pushTouchMoved(1, Vec2(12, 12));
        input()->pushTouchEnded(1, Vec2(12, 12));
        frames(1);
        EXPECT_EQ(log, c.expected) << "swallow " << c.swallow;
    }
}

TEST_F(EventsTest, AMultiTouchBindingGetsTheBatchesOfTheNodesFingers) {
    auto* layer = new LoggingLayer(log);
    layer->init();
    layer->autorelease();
    scene->addChild(layer);
    bindMultiTouchListener(layer);
    input()->pushTouchBegan(1, Vec2(0, 0));
    input()->pushTouchBegan(2, Vec2(5, 5));
    input()->pushTouchEnded(1, Vec2(0, 0));
    frames(1);
    // No plain "layer:began" appears, so this binding reaches the batch handlers and not the
    // one-by-one ones.
    EXPECT_EQ(log, (Log{"layer:all began 1", "layer:all began 1", "layer:all ended 1"}));
}

// A modal overlay takes every touch from what lies below; a claim without swallowing
// takes nothing from anyone.
TEST_F(EventsTest, SwallowingTouchesKeepsThemFromBelowAndAPlainClaimDoesNot) {
    listen(addNode(scene, 0), "back", true, false);
    Node* overlay = addNode(scene, 1);
    // The overlay logs nothing of its own; an unchanged log from the node behind it is the proof
    // that a plain claim takes nothing away.
    claimTouches(overlay, false);
    tap();
    EXPECT_EQ(log, (Log{"back:began", "back:ended"}));
    log.clear();
    // Sits above both earlier nodes, whose listeners are still in place, so the empty log is due
    // to this one alone.
    swallowTouches(addNode(scene, 2));
    tap();
    EXPECT_TRUE(log.empty());
}

TEST_F(EventsTest, TouchKeepsItsIdAndLocationsAcrossPhases) {
    Node* node = addNode(scene);
    std::vector<Vec2> seen;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* t, Event*) {
        EXPECT_EQ(t->getId(), 7);
        // Without this claim the moved and cancelled handlers below would not be called.
        return true;
    };
    listener->onTouchMoved = [&](Touch* t, Event*) {
        seen.push_back(t->getStartLocation());
        seen.push_back(t->getPreviousLocation());
        seen.push_back(t->getLocation());
    };
    listener->onTouchCancelled = [&](Touch* t, Event*) { seen.push_back(t->getLocation()); };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    input()->pushTouchBegan(7, Vec2(1, 2));
    input()->pushTouchMoved(7, Vec2(3, 4));
    // Cancelling carries no position, so the touch still reports its last one, (3, 4). After a
    // single move, the previous location equals the start, (1, 2).
    input()->pushCancelAllTouches();
    frames(1);
    EXPECT_EQ(seen, (std::vector<Vec2>{{1, 2}, {1, 2}, {3, 4}, {3, 4}}));
}

TEST_F(EventsTest, TouchesPastTheLimitAreIgnoredWithOneLine) {
    Node* node = addNode(scene);
    int began = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    // The counter is at least 1 after the increment, so the comparison is a way to count and claim
    // in one expression.
    listener->onTouchBegan = [&](Touch*, Event*) { return ++began > 0; };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    const int attempted = static_cast<int>(InputQueue::MAX_TOUCHES) + 5;
    // The capture spans the pushes and the frame, so the line is counted whichever of the two
    // writes it.
    testing::internal::CaptureStderr();
    for (int id = 0; id < attempted; ++id) input()->pushTouchBegan(id, Vec2(10, 10));
    frames(1);
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(began, static_cast<int>(InputQueue::MAX_TOUCHES));
    EXPECT_EQ(input()->activeTouchCount(), InputQueue::MAX_TOUCHES);
    // Five touches are turned away but share one line, so a flood of touches does not flood the
    // log.
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
    // Once fingers lift, new ones land again.
    input()->pushTouchEnded(0, Vec2(10, 10));
    // Lifting touch 0 frees one place, and this id, the first beyond the loop's range, takes it.
    input()->pushTouchBegan(attempted, Vec2(10, 10));
    frames(1);
    EXPECT_EQ(began, static_cast<int>(InputQueue::MAX_TOUCHES) + 1);
}

TEST_F(EventsTest, CustomEventsByNameWithUserData) {
    Node* node = addNode(scene);
    int state = 3;
    std::vector<int> seen;
    // User data travels as an untyped pointer, so the sender and the listener must agree that it
    // points to an int.
    dispatcher()->addCustomEventListener("Event4",
                                         [&](EventCustom* e) { seen.push_back(*static_cast<int*>(e->getUserData())); });
    dispatcher()->addCustomEventListener("Event4", [&](EventCustom*) { seen.push_back(-1); });
    auto* bound = EventListenerCustom::create("Event4", [&](EventCustom*) { seen.push_back(100); });
    dispatcher()->addEventListenerWithSceneGraphPriority(bound, node);
    dispatcher()->addCustomEventListener("Other", [&](EventCustom*) { seen.push_back(999); });

    dispatcher()->dispatchCustomEvent("Event4", &state);
    state = 4;  // the sender changes its state after the dispatch returned
    // The node's listener was added last but runs first; the two added by name follow in the order
    // they were added. The 3 shows that the handlers ran inside the dispatch, before the sender
    // set 4.
    EXPECT_EQ(seen, (std::vector<int>{100, 3, -1}));

    // Tied to a node that is off screen: silent.
    seen.clear();
    // The parent's reference goes with the removal, so this one keeps the node for the dispatch
    // that follows.
    node->retain();
    node->removeFromParentAndCleanup(false);
    dispatcher()->dispatchCustomEvent("Event4", &state);
    EXPECT_EQ(seen, (std::vector<int>{4, -1}));
    node->release();

    // Every listener of the name goes, the others stay.
    seen.clear();
    dispatcher()->removeCustomEventListeners("Event4");
    dispatcher()->dispatchCustomEvent("Event4", &state);
    // Sent without user data, which works because this listener does not read it.
    dispatcher()->dispatchCustomEvent("Other");
    EXPECT_EQ(seen, (std::vector<int>{999}));
}

TEST_F(EventsTest, AccelerationAndKeysReachTheirListeners) {
    Node* node = addNode(scene);
    Acceleration got;
    // The reading is copied out through the pointer, so the checks after the frame do not depend
    // on the event's own data.
    dispatcher()->addEventListenerWithSceneGraphPriority(
        EventListenerAcceleration::create([&](Acceleration* a, Event*) { got = *a; }), node);
    std::vector<KeyCode> released;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](KeyCode key, Event*) { released.push_back(key); };
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, node);

    input()->pushAcceleration(Acceleration{0.1, -0.2, -0.98, 1.0});
    // No handler is set for the press, so the release alone is recorded and the listener has to
    // cope with the gap.
    input()->pushKey(KeyCode::KEY_BACK, true);
    input()->pushKey(KeyCode::KEY_BACK, false);
    frames(1);
    EXPECT_DOUBLE_EQ(got.x, 0.1);
    EXPECT_DOUBLE_EQ(got.z, -0.98);
    EXPECT_EQ(released, (std::vector<KeyCode>{KeyCode::KEY_BACK}));
}

TEST_F(EventsTest, InputIsDispatchedBeforeTheFramesTimers) {
    // Three fingers land and one lifts in a single frame: the update of that frame sees
    // the touches already handled, in order.
    struct Table : Node {
        int fingers = 0;
        std::vector<int> atUpdate;
        void update(float) override { atUpdate.push_back(fingers); }
    };
    auto* table = new Table();
    scene->addChild(table);
    // The scene holds its own reference after addChild, so the one from new is given back here.
    table->release();
    table->scheduleUpdate();
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [table](const std::vector<Touch*>& t, Event*) {
        // Adds the size of the batch, so the count is right whether the fingers arrive together or
        // one by one.
        table->fingers += static_cast<int>(t.size());
    };
    all->onTouchesEnded = [table](const std::vector<Touch*>& t, Event*) {
        table->fingers -= static_cast<int>(t.size());
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(all, table);
    input()->pushTouchBegan(1, Vec2(0, 0));
    input()->pushTouchBegan(2, Vec2(0, 0));
    input()->pushTouchBegan(3, Vec2(0, 0));
    input()->pushTouchEnded(3, Vec2(0, 0));
    frames(1);
    input()->pushTouchBegan(3, Vec2(0, 0));
    frames(1);
    // The first frame gives 3 - 1 = 2 and the second 2 + 1 = 3. If timers ran before input, the
    // updates would have seen 0 and 2.
    EXPECT_EQ(table->atUpdate, (std::vector<int>{2, 3}));
}

}  // namespace
