/*
 * Shows part of a larger container through a fixed view rectangle and scrolls by moving that
 * container. The container's position is the content offset, and offset changes go through
 * setContentOffset, which tells the delegate through onScrolled. A drag moves the offset directly;
 * a quick release hands over to coasting, and coasting past an edge hands over to a timed glide
 * back. A new touch stops both motions. Content size here means the container's size, while the
 * view's own is kept in _viewSize.
 */
#include "engine/ui/ScrollView.h"

#include "engine/core/Director.h"
#include "engine/events/Touch.h"
#include "engine/render/Renderer.h"
#include "events/NodeHitTest.h"
#include "events/RetainedTouchListener.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

// Separate keys let coasting and gliding be stopped independently of each other.
const std::string kCoastKey = "ScrollView.coast";
const std::string kGlideKey = "ScrollView.glide";
constexpr float kBounceBackSeconds = 0.15f;
constexpr float kAnimatedOffsetSeconds = 0.15f;
// Coasting loses this share of its speed every 1/60 s and stops below half a point a frame.
constexpr float kCoastDecayPerFrame = 0.95f;
constexpr float kCoastStopSpeed = 0.5f;
// A finger that rests this many frames before it lifts has stopped the view: it does not
// coast on the speed of its last move.
constexpr uint64_t kRestFramesThatStop = 6;

}  // namespace

ScrollView* ScrollView::create() { return create(Size(200, 200)); }

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new ScrollView();
    return autoreleaseOrDelete(view, view->initWithViewSize(viewSize, container));
}

ScrollView::ScrollView() = default;

ScrollView::~ScrollView() {
    unbindListener(_touchListener);
    if (_container) _container->release();
}

bool ScrollView::init() { return initWithViewSize(Size(200, 200)); }

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    // The container comes first, because once it exists setContentSize and getContentSize refer to
    // it and not to the view.
    setContainer(container ? container : Layer::create());
    setViewSize(viewSize);
    setTouchEnabled(true);
    return true;
}

// ---- View and content ----

void ScrollView::setViewSize(const Size& size) {
    _viewSize = size;
    // Calls Node's version on purpose: this class's override would resize the container.
    Node::setContentSize(size);
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == _container) return;
    if (_container) {
        removeChild(_container, true);
        _container->release();
    }
    _container = container;
    // The view keeps its own reference besides the one from being its child. It is released when
    // the container is replaced and in the destructor.
    _container->retain();
    _container->setIgnoreAnchorPointForPosition(false);
    // With the anchor at the lower left corner, the container's position can serve as the offset
    // without correction.
    _container->setAnchorPoint(Vec2::ZERO);
    _container->setPosition(Vec2::ZERO);
    addChild(_container);
}

void ScrollView::setContentSize(const Size& size) {
    // Layer's own initialisation sizes the node before a container exists.
    if (!_container) {
        Node::setContentSize(size);
        return;
    }
    _container->setContentSize(size);
}

const Size& ScrollView::getContentSize() const {
    return _container ? _container->getContentSize() : Node::getContentSize();
}

Rect ScrollView::getViewRectInWorld() const {
    return getNodeToWorldTransform().applyToRect(Rect(Vec2::ZERO, _viewSize));
}

bool ScrollView::viewContainsWorldPoint(const Vec2& worldPoint) const {
    return nodeContainsWorldPoint(*this, Rect(Vec2::ZERO, _viewSize), worldPoint);
}

bool ScrollView::isNodeVisible(const Node* node) const {
    if (!node) return false;
    Rect inView = node->getBoundingBox();
    // Shifts the node's box from container to view coordinates, so the node is expected to be a
    // direct child of the container.
    inView.origin += getContentOffset();
    return Rect(Vec2::ZERO, _viewSize).intersectsRect(inView);
}

// ---- Offset ----

Vec2 ScrollView::getContentOffset() const { return _container ? _container->getPosition() : Vec2::ZERO; }

// The lowest offset shows the content's far right and top. A view 200 high over content 500 high
// at scale 1 gives y = -300; content 120 high gives +80.
Vec2 ScrollView::minContainerOffset() const {
    const Size& content = getContentSize();
    const float scaleX = _container ? _container->getScaleX() : 1.0f;
    const float scaleY = _container ? _container->getScaleY() : 1.0f;
    return Vec2(_viewSize.width - content.width * scaleX, _viewSize.height - content.height * scaleY);
}

Vec2 ScrollView::maxContainerOffset() const { return Vec2::ZERO; }

Vec2 ScrollView::clampedOffset(const Vec2& offset) const {
    const Vec2 low = minContainerOffset();
    Vec2 result;
    // Content smaller than the view cannot scroll, so it is pinned to the left and to the top.
    // Content 120 high in a view of 200 rests at y = 80.
    result.x = low.x <= 0.0f ? std::clamp(offset.x, low.x, 0.0f) : 0.0f;
    result.y = low.y <= 0.0f ? std::clamp(offset.y, low.y, 0.0f) : low.y;
    return result;
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimatedOffsetSeconds);
        return;
    }
    if (!_container) return;
    // A bounceable view may go past its edges; otherwise the offset is clamped here.
    const Vec2 target = _bounceable ? offset : clampedOffset(offset);
    // An unchanged offset sends no scroll notice, so callers cannot count on onScrolled running
    // after every call.
    if (target == _container->getPosition()) return;
    _container->setPosition(target);
    onScrolled();
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    // Only one motion may drive the offset, so an earlier glide or coast ends first.
    stopGliding();
    unschedule(kCoastKey);
    if (seconds <= 0.0f) {
        setContentOffset(offset);
        return;
    }
    _glideFrom = getContentOffset();
    _glideTo = offset;
    _glideDuration = seconds;
    _glideElapsed = 0.0f;
    schedule([this](float dt) { glide(dt); }, 0.0f, kGlideKey);
}

