/*
 * Runs engine actions on nodes of a live scene and checks where they leave position, scale,
 * rotation, opacity, visibility or the shown frame. Most tests call step(), which feeds a chosen
 * time straight to the action manager, so a value can be worked out by hand for that moment. Tests
 * that involve timers, removal or entering the scene use frames() from the base fixture. Counters
 * and flags captured by reference in CallFunc lambdas tell whether a callback ran, and how often.
 * The second fixture adds sprites with named frames, so the current picture can be read back as a
 * string.
 */
#include "CoreTestSupport.h"

#include "engine/actions/ActionManager.h"
#include "engine/actions/ActionsCamera.h"
#include "engine/actions/ActionsEase.h"
#include "engine/actions/ActionsInstant.h"
#include "engine/actions/ActionsInterval.h"
#include "engine/actions/ActionsSpline.h"
#include "engine/actions/Animation.h"
#include "engine/core/Node.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <functional>
#include <string>

using namespace engine;
using coretest::CoreTest;

namespace {

// Base fixture for the action tests; the scene it starts in SetUp is already running when a test
// body begins.
class ActionsTest : public CoreTest {
protected:
    // This override hides the base version, which therefore has to be called by hand, before
    // runScene().
    void SetUp() override {
        CoreTest::SetUp();
        scene = runScene();
    }

    // The node joins the running scene at once, so an action given to it starts without waiting; a
    // node outside the scene holds its actions back, as a later test shows.
    Node* addNode() {
        Node* node = Node::create();
        scene->addChild(node);
        return node;
    }

    // Steps the action manager alone, so progress points are exact.
    void step(float dt) { director()->getActionManager()->update(dt); }

