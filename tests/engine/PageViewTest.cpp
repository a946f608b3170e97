/*
 * Drives a paged view with simulated touches and checks when a swipe turns the page, where the
 * pages come to rest and which events are sent. The fixture builds the view, and its listener
 * appends the current index to a list that the tests read. A test sends its touches first and then
 * runs frames, because the final positions and the event come only once the pages have settled.
 */
#include "UiTestFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/PageView.h"

#include <vector>

namespace {

using engine::Vec2;
using engine::ui::ImageView;
using engine::ui::Layout;
using engine::ui::PageView;

// Three 640 x 300 pages at the bottom of the screen, the way the stage select builds them.
class PageViewTest : public UiTestFixture {
protected:
    void SetUp() override {
        UiTestFixture::SetUp();
        view = PageView::create();
        view->setContentSize(engine::Size(640, 300));
        // Decides between turning and springing back: the 30 unit swipes below turn the page, the
        // 15 unit one does not.
        view->setCustomScrollThreshold(20);
        for (int i = 0; i < 3; ++i) {
            Layout* page = Layout::create();
            page->setContentSize(engine::Size(640, 300));
            page->setTag(i);
            ImageView* image = ImageView::create("page.png");
            image->setPosition(Vec2(320, 150));
            // Order 0, tag 1. The touch test finds the image by this tag and casts it without a
            // check, so the tag has to stay on the image.
            page->addChild(image, 0, 1);
            view->addPage(page);
        }
        view->addEventListener(
            [this](engine::Ref*, PageView::EventType) { turns.push_back(view->getCurrentPageIndex()); });
        scene->addChild(view);
    }

    float pageZeroX() const { return view->getPage(0)->getPositionX(); }

    PageView* view = nullptr;
    std::vector<std::ptrdiff_t> turns;  // the current page at each TURNING event
};

TEST_F(PageViewTest, SwipeBeyondThresholdTurnsAndPagesMoveThemselves) {
    press(Vec2(400, 150));
    move(Vec2(370, 150));
    EXPECT_FLOAT_EQ(pageZeroX(), -30) << "page 0 follows the finger";
    EXPECT_FLOAT_EQ(view->getPage(1)->getPositionX(), 610);
    lift(Vec2(370, 150));
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    EXPECT_TRUE(turns.empty()) << "the event waits for the pages to settle";
    frames(15);
    EXPECT_FLOAT_EQ(pageZeroX(), -640);
    EXPECT_EQ(turns, (std::vector<std::ptrdiff_t>{1}));
}

TEST_F(PageViewTest, ShortSwipeSpringsBackAndStillReportsTurning) {
    drag(Vec2(400, 150), Vec2(385, 150));
    frames(15);
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    EXPECT_FLOAT_EQ(pageZeroX(), 0);
    EXPECT_EQ(turns, (std::vector<std::ptrdiff_t>{0}));
}

TEST_F(PageViewTest, NoTurnPastTheEnds) {
    drag(Vec2(300, 150), Vec2(400, 150));
    frames(15);
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    // Starts the second drag from the last page, whose resting place puts page 0 at -2 * 640 =
    // -1280.
    view->setCurrentPageIndex(2);
    drag(Vec2(400, 150), Vec2(300, 150));
    frames(15);
    EXPECT_EQ(view->getCurrentPageIndex(), 2);
    EXPECT_FLOAT_EQ(pageZeroX(), -1280);
}

TEST_F(PageViewTest, ScrollToPageSetsIndexAtOnceAndArrivesInTheGivenTime) {
    view->scrollToPage(2);
    EXPECT_EQ(view->getCurrentPageIndex(), 2);
    frames(6);  // 0.1 s: half way
    EXPECT_NEAR(pageZeroX(), -640, 1.0f);
    EXPECT_TRUE(turns.empty());
    // Thirteen frames in all are about 0.217 s, just past the 0.2 s the scroll takes, so the pages
    // rest exactly on the target.
    frames(7);
    EXPECT_FLOAT_EQ(pageZeroX(), -1280);
    EXPECT_EQ(turns, (std::vector<std::ptrdiff_t>{2}));

    view->scrollToPage(3);
    view->scrollToPage(-1);
    frames(15);
    EXPECT_EQ(view->getCurrentPageIndex(), 2);
    EXPECT_EQ(turns.size(), 1u) << "pages outside the view are ignored";
}

// Touch-enabled pages and image views hand swipes up; switching touch off stops them.
TEST_F(PageViewTest, SwipesOverTouchablePagesTurnUnlessTouchIsOff) {
    for (Layout* page : view->getPages()) {
        page->setTouchEnabled(true);
        static_cast<ImageView*>(page->getChildByTag(1))->setTouchEnabled(true);
    }
    drag(Vec2(400, 150), Vec2(300, 150));
    frames(15);
    EXPECT_EQ(view->getCurrentPageIndex(), 1);

    view->setTouchEnabled(false);
    for (Layout* page : view->getPages()) {
        page->setTouchEnabled(false);
        static_cast<ImageView*>(page->getChildByTag(1))->setTouchEnabled(false);
    }
    drag(Vec2(400, 150), Vec2(300, 150));
    frames(15);
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    // Still one event: the second drag did not even cause a spring back, which would have reported
    // index 1 again.
    EXPECT_EQ(turns.size(), 1u);
}

TEST_F(PageViewTest, SwipeStartingOnAButtonCancelsItsPress) {
    auto* button = engine::ui::Button::create("button_normal.png");
    button->setPosition(Vec2(320, 150));
    view->getPage(0)->addChild(button);
    std::vector<engine::ui::Widget::TouchEventType> events;
    button->addTouchEventListener([&](engine::Ref*, engine::ui::Widget::TouchEventType t) { events.push_back(t); });

    // The press lands 10 units right of the button's centre and then travels 30, past the
    // threshold. The view takes the gesture over, so the last thing the button hears is CANCELED.
    drag(Vec2(330, 150), Vec2(300, 150));
    frames(15);
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), engine::ui::Widget::TouchEventType::CANCELED);
}

}  // namespace
