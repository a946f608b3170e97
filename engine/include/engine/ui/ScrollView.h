#pragma once
// A viewport onto a larger container node. The content offset is the container's position
// in the view: (0, 0) shows the container's lower-left corner at the view's lower-left,
// negative x shows content further right. Dragging moves the container in the allowed
// directions; a flick coasts to a stop and, when bounceable, an offset beyond the ends
// springs back. Offsets set by code are taken as given (clamped only when not bounceable).
// Children are drawn and touched only inside the view rectangle.
//
// Its touch listener never swallows, so touches go on to whatever lies below (a room map
// under the view still hears its taps); buttons in the container get their taps first.

#include "engine/core/Layer.h"
#include "engine/ui/ScrollViewDelegate.h"

#include <cstdint>

namespace engine {
class EventListenerTouchOneByOne;
}

namespace engine::ui {

class ScrollView : public Layer {
public:
    enum class Direction {
        NONE,
        HORIZONTAL,
        VERTICAL,
        BOTH
    };

    static ScrollView* create();
    // A null container gets an empty layer.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool init() override;
    virtual bool initWithViewSize(const Size& viewSize, Node* container = nullptr);
    ScrollView();
    ~ScrollView() override;
    std::string getDescription() const override { return "ScrollView"; }

    // ---- View and content ----
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return _viewSize; }
    // Replaces the container (the old one is removed).
    void setContainer(Node* container);
    Node* getContainer() const { return _container; }
    // The scrolled content's size, which is the container's content size.
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const;
    // The view rectangle in design points, as it is on screen now.
    Rect getViewRectInWorld() const;
    // Whether a design point lies inside the view (nothing does while it is scaled to 0).
    bool viewContainsWorldPoint(const Vec2& worldPoint) const;
    // Whether a node of the container intersects the view.
    bool isNodeVisible(const Node* node) const;

    // ---- Offset ----
    void setContentOffset(const Vec2& offset, bool animated = false);
    // Glides to the offset over `seconds` of scaled time.
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    Vec2 getContentOffset() const;
    // The offsets at which the content's ends meet the view's (content smaller than the
    // view sits at its top-left).
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }
    void setBounceable(bool bounceable) { _bounceable = bounceable; }
    bool isBounceable() const { return _bounceable; }
    void setDelegate(ScrollViewDelegate* delegate) { _delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return _delegate; }

    // ---- Touch ----
    // Switching touch off also ends a drag in progress.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    bool isDragging() const { return _dragging; }
    bool isTouchMoved() const { return _touchMoved; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    void visit(Renderer* renderer, const AffineTransform& parentTransform) override;

    // Points a finger must travel before a touch becomes a drag.
    static constexpr float DRAG_THRESHOLD = 7.0f;

protected:
    // Called when the offset changed; the table view fills its cells here.
    virtual void onScrolled();
    Vec2 clampedOffset(const Vec2& offset) const;
    Vec2 restrictToDirection(const Vec2& delta) const;
    void stopGliding();
    void startCoasting();
    void coast(float dt);
    void glide(float dt);
    void endDrag();

    Node* _container = nullptr;
    Size _viewSize;
    Direction _direction = Direction::BOTH;
    bool _bounceable = true;
    ScrollViewDelegate* _delegate = nullptr;

    EventListenerTouchOneByOne* _touchListener = nullptr;
    bool _touchEnabled = false;
    int _touchId = -1;
    bool _dragging = false;
    bool _touchMoved = false;
    Vec2 _touchPoint;
    Vec2 _scrollVelocity;         // points per frame at the end of a drag
    uint64_t _lastMoveFrame = 0;  // the Director's frame of the drag's last move

    Vec2 _glideFrom;
    Vec2 _glideTo;
    float _glideDuration = 0.0f;
    float _glideElapsed = 0.0f;
};

}  // namespace engine::ui