    Scene* scene = nullptr;
};

// One row of the table below. make and setup are functions so that the action and the start state
// are produced for the row's own fresh node when its turn comes.
struct ProgressCase {
    std::string name;
    std::function<Action*()> make;      // a 1-second action
    std::function<void(Node*)> setup;   // start state
    std::function<float(Node*)> probe;  // the value under test
    float at;                           // seconds into the action
    float expected;
};

// Each row takes a single step from the start to its chosen time, so the value has to follow from
// elapsed time alone and not from the number of updates.
TEST_F(ActionsTest, ActionsReachExpectedValuesAtChosenPoints) {
    auto x = [](Node* n) { return n->getPositionX(); };
    auto y = [](Node* n) { return n->getPositionY(); };
    auto rotation = [](Node* n) { return n->getRotation(); };
    auto opacity = [](Node* n) { return static_cast<float>(n->getOpacity()); };
    auto none = [](Node*) {};
    // Some rows worked out: MoveBy ends at 10 - 30 = -20 and ScaleBy at 1.5 * 2 = 3. RotateTo from
    // 350 to 10 turns 20 forward and ends at 370, while a start of 370 becomes 10 and is at 5 half
    // way to 0. The jump's peak adds the full height to half the climb: 246.5 + 250. The sine ease
    // at a quarter gives (1 - cos 45°) / 2 = 0.146447, and the back ease at 0.7 gives 1.0802, past
    // the target before it returns.
    const ProgressCase cases[] = {
        {"MoveTo half", [] { return MoveTo::create(1, Vec2(100, 0)); }, none, x, 0.5f, 50},
        {"MoveBy end", [] { return MoveBy::create(1, Vec2(0, -30)); }, [](Node* n) { n->setPosition(0, 10); }, y, 1,
         -20},
        {"ScaleTo to zero", [] { return ScaleTo::create(1, 0.0f); }, none, [](Node* n) { return n->getScaleX(); }, 1,
         0},
        {"ScaleBy", [] { return ScaleBy::create(1, 2.0f); }, [](Node* n) { n->setScale(1.5f); },
         [](Node* n) { return n->getScaleY(); }, 1, 3},
        {"RotateBy counter-clockwise", [] { return RotateBy::create(1, -45); }, none, rotation, 1, -45},
        // RotateTo takes the short way, from the start reduced into (-360, 360).
        {"RotateTo short way", [] { return RotateTo::create(1, 10); }, [](Node* n) { n->setRotation(350); }, rotation,
         1, 10 + 360},
        {"RotateTo reduces start", [] { return RotateTo::create(1, 0); }, [](Node* n) { n->setRotation(370); },
         rotation, 0.5f, 5},
        {"RotateTo +180 keeps sign", [] { return RotateTo::create(1, 180); }, none, rotation, 0.5f, 90},
        {"RotateTo -180 keeps sign", [] { return RotateTo::create(1, -180); }, none, rotation, 0.5f, -90},
        {"FadeTo half", [] { return FadeTo::create(1, 130); }, [](Node* n) { n->setOpacity(0); }, opacity, 0.5f, 65},
        {"FadeOut end exact", [] { return FadeOut::create(1); }, none, opacity, 1, 0},
        {"FadeIn from current", [] { return FadeIn::create(1); }, [](Node* n) { n->setOpacity(1); }, opacity, 1, 255},
        {"JumpTo peak", [] { return JumpTo::create(1, Vec2(560, 493), 250, 1); }, none, y, 0.5f, 493 * 0.5f + 250},
        {"JumpBy lands", [] { return JumpBy::create(1, Vec2(10, 0), 50, 3); }, none, y, 1, 0},
        {"CatmullRom through points",
         [] {
             // With three points, half the time falls on the second one, so y is 468.
             return CatmullRomTo::create(1, {{-320, 368}, {-50, 468}, {170, 508}});
         },
         none, y, 0.5f, 468},
        {"CardinalSplineBy offsets start",
         [] {
             // The points are offsets from where the node stands: at time 0 the first one already
             // applies, giving 1000 - 100 = 900.
             return CardinalSplineBy::create(1, {{-100, 40}, {320, 568}}, 1.0f);
         },
         [](Node* n) { n->setPosition(1000, 0); }, x, 0, 900},
        {"EaseSineInOut middle", [] { return EaseSineInOut::create(MoveTo::create(1, Vec2(100, 0))); }, none, x, 0.5f,
         50},
        {"EaseSineInOut quarter", [] { return EaseSineInOut::create(MoveTo::create(1, Vec2(100, 0))); }, none, x, 0.25f,
         14.6447f},
        {"EaseBackOut overshoots", [] { return EaseBackOut::create(MoveTo::create(1, Vec2(100, 0))); }, none, x, 0.7f,
         108.02f},
        {"EaseBackOut lands exactly", [] { return EaseBackOut::create(RotateTo::create(1, 90)); }, none, rotation, 1,
         90},
        {"OrbitCamera ends flat", [] { return OrbitCamera::create(1, 1, 0, 0, 360, 0, 0); }, none,
         [](Node* n) { return n->getOrbitAngle(); }, 1, 0},
        {"OrbitCamera edge-on", [] { return OrbitCamera::create(1, 0, 90); }, none,
         [](Node* n) { return n->getOrbitAngle(); }, 1, 90},
    };
    for (const ProgressCase& c : cases) {
        Node* node = addNode();
        // The start state has to be in place before runAction, since relative and from-current
        // actions take their start from the node.
        c.setup(node);
        node->runAction(c.make());
        step(c.at);
        EXPECT_NEAR(c.probe(node), c.expected, 0.05f) << c.name;
        node->removeFromParent();
    }
}

// A duration of 0 must neither divide by zero nor wait for time to pass: a step of 0 seconds is
// enough to reach 60 degrees. The box width then shrinks to 100 * cos 60 = 50.
TEST_F(ActionsTest, ZeroLengthOrbitAppliesAtOnceAndOrbitNarrowsTheDrawnWidth) {
    Node* node = addNode();
    node->setContentSize(Size(100, 10));
    node->runAction(OrbitCamera::create(0, 0, 60));
    step(0.0f);
    EXPECT_FLOAT_EQ(node->getOrbitAngle(), 60);
    EXPECT_NEAR(node->getBoundingBox().size.width, 50.0f, 1e-3f);  // cos 60
}

// The sequence lasts 0.2 s and the first step is 5 s, so both moves and both callbacks fall into
// one update. The moves still add up to 10 + 10 = 20, and the second step shows that a finished
// sequence does not fire again.
TEST_F(ActionsTest, SequenceCallbacksFireExactlyOnceWhenOneFrameSkipsSeveralSteps) {
    Node* node = addNode();
    int first = 0, second = 0;
    node->runAction(Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), CallFunc::create([&] { ++first; }),
                                     MoveBy::create(0.1f, Vec2(10, 0)), CallFunc::create([&] { ++second; }), nullptr));
    step(5.0f);
    step(1.0f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 20);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The back ease drives the inner sequence past its end and back again. The rotation must still
// finish on exactly 0, and the callback after the eased part must run once despite the overshoot.
TEST_F(ActionsTest, BackOutOverAWholeSequenceEndsExactAndCallsOnce) {
    Node* node = addNode();
    int done = 0;
    node->runAction(Sequence::create(
        EaseBackOut::create(Sequence::create(RotateTo::create(0.5f, -10), RotateTo::create(0.1f, 0), nullptr)),
        CallFunc::create([&] { ++done; }), nullptr));
    for (int i = 0; i < 60; ++i) step(coretest::kFrame);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(node->getRotation(), 0);
}

