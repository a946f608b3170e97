/*
 * Drives a scroll view 640 points wide over content 2560 wide, with direct offset changes, timed
 * glides and simulated touches, and checks where the offset ends up. A delegate records each
 * reported offset and pushes out-of-range ones back from inside the callback, so that correction
 * is active throughout. The fixture builds the view anew for each test, attaches the delegate and
 * adds the view to the scene before touches are sent.
 */
#include "UiTestFixture.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <vector>

namespace {

using engine::Size;
using engine::Vec2;
using engine::ui::ScrollView;

// Clamps like the stage does (x in [-1920, 0], y in [-176, 0]) from inside the notification.
class ClampingDelegate : public engine::ui::ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView* view) override {
        // Recorded before the correction, so the raw offset comes ahead of the clamped one that
        // the nested call reports.
        seen.push_back(view->getContentOffset());
        Vec2 o = view->getContentOffset();
        Vec2 clamped(std::clamp(o.x, -1920.0f, 0.0f), std::clamp(o.y, -176.0f, 0.0f));
        // The guard ends the recursion: (-2000, 20) is set back to (-1920, 0), and the nested call
        // finds that in range and sets nothing.
        if (!(clamped == o)) view->setContentOffset(clamped);
    }
    std::vector<Vec2> seen;
};

class ScrollViewTest : public UiTestFixture {
protected:
    void SetUp() override {
        UiTestFixture::SetUp();
        view = ScrollView::create(Size(640, 1136));
        // Content and view sizes give the delegate's limits: 640 - 2560 = -1920 and 1136 - 1312 =
        // -176.
        view->setContentSize(Size(2560, 1312));
        view->setDirection(ScrollView::Direction::HORIZONTAL);
        view->setDelegate(&delegate);
        scene->addChild(view);
    }

    ScrollView* view = nullptr;
    ClampingDelegate delegate;
};

TEST_F(ScrollViewTest, EveryOffsetChangeIsReportedAndNestedCorrectionsSettle) {
    view->setContentOffset(Vec2(-1280, 0));
    EXPECT_EQ(delegate.seen, (std::vector<Vec2>{Vec2(-1280, 0)}));

    delegate.seen.clear();
    view->setContentOffset(Vec2(-2000, 20));
    EXPECT_EQ(view->getContentOffset(), Vec2(-1920, 0));
    EXPECT_EQ(delegate.seen, (std::vector<Vec2>{Vec2(-2000, 20), Vec2(-1920, 0)}));

    delegate.seen.clear();
    view->setContentOffset(Vec2(-1920, 0));
    EXPECT_TRUE(delegate.seen.empty()) << "no change, no notification";
    EXPECT_EQ(view->getContentSize(), Size(2560, 1312));
}

TEST_F(ScrollViewTest, AnimatedOffsetGlidesThereWithNotifications) {
    view->setContentOffsetInDuration(Vec2(-640, 0), 0.25f);
    // Six frames must fall inside the quarter second, and the twenty after them must carry the
    // glide past its end.
    frames(6);
    EXPECT_GT(view->getContentOffset().x, -640);
    EXPECT_LT(view->getContentOffset().x, 0);
    frames(20);
    EXPECT_EQ(view->getContentOffset(), Vec2(-640, 0));
    EXPECT_GT(delegate.seen.size(), 5u);
}

// The view's listener never swallows: a listener below still hears the whole touch.
TEST_F(ScrollViewTest, HorizontalDragMovesXOnlyAndPassesTouchesOn) {
    auto* below = engine::Node::create();
    scene->addChild(below, -1);
    int began = 0, ended = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Returns true to claim the touch, so that its end is reported here as well.
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++began;
        return true;
    };
    listener->onTouchEnded = [&](engine::Touch*, engine::Event*) { ++ended; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);

    view->setContentOffset(Vec2(-1280, 0));
    drag(Vec2(400, 500), Vec2(300, 560));
    // The finger travels 100 to the left; asking for more than 80 leaves room for a little
    // movement that does not scroll.
    EXPECT_LT(view->getContentOffset().x, -1280 - 80);
    EXPECT_EQ(view->getContentOffset().y, 0);
    EXPECT_EQ(began, 1);
    EXPECT_EQ(ended, 1);
}

TEST_F(ScrollViewTest, TouchOffStopsADragInProgress) {
    press(Vec2(400, 500));
    move(Vec2(350, 500));
    EXPECT_TRUE(view->isDragging());
    const float x = view->getContentOffset().x;
    view->setTouchEnabled(false);
    EXPECT_FALSE(view->isDragging());
    move(Vec2(200, 500));
    lift(Vec2(200, 500));
    // Time for any leftover glide to show. The exact comparison below fails if the move to 200,
    // the lift or these frames shift the view at all.
    frames(30);
    EXPECT_EQ(view->getContentOffset().x, x);
}

// A flick coasts on; a finger that rested before it lifted leaves the view where it is.
TEST_F(ScrollViewTest, AFlickCoastsOnAndAFingerThatRestedFirstDoesNot) {
    for (const int restFrames : {0, 5, 7, 30}) {
        SCOPED_TRACE(restFrames);
        // The rounds share one view, and an earlier one may have coasted, so each starts again
        // from the same offset.
        view->setContentOffset(Vec2(-1280, 0));
        press(Vec2(400, 500));
        move(Vec2(380, 500));
        move(Vec2(340, 500));
        frames(restFrames);
        lift(Vec2(340, 500));
        // Taken after the lift and before more frames run, so the comparison sees coasting alone
        // and not the drag.
        const float lifted = view->getContentOffset().x;
        frames(30);
        if (restFrames <= 5) {
            EXPECT_LT(view->getContentOffset().x, lifted - 10);
        } else {
            EXPECT_EQ(view->getContentOffset().x, lifted);
        }
    }
}

TEST_F(ScrollViewTest, ButtonsInTheContentTakeTapsOnlyWhereTheViewShowsThem) {
    view->setViewSize(Size(640, 600));
    int taps = 0;
    auto addButton = [&](Vec2 at) {
        auto* button = engine::ui::Button::create("button_normal.png");
        button->setPosition(at);
        button->addClickEventListener([&](engine::Ref*) { ++taps; });
        view->getContainer()->addChild(button);
    };
    // Button positions are in content coordinates: at offset -1280, x 1600 appears at 1600 - 1280
    // = 320, which is where both taps land.
    addButton(Vec2(1600, 300));
    addButton(Vec2(1600, 900));  // above the 600-point view
    view->setContentOffset(Vec2(-1280, 0));

    tap(Vec2(320, 300));
    EXPECT_EQ(taps, 1);
    tap(Vec2(320, 900));
    EXPECT_EQ(taps, 1);
}

}  // namespace
