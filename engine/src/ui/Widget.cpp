/*
 * Gives a node a touch area, a pressed look and listener callbacks. A touch is claimed in
 * onTouchBegan only where the widget is enabled, visible, hit and not clipped. The later handlers
 * follow it through _pressed and _highlighted, and onTouchEnded turns it into either a click or a
 * cancel. Each handler tells the parent widgets before it runs the widget's own callback. The
 * enabled, bright and highlighted flags meet in updateBrightStyle, which picks one look from them.
 */
#include "engine/ui/Widget.h"

#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "events/NodeHitTest.h"
#include "events/RetainedTouchListener.h"

namespace engine::ui {

namespace {

// A node of the chain above that cuts off what lies outside its rectangle, as a world rect.
bool clipsAway(const Node* node, const Vec2& worldPoint) {
    // A scroll view's answer is final: it returns here and never reaches the layout test with its
    // clipping flag.
    if (auto* scroll = dynamic_cast<const ScrollView*>(node)) return !scroll->viewContainsWorldPoint(worldPoint);
    if (auto* layout = dynamic_cast<const Layout*>(node); layout && layout->isClippingEnabled()) {
        return !nodeContainsWorldPoint(*layout, Rect(Vec2::ZERO, layout->getContentSize()), worldPoint);
    }
    return false;
}

}  // namespace

Widget* Widget::create() { return createAutoreleased<Widget>(); }

Widget::Widget() = default;

Widget::~Widget() { unbindListener(_touchListener); }

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

// ---- Touch ----

void Widget::setTouchEnabled(bool enabled) {
    // Setting the same value twice must not bind a second listener.
    if (enabled == _touchEnabled) return;
    _touchEnabled = enabled;
    if (enabled) {
        _touchListener = bindRetainedTouchListener(this, _swallowTouches);
        return;
    }
    unbindListener(_touchListener);
    // The press can no longer end; do not leave the pressed look behind.
    cancelPress();
}

void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    // With no listener bound, the stored value is used when touch is next enabled.
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

// ---- State ----

void Widget::setEnabled(bool enabled) {
    _enabled = enabled;
    updateBrightStyle();
}

void Widget::setBright(bool bright) {
    _bright = bright;
    updateBrightStyle();
}

void Widget::setHighlighted(bool highlighted) {
    _highlighted = highlighted;
    updateBrightStyle();
}

void Widget::updateBrightStyle() {
    // The highlight wins over the disabled look: highlighted and disabled together still give
    // HIGHLIGHT.
    if (_highlighted) {
        _brightStyle = BrightStyle::HIGHLIGHT;
    } else if (!_enabled || !_bright) {
        _brightStyle = BrightStyle::NONE;
    } else {
        _brightStyle = BrightStyle::NORMAL;
    }
}

void Widget::setFlippedX(bool flipped) { _flippedX = flipped; }
void Widget::setFlippedY(bool flipped) { _flippedY = flipped; }

// ---- Hit testing ----

bool Widget::hitTest(const Vec2& worldPoint) const { return nodeContainsWorldPoint(*this, getHitArea(), worldPoint); }

void Widget::declareTouchArea() {
    addTouchArea({"", TouchAreaKind::Button, TouchAreaSpace::Own, [this]() -> std::optional<Rect> {
                      // Checked when the area is asked for, so later changes of these flags count
                      // without declaring it again.
                      if (!_touchEnabled || !_enabled || !isAncestorsVisible()) return std::nullopt;
                      return getHitArea();
                  }});
}

bool Widget::isAncestorsVisible() const { return isVisibleUpTheTree(*this); }

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    // Starts at the parent, so the widget's own clipping is not asked. One refusal is enough: a
    // point inside an inner scroll view but outside an outer one is refused.
    for (const Node* node = getParent(); node; node = node->getParent()) {
        if (clipsAway(node, worldPoint)) return false;
    }
    return true;
}

bool Widget::canClaimTouchAt(const Vec2& worldPoint) const {
    return _enabled && isAncestorsVisible() && hitTest(worldPoint) && isClippingParentContainsPoint(worldPoint);
}

void Widget::cancelPress() {
    // Sends no event. With _pressed off, a later move leaves the highlight alone and a later end
    // reports CANCELED instead of a click.
    if (!_pressed) return;
    _pressed = false;
    setHighlighted(false);
}

bool Widget::takesTouchNow() const {
    if (!_touchEnabled || !_enabled || _pressed || !isRunning() || !isAncestorsVisible()) return false;
    // Only the middle of the area is tested against clipping: a world area of 100 by 40 at (200,
    // 300) is judged at (250, 320). An area scaled to nothing is refused.
    const Rect area = getNodeToWorldTransform().applyToRect(getHitArea());
    if (area.size.width <= 0.0f || area.size.height <= 0.0f) return false;
    return isClippingParentContainsPoint(Vec2(area.getMidX(), area.getMidY()));
}