// The spawn lasts 0.5 s because the delay is the shorter member. Keeping the largest x proves that
// the overshoot got through the spawn to the move, which checking the end value alone would miss.
TEST_F(ActionsTest, EasedSpawnFollowsTheOvershootBackToItsEnd) {
    Node* node = addNode();
    node->runAction(
        EaseBackOut::create(Spawn::create(MoveTo::create(0.5f, Vec2(100, 0)), DelayTime::create(0.1f), nullptr)));
    float furthest = 0.0f;
    for (int i = 0; i < 40; ++i) {
        step(coretest::kFrame);
        furthest = std::max(furthest, node->getPositionX());
    }
    EXPECT_GT(furthest, 100.0f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
}

// At 0.3 s the scale is done while the move is half way, at 30 of 60. The callback has to wait for
// the longer member, so it fires only after the second step.
TEST_F(ActionsTest, SpawnLastsAsLongAsItsLongestMember) {
    Node* node = addNode();
    bool finished = false;
    node->runAction(
        Sequence::create(Spawn::create(MoveTo::create(0.6f, Vec2(60, 0)), ScaleTo::create(0.3f, 2.0f), nullptr),
                         CallFunc::create([&] { finished = true; }), nullptr));
    step(0.3f);
    EXPECT_FLOAT_EQ(node->getScale(), 2.0f);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3f);
    EXPECT_FALSE(finished);
    step(0.3f);
    EXPECT_TRUE(finished);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
}

// The 25 steps make 2.5 s. The repeat uses up its two rounds of 0.5 s in the first second and is
// gone, while the spinner reaches 2.5 * 90 = 225 degrees and keeps running.
TEST_F(ActionsTest, RepeatAndRepeatForever) {
    Node* node = addNode();
    int calls = 0;
    node->runAction(
        Repeat::create(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++calls; }), nullptr), 2));
    Node* spinner = addNode();
    spinner->runAction(RepeatForever::create(RotateBy::create(1.0f, 90)));
    for (int i = 0; i < 25; ++i) step(0.1f);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(spinner->getRotation(), 225, 1e-2f);
    EXPECT_EQ(spinner->getNumberOfRunningActions(), 1u);
}

// The node starts hidden, so a blink that simply ended on visible would fail. sawVisible guards
// the other way: without it, an action that did nothing would pass.
TEST_F(ActionsTest, BlinkPutsBackTheVisibilityItStartedWith) {
    Node* mouth = addNode();
    mouth->setVisible(false);
    mouth->runAction(Blink::create(0.7f, 2));
    bool sawVisible = false;
    for (int i = 0; i < 60; ++i) {
        step(coretest::kFrame);
        sawVisible = sawVisible || mouth->isVisible();
    }
    EXPECT_TRUE(sawVisible);
    EXPECT_FALSE(mouth->isVisible());
}

// One step of 0.05 s completes the short fade-in and gives the longer fade-out its first share, so
// the opacity left behind shows which of the two wrote last.
TEST_F(ActionsTest, LaterStartedActionWinsOnTheSameProperty) {
    Node* puff = addNode();
    puff->setOpacity(0);
    puff->runAction(FadeIn::create(0.05f));
    puff->runAction(FadeOut::create(0.7f));
    step(0.05f);
    // The fade-in reached 255, then the fade-out (from 0) wrote its own value last.
    EXPECT_LT(puff->getOpacity(), 20);
}