void ScrollView::glide(float dt) {
    _glideElapsed += dt;
    const float t = std::min(1.0f, _glideElapsed / _glideDuration);
    // Ease out: fast at first, settling gently.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    // Stopped before the last move, because the delegate hears of that move and may start a new
    // glide, which must not be cancelled here.
    if (t >= 1.0f) stopGliding();
    setContentOffset(_glideFrom + (_glideTo - _glideFrom) * eased);
}

void ScrollView::stopGliding() { unschedule(kGlideKey); }

void ScrollView::onScrolled() {
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

// ---- Touch ----

void ScrollView::setTouchEnabled(bool enabled) {
    if (enabled == _touchEnabled) return;
    _touchEnabled = enabled;
    if (enabled) {
        _touchListener = bindRetainedTouchListener(this, false);
        return;
    }
    unbindListener(_touchListener);
    // Turning touch off ends a coast and forgets the drag without flinging. A glide already under
    // way continues.
    unschedule(kCoastKey);
    endDrag();
}

Vec2 ScrollView::restrictToDirection(const Vec2& delta) const {
    switch (_direction) {
    case Direction::NONE: return Vec2::ZERO;
    case Direction::HORIZONTAL: return Vec2(delta.x, 0.0f);
    case Direction::VERTICAL: return Vec2(0.0f, delta.y);
    case Direction::BOTH: break;
    }
    return delta;
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    // Only one finger is followed, and a view hidden by itself or by an ancestor takes no touch.
    if (!_touchEnabled || _touchId != -1 || !isVisibleUpTheTree(*this)) return false;
    if (!viewContainsWorldPoint(touch->getLocation())) return false;
    stopGliding();
    unschedule(kCoastKey);
    _touchId = touch->getId();
    _touchPoint = touch->getLocation();
    _dragging = true;
    _touchMoved = false;
    _scrollVelocity = Vec2::ZERO;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (!_dragging || touch->getId() != _touchId) return;
    const Vec2 location = touch->getLocation();
    // Small movements still count as a tap. _touchPoint is left alone until the threshold is
    // crossed, so the first real move also covers the distance skipped so far.
    if (!_touchMoved && location.distance(touch->getStartLocation()) < DRAG_THRESHOLD) return;
    _touchMoved = true;
    const Vec2 delta = restrictToDirection(location - _touchPoint);
    _touchPoint = location;
    // The last move's delta is kept as the speed, which coast reads as points per 1/60 s.
    _scrollVelocity = delta;
    _lastMoveFrame = Director::getInstance()->getTotalFrames();
    setContentOffset(getContentOffset() + delta);
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    if (touch->getId() != _touchId) return;
    // A lift 6 frames after the last move still flings; from 7 on the view stays where it is.
    const bool rested = Director::getInstance()->getTotalFrames() - _lastMoveFrame > kRestFramesThatStop;
    // Worked out before endDrag, which clears both flags.
    const bool flung = _dragging && _touchMoved && !rested;
    endDrag();
    if (flung) startCoasting();
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

void ScrollView::endDrag() {
    _touchId = -1;
    _dragging = false;
    _touchMoved = false;
}

void ScrollView::startCoasting() {
    schedule([this](float dt) { coast(dt); }, 0.0f, kCoastKey);
}

void ScrollView::coast(float dt) {
    // Scaling by elapsed time keeps the coast alike at different frame rates. Speed 10 moves 10
    // points and falls to 9.5 in 1/60 s; in 1/30 s it moves 20 and falls to 9.025. From 10 it
    // takes 59 steps of 1/60 s to drop below 0.5.
    const float frames = dt * 60.0f;
    const Vec2 before = getContentOffset();
    setContentOffset(before + _scrollVelocity * frames);
    _scrollVelocity *= std::pow(kCoastDecayPerFrame, frames);

    const Vec2 now = getContentOffset();
    // Only a bounceable view can end up outside, since setContentOffset clamps the others. Those
    // keep coasting against the edge until they are slow.
    const bool outside = !(clampedOffset(now) == now);
    const bool slow = _scrollVelocity.length() < kCoastStopSpeed;
    if (!outside && !slow) return;
    unschedule(kCoastKey);
    if (outside) setContentOffsetInDuration(clampedOffset(now), kBounceBackSeconds);
}

void ScrollView::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    // Decided once, so the pop matches the push even if visibility changes while the children are
    // drawn.
    const bool clip = renderer && isVisible();
    if (clip) {
        // The scissor takes a world rectangle, so the node's transform is joined with its parent's
        // before the children are visited.
        const AffineTransform world = getNodeToParentTransform().concat(parentTransform);
        renderer->pushScissor(world.applyToRect(Rect(Vec2::ZERO, _viewSize)));
    }
    Layer::visit(renderer, parentTransform);
    if (clip) renderer->popScissor();
}

}  // namespace engine::ui
