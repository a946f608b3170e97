/*
 * Fills a page view with the stage pictures in index order, so that a page's position matches its
 * tag, and sets its own swipe threshold.
 */
#include "menus/stageSelectPageView.h"

#include "items/stageGeometry.h"

#include "engine/ui/ImageView.h"

#include <string>

stageSelectPageView* stageSelectPageView::create() { return engine::createAutoreleased<stageSelectPageView>(); }

bool stageSelectPageView::init() {
    if (!PageView::init()) return false;
    for (int index = 0; index < kPageCount; ++index) addStagePage(index);
    setCustomScrollThreshold(kScrollThreshold);
    setUsingCustomScrollThreshold(true);
    setTouchEnabled(true);
    return true;
}

void stageSelectPageView::addStagePage(int index) {
    auto* image = engine::ui::ImageView::create("stage_base_" + std::to_string(index + 1) + ".png");
    // A page is added even without its picture, with height 0, so the pages after it keep their
    // indexes.
    const float height = image ? image->getContentSize().height : 0.0f;
    auto* page = engine::ui::Layout::create();
    page->setContentSize(engine::Size(stageGeometry::kScreenWidth, height));
    page->setTag(index);
    if (image) {
        image->setPosition(engine::Vec2(stageGeometry::kScreenWidth / 2.0f, height / 2.0f));
        page->addChild(image, 0, kImageTag);
    }
    addPage(page);
}

void stageSelectPageView::scrollToPage(std::ptrdiff_t index) {
    // Checked against the pages present: with three pages, -1 and 3 are both turned away before
    // the base class sees them.
    if (index < 0 || index >= getPageCount()) return;
    PageView::scrollToPage(index);
}
