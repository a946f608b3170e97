/*
 * Shows a row of pages side by side and turns between them by swipe or by call. One scroll offset
 * positions the whole row: every change to it is followed by layOutPages, which moves the pages.
 * Touches arrive directly or are passed on by child widgets through interceptTouchEvent, and both
 * paths share the same begin, drag and end steps. A finished swipe picks the target index first,
 * and a scheduled auto scroll then moves the offset to match it and reports the turn.
 */
#include "engine/ui/PageView.h"

#include "engine/events/Touch.h"
#include "events/NodeHitTest.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
// One key starts, cancels and reports the auto scroll, so these places must keep using the same
// one.
const std::string kAutoScrollKey = "PageView.autoScroll";
}

PageView* PageView::create() { return createAutoreleased<PageView>(); }

PageView::PageView() = default;
PageView::~PageView() = default;

bool PageView::init() {
    if (!Layout::init()) return false;
    setTouchEnabled(true);
    return true;
}

// ---- Pages ----

void PageView::addPage(Layout* page) { insertPage(page, getPageCount()); }

void PageView::insertPage(Layout* page, std::ptrdiff_t idx) {
    if (!page || _pages.contains(page)) return;
    // An index outside the range is clamped, so -5 inserts at the front and 99 appends. Null and a
    // page already present were ignored above.
    idx = std::clamp<std::ptrdiff_t>(idx, 0, getPageCount());
    _pages.insert(static_cast<std::size_t>(idx), page);
    addChild(page);
    layOutPages();
}

void PageView::removePage(Layout* page) {
    long idx = _pages.getIndex(page);
    if (idx >= 0) removePageAtIndex(idx);
}

void PageView::removePageAtIndex(std::ptrdiff_t idx) {
    if (idx < 0 || idx >= getPageCount()) return;
    Layout* page = _pages.at(static_cast<std::size_t>(idx));
    removeChild(page, true);
    _pages.erase(static_cast<std::size_t>(idx));
    // Keeps the index on a page: removing the last of three while on index 2 moves to 1. This
    // jumps at once, cancels a turn in progress and sends no event.
    setCurrentPageIndex(
        std::clamp<std::ptrdiff_t>(_currentPageIndex, 0, std::max<std::ptrdiff_t>(0, getPageCount() - 1)));
}

void PageView::removeAllPages() {
    for (Layout* page : _pages) removeChild(page, true);
    _pages.clear();
    setCurrentPageIndex(0);
}

Layout* PageView::getPage(std::ptrdiff_t idx) const {
    if (idx < 0 || idx >= getPageCount()) return nullptr;
    return _pages.at(static_cast<std::size_t>(idx));
}

// A view without a width of its own borrows the first page's; with no pages either, the width is
// 0.
float PageView::getPageWidth() const {
    if (getContentSize().width > 0.0f || _pages.empty()) return getContentSize().width;
    return _pages.front()->getContentSize().width;
}

void PageView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    // The offset is measured in page widths, so a new size needs it worked out again or the
    // current page would sit off its place.
    _scrollOffset = -static_cast<float>(_currentPageIndex) * getPageWidth();
    layOutPages();
}

void PageView::layOutPages() {
    const float width = getPageWidth();
    for (std::size_t i = 0; i < _pages.size(); ++i) {
        // With width 300 and page 2 current the offset is -600, which puts page 2 at 0 and page 3
        // at 300.
        _pages.at(i)->setPosition(_scrollOffset + width * static_cast<float>(i), 0.0f);
    }
}

// ---- Current page ----

void PageView::setCurrentPageIndex(std::ptrdiff_t idx) {
    // Index 0 is accepted even with no pages, since removing the last page resets to it.
    if (idx < 0 || (idx >= getPageCount() && idx != 0)) return;
    unschedule(kAutoScrollKey);
    _currentPageIndex = idx;
    _scrollOffset = -static_cast<float>(idx) * getPageWidth();
    layOutPages();
}

void PageView::scrollToPage(std::ptrdiff_t idx) { scrollToPage(idx, TURN_SECONDS); }

void PageView::scrollToPage(std::ptrdiff_t idx, float seconds) {
    if (idx < 0 || idx >= getPageCount()) return;
    // The index changes before the motion starts, so during a turn it already names the target
    // page.
    _currentPageIndex = idx;
    startAutoScroll(seconds);
}

void PageView::setCustomScrollThreshold(float points) {
    _customScrollThreshold = points;
    setUsingCustomScrollThreshold(true);
}

