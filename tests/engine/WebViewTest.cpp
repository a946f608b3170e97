/*
 * Checks that a web view logs the loads asked of it and reports where it lies in the window. The
 * tests create a view, drive it through ordinary node calls and read the recorded state back.
 */
#include "UiTestFixture.h"

#include "engine/core/GLView.h"
#include "engine/ui/WebView.h"

namespace {

using engine::ui::WebView;
using Kind = WebView::Request::Kind;

class WebViewTest : public UiTestFixture {};

TEST_F(WebViewTest, RecordsLoadsReloadsAndVisibility) {
    WebView* view = WebView::create();
    view->loadURL("http://ads.example/gr_ads/ads/and_tavrel/stage_rec.html");
    view->reload();
    view->setVisible(false);
    view->setVisible(true);
    // Four calls leave two requests, because hiding and showing are counted apart from the list.
    ASSERT_EQ(view->getRequests().size(), 2u);
    EXPECT_EQ(view->getRequests()[0].kind, Kind::LOAD_URL);
    EXPECT_EQ(view->getRequests()[1].kind, Kind::RELOAD);
    EXPECT_EQ(view->getRequests()[1].url, view->getURL());
    EXPECT_EQ(view->getVisibilityChanges(), 2);
}

// The window rectangle goes through separate x and y factors (exact fit).
TEST_F(WebViewTest, NativeFrameFollowsTheExactFitStretch) {
    engine::GLView* glView = engine::GLView::create("test");
    glView->setFrameSize(1280, 1704);  // x factor 2, y factor 1.5
    glView->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::EXACT_FIT);
    director()->setOpenGLView(glView);

    WebView* view = WebView::create();
    view->setContentSize(engine::Size(600, 100));
    view->setAnchorPoint(engine::Vec2(0, 1));
    view->setPosition(20, 1136);  // top-left corner at the top edge
    scene->addChild(view, 1000);

    // Node y grows upwards and window y downwards, so the top edge gives (1136 - 1136) * 1.5 = 0.
    // The rest only scales: 20 * 2 = 40, 600 * 2 = 1200, 100 * 1.5 = 150.
    const engine::Rect frame = view->getNativeFrame();
    EXPECT_FLOAT_EQ(frame.origin.x, 40);
    EXPECT_FLOAT_EQ(frame.origin.y, 0);
    EXPECT_FLOAT_EQ(frame.size.width, 1200);
    EXPECT_FLOAT_EQ(frame.size.height, 150);
}

}  // namespace
