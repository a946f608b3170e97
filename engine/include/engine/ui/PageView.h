#pragma once
// Horizontal pages that the player swipes through one at a time. Pages are layouts laid
// side by side; while scrolling, the page layouts themselves move (page 0's x follows the
// scroll). A swipe longer than the scroll threshold (half a page unless a custom threshold
// is set) turns to the neighbouring page; shorter ones spring back. Every settled swipe
// and every scroll asked for by code ends with a TURNING event, sent after the current
// page index has changed (or stayed, for a swipe that sprang back).
//
// Touches that start on a touch-enabled page or image inside it are handed up to the page
// view, so swiping works over them; a press on a button inside is cancelled once the swipe
// begins.

#include "engine/ui/Layout.h"

#include <cstddef>
#include <functional>

namespace engine::ui {

class PageView : public Layout {
public:
    enum class EventType {
        TURNING
    };
    using ccPageViewCallback = std::function<void(Ref*, EventType)>;

    // Seconds a turn takes, whatever its distance (after a swipe and by default from code).
    static constexpr float TURN_SECONDS = 0.2f;

    static PageView* create();
    bool init() override;
    PageView();
    ~PageView() override;
    std::string getDescription() const override { return "PageView"; }

    // ---- Pages ----
    void addPage(Layout* page);
    void insertPage(Layout* page, std::ptrdiff_t idx);
    void removePage(Layout* page);
    void removePageAtIndex(std::ptrdiff_t idx);
    void removeAllPages();
    const Vector<Layout*>& getPages() const { return _pages; }
    Layout* getPage(std::ptrdiff_t idx) const;
    std::ptrdiff_t getPageCount() const { return static_cast<std::ptrdiff_t>(_pages.size()); }

    // ---- Current page ----
    std::ptrdiff_t getCurrentPageIndex() const { return _currentPageIndex; }
    // Jumps to the page at once, without a TURNING event.
    void setCurrentPageIndex(std::ptrdiff_t idx);
    // Makes idx the current page now and scrolls there in TURN_SECONDS (or `seconds`);
    // TURNING follows when it arrives. Indices outside the pages are ignored.
    virtual void scrollToPage(std::ptrdiff_t idx);
    void scrollToPage(std::ptrdiff_t idx, float seconds);
    bool isAutoScrolling() const;

    // The swipe length (points) that turns a page.
    void setCustomScrollThreshold(float points);
    float getCustomScrollThreshold() const { return _customScrollThreshold; }
    void setUsingCustomScrollThreshold(bool use) { _usingCustomScrollThreshold = use; }
    bool isUsingCustomScrollThreshold() const { return _usingCustomScrollThreshold; }

    void addEventListener(const ccPageViewCallback& callback) { _eventCallback = callback; }

    // ---- Layout and touch ----
    void setContentSize(const Size& size) override;
    // The width of one page: the view's own, or the first page's when the view has none.
    float getPageWidth() const;
    bool hitTest(const Vec2& worldPoint) const override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;

    // Points a finger must travel before a touch counts as a swipe.
    static constexpr float DRAG_THRESHOLD = 7.0f;

protected:
    void layOutPages();
    void beginDrag(Touch* touch);
    void dragTo(Touch* touch, Widget* sender);
    void endDrag(Touch* touch);
    void startAutoScroll(float seconds);
    void autoScroll(float dt);
    void sendTurningEvent();

    Vector<Layout*> _pages;
    std::ptrdiff_t _currentPageIndex = 0;
    float _scrollOffset = 0.0f;  // x of page 0
    float _customScrollThreshold = 0.0f;
    bool _usingCustomScrollThreshold = false;
    ccPageViewCallback _eventCallback;

    int _dragTouchId = -1;
    bool _swiping = false;
    float _dragStartX = 0.0f;
    float _offsetAtDragStart = 0.0f;

    float _autoFrom = 0.0f;
    float _autoTo = 0.0f;
    float _autoDuration = 0.0f;
    float _autoElapsed = 0.0f;
};

}  // namespace engine::ui