// The move carries no tag, so it must survive stopActionByTag(10) and leave one action running;
// stopAllActions then takes that one too.
TEST_F(ActionsTest, TagsStopByTagAndStopAll) {
    Node* node = addNode();
    Action* wing = RepeatForever::create(RotateBy::create(1, 10));
    wing->setTag(10);
    node->runAction(wing);
    node->runAction(MoveBy::create(1, Vec2(1, 0)));
    EXPECT_EQ(node->getActionByTag(10), wing);
    node->stopActionByTag(10);
    EXPECT_EQ(node->getActionByTag(10), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The second fade starts when the first is half done. The first one's callback removes the popup
// with cleanup, which has to stop the second fade before its own callback and the timer along with
// it.
TEST_F(ActionsTest, RemovalWithCleanupStopsEverythingAndASecondFadeNeverReports) {
    Node* popup = addNode();
    int removals = 0;
    int timerCalls = 0;
    // Starts at -1, a value the timer count can never have, so the final comparison fails if the
    // removal callback did not run.
    int timerCallsAtRemoval = -1;
    auto fadeAndRemove = [&] {
        // The popup is removed from inside its own running action, so the action manager has to
        // cope with a node leaving in the middle of an update.
        return Sequence::create(FadeTo::create(0.1f, 0), CallFunc::create([&, popup] {
                                    ++removals;
                                    timerCallsAtRemoval = timerCalls;
                                    popup->removeFromParentAndCleanup(true);
                                }),
                                nullptr);
    };
    popup->runAction(fadeAndRemove());
    step(0.05f);
    popup->runAction(fadeAndRemove());  // started while the first is still fading
    popup->schedule([&](float) { ++timerCalls; }, 0.0f, "t");
    // Uses frames() because step() would leave the popup's timer standing still.
    frames(20);
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(timerCalls, timerCallsAtRemoval);
    EXPECT_TRUE(scene->getChildren().empty());
}

// RemoveSelf takes the node out before the last member's turn, so the callback behind it must stay
// silent.
TEST_F(ActionsTest, RemoveSelfEndsTheSequence) {
    Node* node = addNode();
    bool after = false;
    node->runAction(Sequence::create(ScaleTo::create(0.2f, 0), RemoveSelf::create(),
                                     CallFunc::create([&] { after = true; }), nullptr));
    frames(30);
    EXPECT_TRUE(scene->getChildren().empty());
    EXPECT_FALSE(after);
}

// The 30 frames spent outside the scene do not count towards the action. After 30 more inside it,
// the one-second move is half way at 50; had the waiting time counted, it would be finished at
// 100.
TEST_F(ActionsTest, ActionsStartedOffScreenStartWhenTheNodeEnters) {
    Node* node = Node::create();
    node->runAction(MoveTo::create(1.0f, Vec2(100, 0)));
    frames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    scene->addChild(node);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 50, 0.01f);
}

// Adds sprites whose current frame can be told by name, since getResourceName() returns the name
// of the frame on show.
class AnimateTest : public ActionsTest {
protected:
    // The picture does not matter: each frame gets its own blank 10x10 texture, and the name is
    // what the tests compare.
    SpriteFrame* frame(const std::string& name) {
        Texture2D* texture = Texture2D::create(10, 10);
        SpriteFrame* f = SpriteFrame::createWithTexture(texture, Rect(0, 0, 10, 10));
        f->setName(name);
        return f;
    }

    // Puts a sprite showing bird0 into the scene and builds an animation of bird1 and bird2 at 0.1
    // s each, so one cycle lasts 0.2 s. The action is left in animate and not started; the test
    // runs it, directly or wrapped.
    Sprite* birdWith(bool restore, unsigned int loops = 1) {
        Sprite* bird = Sprite::createWithSpriteFrame(frame("bird0.png"));
        scene->addChild(bird);
        Vector<SpriteFrame*> frames{frame("bird1.png"), frame("bird2.png")};
        Animation* animation = Animation::createWithSpriteFrames(frames, 0.1f, loops);
        animation->setRestoreOriginalFrame(restore);
        animate = Animate::create(animation);
        return bird;
    }

    // Set by birdWith() and replaced by the next call, so run it before making another bird.
    Animate* animate = nullptr;
};

// The steps add up to 0.05, 0.15 and 0.25 s: first frame, second frame, then past the 0.2 s end,
// where the original comes back. Without the restore flag, the last frame stays.
TEST_F(AnimateTest, FramesAdvanceByElapsedTimeAndRestoreAtTheEnd) {
    Sprite* bird = birdWith(true);
    bird->runAction(animate);
    step(0.05f);
    EXPECT_EQ(bird->getResourceName(), "bird1.png");
    step(0.1f);
    EXPECT_EQ(bird->getResourceName(), "bird2.png");
    step(0.1f);
    EXPECT_EQ(bird->getResourceName(), "bird0.png");

    Sprite* plain = birdWith(false);
    plain->runAction(animate);
    step(1.0f);
    EXPECT_EQ(plain->getResourceName(), "bird2.png");
}

// Stopping the outer loop has to reach the animation inside it, because that is what puts bird0
// back. The restore happens during the stop call, without a further step.
TEST_F(AnimateTest, StoppingARestoringLoopPutsTheOriginalBackAtOnce) {
    Sprite* bird = birdWith(true);
    Action* loop = RepeatForever::create(animate);
    loop->setTag(10);
    bird->runAction(loop);
    step(0.25f);
    EXPECT_NE(bird->getResourceName(), "bird0.png");
    bird->stopActionByTag(10);
    EXPECT_EQ(bird->getResourceName(), "bird0.png");
    // The game then sets its own frame, which must stick.
    bird->setSpriteFrame(frame("chara4.png"));
    // A late restore or a loop still running would replace the new frame during this second.
    step(1.0f);
    EXPECT_EQ(bird->getResourceName(), "chara4.png");
}

// Three loops of 0.2 s make 0.6 s. At 0.25 s the second cycle is 0.05 s old and shows bird1 again;
// at 0.65 s the whole run is over and the original is back.
TEST_F(AnimateTest, EveryCycleOfARepeatedRestoringAnimationRestarts) {
    Sprite* bird = birdWith(true, 3);
    bird->runAction(animate);
    step(0.25f);  // into the second cycle
    EXPECT_EQ(bird->getResourceName(), "bird1.png");
    step(0.4f);
    EXPECT_EQ(bird->getResourceName(), "bird0.png");
}

}  // namespace
