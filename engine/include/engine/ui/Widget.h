#pragma once
// The base of the touchable widgets. A widget with touch enabled registers its own
// one-by-one listener (swallowing by default) and claims a touch that lands inside its
// content rectangle while it and every ancestor are visible and it is enabled. Opacity
// plays no part: a transparent widget is still a touch area.
//
// Events of one press: BEGAN, MOVED while the finger moves (the highlight follows whether
// it is inside), then ENDED when lifted inside, or CANCELED when lifted outside or
// interrupted by the system. A click follows every ENDED. The widget stays alive until
// both callbacks have run, even if one of them removes it.

#include "engine/core/Node.h"

#include <functional>
#include <string>

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Sprite;
}  // namespace engine

namespace engine::ui {

class Widget : public Node {
public:
    enum class TouchEventType {
        BEGAN,
        MOVED,
        ENDED,
        CANCELED
    };
    // Where an image name is looked up: an image file, or a frame of a loaded atlas.
    enum class TextureResType {
        LOCAL,
        PLIST
    };
    // NONE is the disabled look, HIGHLIGHT the pressed one.
    enum class BrightStyle {
        NONE,
        NORMAL,
        HIGHLIGHT
    };

    using ccWidgetTouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ccWidgetClickCallback = std::function<void(Ref*)>;

    static Widget* create();
    bool init() override;
    Widget();
    ~Widget() override;
    std::string getDescription() const override { return "Widget"; }

    // ---- Touch ----
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }
    // Whether presses are also reported to the parent widget (a page view turns its pages
    // when a swipe starts on one of them).
    void setPropagateTouchEvents(bool propagate) { _propagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }

    void addTouchEventListener(const ccWidgetTouchCallback& callback) { _touchEventCallback = callback; }
    void addClickEventListener(const ccWidgetClickCallback& callback) { _clickEventCallback = callback; }

    // ---- State ----
    // A disabled widget takes no touches and shows its disabled look (its normal look when
    // it has no disabled image); it never disappears.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    // Not bright: the disabled look, still touchable if enabled.
    virtual void setBright(bool bright);
    bool isBright() const { return _bright; }
    // Highlighted: the pressed look, whatever the enabled and bright states, so a disabled
    // button can stay drawn pressed.
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }
    BrightStyle getBrightStyle() const { return _brightStyle; }

    // Mirrors the widget's images, not its touch area.
    virtual void setFlippedX(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    virtual void setFlippedY(bool flipped);
    bool isFlippedY() const { return _flippedY; }

    // ---- Hit testing (world = design points) ----
    virtual bool hitTest(const Vec2& worldPoint) const;
    // The rectangle of content space hitTest checks.
    Rect getHitArea() const { return Rect(Vec2::ZERO, getContentSize()); }
    // Declares the hit area as this widget's touch area while it would take a press.
    void declareTouchArea();
    // This widget and every ancestor are visible.
    bool isAncestorsVisible() const;
    // No clipping ancestor (scroll view, clipping layout) hides the point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;

    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }

    // Ends a press without a click: a parent that takes the touch over (a page view that
    // starts turning) calls this, and the lift then reports CANCELED.
    void cancelPress();

    // Whether a finger could press the widget now: touch enabled, enabled, on the running
    // scene, visible up the tree, with an area on screen (not scaled to nothing) whose middle
    // no clipping ancestor hides, and no finger holding it already.
    bool takesTouchNow() const;
    // Presses the widget as a finger landing and lifting on its middle does (BEGAN, ENDED,
    // then the click), so a key can stand in for the finger; nothing when takesTouchNow() is
    // false. Returns whether it pressed.
    bool pressAsTouched();

    // A child widget reports its press here; the base hands it on to the parent widget.
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    Widget* getWidgetParent() const;

    // ---- Listener callbacks ----
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

protected:
    // Picks the look from the highlighted, enabled and bright states.
    void updateBrightStyle();
    // Whether a claimed touch may start here (enabled, visible up the tree, inside).
    virtual bool canClaimTouchAt(const Vec2& worldPoint) const;

    void pushDownEvent();
    void moveEvent();
    void releaseUpEvent();
    void cancelUpEvent();
    void propagateTouchEvent(TouchEventType event, Touch* touch);

    // Draws an image that belongs to the widget (not one of its children) centred in the
    // content rectangle, with the widget's displayed opacity and colour.
    void drawImage(Sprite* image, Renderer* renderer, const AffineTransform& transform);
    // An image by name from a file or an atlas frame; null (logged) when missing.
    static Sprite* loadImage(const std::string& name, TextureResType type);

    EventListenerTouchOneByOne* _touchListener = nullptr;
    ccWidgetTouchCallback _touchEventCallback;
    ccWidgetClickCallback _clickEventCallback;
    bool _touchEnabled = false;
    bool _swallowTouches = true;
    bool _propagateTouchEvents = true;
    bool _enabled = true;
    bool _bright = true;
    bool _highlighted = false;
    bool _pressed = false;  // a claimed touch is in progress
    bool _flippedX = false;
    bool _flippedY = false;
    BrightStyle _brightStyle = BrightStyle::NORMAL;
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
};

}  // namespace engine::ui
