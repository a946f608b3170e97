/*
 * Builds small node trees on the running scene, gives them touch areas and checks which outlines
 * TouchAreaOverlay::collect returns and where their corners fall on the screen. Plain nodes get
 * their areas by hand through addTouchArea, while the button and the menu item bring their own.
 * The outlines are collected again after a node changes, so the new state must show without a
 * frame being run. Only the last test goes through Director::drawScene, with a renderer that
 * records its calls.
 */
#include "CoreTestSupport.h"
#include "UiTestFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TouchAreaOverlay.h"

#include <string>
#include <vector>

namespace {

using engine::Rect;
using engine::TouchArea;
using engine::TouchAreaKind;
using engine::TouchAreaOverlay;
using engine::TouchAreaSpace;
using engine::Vec2;
using Outlines = std::vector<TouchAreaOverlay::Outline>;

class TouchAreaOverlayTest : public UiTestFixture {
protected:
    // The drawing test's renderer is a local of the test body and already gone when this runs, so
    // the director must drop its pointer to it before the base class resets anything.
    void TearDown() override {
        director()->setDebugOverlay(nullptr);
        director()->setRenderer(nullptr);
        UiTestFixture::TearDown();
    }

    // A node at (100, 200) scaled by 2, inside a parent at (10, 20): its own space, its
    // parent's and the screen all differ.
    engine::Node* addScaledNode() {
        auto* parent = engine::Node::create();
        parent->setPosition(10, 20);
        scene->addChild(parent);
        auto* node = engine::Node::create();
        node->setPosition(100, 200);
        node->setScale(2.0f);
        parent->addChild(node);
        return node;
    }

    // The lambda holds its own copy of `rect`, so the area can be asked for it long after this
    // call has returned.
    static TouchArea area(std::string name, TouchAreaSpace space, Rect rect) {
        return {std::move(name), TouchAreaKind::HitArea, space, [rect] { return rect; }};
    }

    Outlines outlines() const { return TouchAreaOverlay::collect(*scene); }
};

// Corners 0 and 2 are diagonal, which fixes an upright rectangle; corners 1 and 3 are not
// compared.
void expectCorners(const TouchAreaOverlay::Outline& outline, Vec2 lowerLeft, Vec2 upperRight) {
    EXPECT_FLOAT_EQ(outline.corners[0].x, lowerLeft.x);
    EXPECT_FLOAT_EQ(outline.corners[0].y, lowerLeft.y);
    EXPECT_FLOAT_EQ(outline.corners[2].x, upperRight.x);
    EXPECT_FLOAT_EQ(outline.corners[2].y, upperRight.y);
}

// Own goes through both transforms: the left edge is 10 + 100 + 2 * 1 = 112, the right one 110 + 2
// * 11 = 132. Parent skips the node's position and scale: 10 + 1 = 11. World is taken as it
// stands.
TEST_F(TouchAreaOverlayTest, EachSpaceMapsTheRectangleToTheScreenTheWayItsHitTestDoes) {
    struct Case {
        TouchAreaSpace space;
        Vec2 lowerLeft;
        Vec2 upperRight;
    };
    // The rectangle (1, 2, 10, 5) in each space.
    const Case cases[] = {
        {TouchAreaSpace::Own, {112, 224}, {132, 234}},
        {TouchAreaSpace::Parent, {11, 22}, {21, 27}},
        {TouchAreaSpace::World, {1, 2}, {11, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.space));
        // Without this the nodes of earlier cases would still be in the scene and the count of 1
        // would fail from the second case on.
        scene->removeAllChildrenWithCleanup(true);
        addScaledNode()->addTouchArea(area("a", c.space, Rect(1, 2, 10, 5)));
        const Outlines found = outlines();
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].name, "a");
        expectCorners(found[0], c.lowerLeft, c.upperRight);
    }
}