void PageView::startAutoScroll(float seconds) {
    _autoFrom = _scrollOffset;
    _autoTo = -static_cast<float>(_currentPageIndex) * getPageWidth();
    _autoDuration = std::max(0.0f, seconds);
    _autoElapsed = 0.0f;
    // With no time to spend, the row jumps, and the turn is still reported, before this call
    // returns.
    if (_autoDuration == 0.0f) {
        _scrollOffset = _autoTo;
        layOutPages();
        sendTurningEvent();
        return;
    }
    schedule([this](float dt) { autoScroll(dt); }, 0.0f, kAutoScrollKey);
}

void PageView::autoScroll(float dt) {
    _autoElapsed += dt;
    const float t = std::min(1.0f, _autoElapsed / _autoDuration);
    _scrollOffset = _autoFrom + (_autoTo - _autoFrom) * t;
    layOutPages();
    // t is capped at 1, so the last step lands exactly on the target, however long the frame was.
    if (t < 1.0f) return;
    unschedule(kAutoScrollKey);
    // Sent whenever an auto scroll finishes, even one that returns to the same page after a short
    // swipe.
    sendTurningEvent();
}

bool PageView::isAutoScrolling() const { return isScheduled(kAutoScrollKey); }

void PageView::sendTurningEvent() {
    // The callback may drop the last reference to the view or replace the stored callback, so the
    // view is retained and a copy is called.
    retain();
    if (auto callback = _eventCallback) callback(this, EventType::TURNING);
    release();
}

// ---- Touch ----

bool PageView::hitTest(const Vec2& worldPoint) const {
    Size area = getContentSize();
    if (area.width <= 0.0f || area.height <= 0.0f) {
        // A view left unsized takes its pages' extent.
        area.width = getPageWidth();
        for (Layout* page : _pages) area.height = std::max(area.height, page->getContentSize().height);
    }
    return nodeContainsWorldPoint(*this, Rect(Vec2::ZERO, area), worldPoint);
}

void PageView::beginDrag(Touch* touch) {
    // One finger drags at a time; -1 means none. A second finger is ignored until the first lifts.
    if (_dragTouchId != -1) return;
    unschedule(kAutoScrollKey);
    _dragTouchId = touch->getId();
    _swiping = false;
    _dragStartX = touch->getLocation().x;
    _offsetAtDragStart = _scrollOffset;
}

void PageView::dragTo(Touch* touch, Widget* sender) {
    if (touch->getId() != _dragTouchId) return;
    const float dx = touch->getLocation().x - _dragStartX;
    if (!_swiping && std::fabs(dx) < DRAG_THRESHOLD) return;
    // Once the move counts as a swipe, the child widget under the finger gives up its press. This
    // runs once, on the move that crosses the threshold.
    if (!_swiping && sender && sender != this) sender->cancelPress();
    _swiping = true;
    // Measured from the start of the drag, not the last move. The offset is not clamped, so the
    // row can be pulled past either end until endDrag brings it back.
    _scrollOffset = _offsetAtDragStart + dx;
    layOutPages();
}

void PageView::endDrag(Touch* touch) {
    if (touch->getId() != _dragTouchId) return;
    _dragTouchId = -1;
    if (!_swiping) return;  // a tap turns nothing
    _swiping = false;
    const float dx = touch->getLocation().x - _dragStartX;
    // The default threshold is half a page. At width 300 a swipe of -160 goes one page on, while
    // exactly -150 returns. However long the swipe, the index moves by at most one.
    const float threshold = _usingCustomScrollThreshold ? _customScrollThreshold : getPageWidth() * 0.5f;
    if (dx < -threshold && _currentPageIndex + 1 < getPageCount()) {
        ++_currentPageIndex;
    } else if (dx > threshold && _currentPageIndex > 0) {
        --_currentPageIndex;
    }
    startAutoScroll(TURN_SECONDS);
}

bool PageView::onTouchBegan(Touch* touch, Event*) {
    if (!canClaimTouchAt(touch->getLocation())) return false;
    beginDrag(touch);
    return true;
}

void PageView::onTouchMoved(Touch* touch, Event*) { dragTo(touch, this); }
void PageView::onTouchEnded(Touch* touch, Event*) { endDrag(touch); }
// A cancelled touch settles like a lifted one, so the row is not left between pages and may still
// turn.
void PageView::onTouchCancelled(Touch* touch, Event*) { endDrag(touch); }

void PageView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    // A page view whose touch is off ignores swipes over its pages too.
    if (!_touchEnabled || !_enabled) return;
    switch (event) {
    case TouchEventType::BEGAN: beginDrag(touch); break;
    case TouchEventType::MOVED: dragTo(touch, sender); break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED: endDrag(touch); break;
    }
}

}  // namespace engine::ui