bool Widget::pressAsTouched() {
    if (!takesTouchNow()) return false;
    // A callback may drop the last other reference. The press is made of callbacks alone: _pressed
    // and the highlight stay as they are, and the parents are not told.
    retain();
    const Rect area = getNodeToWorldTransform().applyToRect(getHitArea());
    _touchBeganPosition = _touchEndPosition = Vec2(area.getMidX(), area.getMidY());
    pushDownEvent();
    releaseUpEvent();
    release();
    return true;
}

// Looks at the direct parent only, so a plain node in between ends the chain of widgets.
Widget* Widget::getWidgetParent() const { return dynamic_cast<Widget*>(getParent()); }

void Widget::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    // The sender stays the widget that was touched, however far up the event travels.
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(event, sender, touch);
}

void Widget::propagateTouchEvent(TouchEventType event, Touch* touch) {
    // Asked only where the event starts; the widgets above pass it on whatever their own flag
    // says.
    if (!_propagateTouchEvents) return;
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(event, this, touch);
}

// ---- Listener callbacks ----
// Each handler holds a reference while it runs: a callback may remove the widget.

bool Widget::onTouchBegan(Touch* touch, Event*) {
    const Vec2 point = touch->getLocation();
    if (!canClaimTouchAt(point)) return false;
    retain();
    _touchBeganPosition = point;
    // Set before parents and callback run, so a cancelPress from either one sticks.
    _pressed = true;
    setHighlighted(true);
    propagateTouchEvent(TouchEventType::BEGAN, touch);
    pushDownEvent();
    release();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    retain();
    _touchMovePosition = touch->getLocation();
    // Sliding off drops the highlight and sliding back restores it. Clipping is not asked again
    // once the touch is claimed.
    if (_pressed) setHighlighted(hitTest(_touchMovePosition));
    propagateTouchEvent(TouchEventType::MOVED, touch);
    moveEvent();
    release();
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    retain();
    _touchEndPosition = touch->getLocation();
    // Parents hear of the end before the click is decided, so one that calls cancelPress here
    // turns it into a cancel.
    propagateTouchEvent(TouchEventType::ENDED, touch);
    // Disabled while held: the press no longer counts.
    const bool inside = _pressed && _enabled && _highlighted && hitTest(_touchEndPosition);
    _pressed = false;
    setHighlighted(false);
    if (inside) {
        releaseUpEvent();
    } else {
        cancelUpEvent();
    }
    release();
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    retain();
    _touchEndPosition = touch->getLocation();
    propagateTouchEvent(TouchEventType::CANCELED, touch);
    _pressed = false;
    setHighlighted(false);
    cancelUpEvent();
    release();
}

// The callbacks are copied before they run: one may replace the widget's listeners.
void Widget::pushDownEvent() {
    if (auto callback = _touchEventCallback) callback(this, TouchEventType::BEGAN);
}

void Widget::moveEvent() {
    if (auto callback = _touchEventCallback) callback(this, TouchEventType::MOVED);
}

void Widget::releaseUpEvent() {
    auto touchCallback = _touchEventCallback;
    auto clickCallback = _clickEventCallback;
    // ENDED comes before the click.
    if (touchCallback) touchCallback(this, TouchEventType::ENDED);
    if (clickCallback) clickCallback(this);
}

void Widget::cancelUpEvent() {
    if (auto callback = _touchEventCallback) callback(this, TouchEventType::CANCELED);
}

// ---- Images ----

Sprite* Widget::loadImage(const std::string& name, TextureResType type) {
    // Null stands for no image, and drawImage accepts it.
    if (name.empty()) return nullptr;
    return type == TextureResType::PLIST ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
}

void Widget::drawImage(Sprite* image, Renderer* renderer, const AffineTransform& transform) {
    // A transparent widget is a touch area only (an invisible page button over a book).
    if (!image || getDisplayedOpacity() == 0) return;
    const Size& size = getContentSize();
    // Centred at its own scale, not stretched: a 200 by 80 widget puts it at (100, 40). Tint and
    // flips are copied at each draw, which is why the flip setters only store a flag.
    image->setPosition(size.width * 0.5f, size.height * 0.5f);
    image->setOpacity(getDisplayedOpacity());
    image->setColor(getDisplayedColor());
    image->setFlippedX(_flippedX);
    image->setFlippedY(_flippedY);
    image->visit(renderer, transform);
}

}  // namespace engine::ui