TEST_F(TouchAreaOverlayTest, AreasOutOfPlayAreLeftOut) {
    engine::Node* collapsed = addScaledNode();
    collapsed->getParent()->setScale(0.0f);  // a close-up closed by scaling it away
    collapsed->addTouchArea(area("collapsed", TouchAreaSpace::Own, Rect(0, 0, 5, 5)));
    // A World rectangle takes nothing from the node's transform, yet it must vanish too when an
    // ancestor is scaled to nothing.
    collapsed->addTouchArea(area("collapsed, on the screen", TouchAreaSpace::World, Rect(0, 0, 5, 5)));
    addScaledNode()->addTouchArea({"none now", TouchAreaKind::HitArea, TouchAreaSpace::Own,
                                   []() -> std::optional<Rect> { return std::nullopt; }});
    auto* detached = engine::Node::create();  // not in the running scene
    detached->addTouchArea(area("detached", TouchAreaSpace::World, Rect(0, 0, 5, 5)));
    auto* orphan = engine::Node::create();
    orphan->addTouchArea(area("no parent", TouchAreaSpace::Parent, Rect(0, 0, 5, 5)));
    scene->addTouchArea(area("kept", TouchAreaSpace::World, Rect(0, 0, 5, 5)));

    const Outlines found = outlines();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "kept");
    // Collecting from the orphan itself reaches its area, which a walk from the scene cannot, and
    // shows that Parent space without a parent yields no outline.
    EXPECT_TRUE(TouchAreaOverlay::collect(*orphan).empty());
}

TEST_F(TouchAreaOverlayTest, AButtonShowsItsPressAreaOnlyWhileItWouldTakeAPress) {
    auto* button = engine::ui::Button::create("button_normal.png", "button_pressed.png");
    button->setPosition(320, 568);  // 100 x 40
    button->setTag(7);
    scene->addChild(button);
    Outlines found = outlines();
    ASSERT_EQ(found.size(), 1u);
    // With no name set the label falls back to the tag; setName below takes over from it.
    EXPECT_EQ(found[0].name, "7");
    EXPECT_EQ(found[0].kind, TouchAreaKind::Button);
    // The position is the button's centre: 320 - 50 = 270 and 568 - 20 = 548.
    expectCorners(found[0], {270, 548}, {370, 588});

    button->setName("start");
    EXPECT_EQ(outlines().at(0).name, "start");
    // Each switch is turned back on before the next is tried, so one switch alone accounts for the
    // missing outline.
    const std::vector<std::function<void(bool)>> switches = {
        [&](bool on) { button->setEnabled(on); },
        [&](bool on) { button->setTouchEnabled(on); },
        [&](bool on) { button->setVisible(on); },
    };
    for (std::size_t i = 0; i < switches.size(); ++i) {
        SCOPED_TRACE(i);
        switches[i](false);
        EXPECT_TRUE(outlines().empty());
        switches[i](true);
        EXPECT_EQ(outlines().size(), 1u);
    }
}

TEST_F(TouchAreaOverlayTest, AMenuItemShowsTheAreaItsMenuTestsWhileEnabled) {
    auto* item = engine::MenuItem::create();
    item->setContentSize(engine::Size(50, 30));
    item->setPosition(25, 15);
    auto* menu = engine::Menu::create();
    menu->setPosition(100, 100);
    menu->addChild(item);
    scene->addChild(menu);
    Outlines found = outlines();
    ASSERT_EQ(found.size(), 1u);
    // The item's centre is at 100 + 25 = 125, 100 + 15 = 115; half of 50 x 30 to either side gives
    // these corners.
    expectCorners(found[0], {100, 100}, {150, 130});
    item->setEnabled(false);
    EXPECT_TRUE(outlines().empty());
}

TEST_F(TouchAreaOverlayTest, TheOverlayDrawsAfterEverythingAndNothingWithoutIt) {
    coretest::RecordingRenderer renderer;
    director()->setRenderer(&renderer);
    scene->addTouchArea(area("a", TouchAreaSpace::World, Rect(10, 10, 20, 20)));
    director()->drawScene();
    // A copy, since the recorder is cleared and used again while this stays the reference for the
    // last check.
    const std::vector<std::string> plain = renderer.calls;
    EXPECT_EQ(plain, (std::vector<std::string>{"begin", "end"}));

    director()->setDebugOverlay(TouchAreaOverlay::create(""));
    renderer.clear();
    director()->drawScene();
    // Four sides of one outline, and no name without a font.
    ASSERT_EQ(renderer.triangleIndexCounts.size(), 1u);
    EXPECT_GT(renderer.triangleIndexCounts[0], 0u);
    // The overlay's triangles must go out before the frame is ended.
    EXPECT_EQ(renderer.calls.back(), "end");

    director()->setDebugOverlay(nullptr);
    renderer.clear();
    director()->drawScene();
    EXPECT_EQ(renderer.calls, plain);
}

}  // namespace
