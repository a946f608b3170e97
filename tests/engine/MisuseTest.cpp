// A programmer's mistake through the public API is refused in every build: one log line,
// the call ignored, the objects as they were.
#include "CoreTestSupport.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionsInterval.h"
#include "engine/core/Node.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using coretest::CoreTest;

// Tests pass the wrong call to logged(), look for a fragment of the expected message, and then
// check that the objects kept their state.
class MisuseTest : public CoreTest {
protected:
    // Runs the misuse and returns what it logged.
    static std::string logged(const std::function<void()>& misuse) {
        // GoogleTest allows one stderr capture at a time, so the misuse passed in must not call
        // logged() itself. Reading the text also ends the capture.
        testing::internal::CaptureStderr();
        misuse();
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(MisuseTest, TheSceneGraphRefusesLoopsAndSecondParents) {
    engine::Scene* scene = runScene();
    auto* parent = engine::Node::create();
    auto* child = engine::Node::create();
    auto* loose = engine::Node::create();
    scene->addChild(parent);
    parent->addChild(child);
    struct Case {
        const char* what;
        engine::Node* into;
        engine::Node* added;
        const char* line;
    };
    // The tree is scene, parent, child, with loose outside it. Adding scene to child would close a
    // ring, because child already hangs below scene.
    const Case cases[] = {
        {"a node into itself", loose, loose, "would become its own descendant"},
        {"an ancestor into its descendant", child, scene, "would become its own descendant"},
        {"a child with a parent", scene, child, "already has a parent"},
        {"a null child", parent, nullptr, "null child"},
    };
    for (const auto& c : cases) {
        // find returns npos when the fragment is absent, so "not npos" means that the refusal was
        // logged.
        EXPECT_NE(logged([&] { c.into->addChild(c.added); }).find(c.line), std::string::npos) << c.what;
    }
    EXPECT_EQ(parent->getParent(), scene);
    EXPECT_EQ(child->getParent(), parent);
    // Still one child: the null was not stored, and child was neither moved nor added twice.
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(child->getChildrenCount(), 0u);
    EXPECT_EQ(loose->getParent(), nullptr);
    frames(2);  // a walk of the tree still ends
}

TEST_F(MisuseTest, NullOrRepeatedActionsTimersAndScenesAreIgnored) {
    engine::Scene* scene = runScene();
    auto* node = engine::Node::create();
    scene->addChild(node);
    // The inner check covers the returned null, the outer one the log line.
    EXPECT_NE(logged([&] { EXPECT_EQ(node->runAction(nullptr), nullptr); }).find("null action"), std::string::npos);
    EXPECT_NE(logged([] { EXPECT_EQ(engine::RepeatForever::create(nullptr), nullptr); }).find("null action"),
              std::string::npos);
    EXPECT_NE(logged([&] { director()->pushScene(nullptr); }).find("pushScene"), std::string::npos);
    EXPECT_NE(logged([&] { director()->replaceScene(nullptr); }).find("replaceScene"), std::string::npos);
    // A scene is already running from the start of the test, so this way of starting one is
    // refused.
    EXPECT_NE(logged([&] { director()->runWithScene(engine::Scene::create()); }).find("while a scene runs"),
              std::string::npos);
    auto* move = engine::MoveBy::create(1.0f, engine::Vec2(10.0f, 0.0f));
    node->runAction(move);
    // The same action object is handed over again while it is in progress. A second entry would
    // step it twice per frame.
    EXPECT_NE(logged([&] { node->runAction(move); }).find("already running"), std::string::npos);
    EXPECT_NE(logged([&] {
                  director()->getScheduler()->schedule(nullptr, node, 0.1f, 0, 0.0f, false, "empty");
              }).find("without a callback"),
              std::string::npos);
    // Half of the one-second move has passed after 30 frames at 60 per second, so x is 5 of 10. A
    // doubled action would have reached 10.
    frames(30);
    EXPECT_EQ(director()->getRunningScene(), scene);
    // One action remains from three runAction calls: the null and the repeat left nothing behind.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_NEAR(node->getPositionX(), 5.0f, 0.01f);  // moved once, not twice as fast
}

TEST_F(MisuseTest, AListenerIsRegisteredOnceAndNeverAtFixedPriorityZero) {
    engine::Scene* scene = runScene();
    auto* dispatcher = director()->getEventDispatcher();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    // This refusal must leave the listener unregistered, because the next call registers the same
    // object and has to succeed.
    EXPECT_NE(logged([&] { dispatcher->addEventListenerWithFixedPriority(listener, 0); }).find("fixed priority 0"),
              std::string::npos);
    dispatcher->addEventListenerWithSceneGraphPriority(listener, scene);
    // Also proves that the scene graph registration above took hold, since a free listener would
    // be accepted here.
    EXPECT_NE(logged([&] { dispatcher->addEventListenerWithFixedPriority(listener, 5); }).find("already registered"),
              std::string::npos);
    EXPECT_NE(
        logged([&] { dispatcher->addEventListenerWithSceneGraphPriority(listener, scene); }).find("already registered"),
        std::string::npos);
    EXPECT_NE(logged([&] { dispatcher->addEventListenerWithSceneGraphPriority(nullptr, scene); }).find("needs both"),
              std::string::npos);
    // The refused call with priority 5 must not have written its value before it was turned down.
    EXPECT_EQ(listener->getFixedPriority(), 0);
}

}  // namespace
