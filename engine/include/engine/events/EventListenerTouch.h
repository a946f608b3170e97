#pragma once
// Touch listeners.
//
// One-by-one: onTouchBegan returns whether the listener claims the touch; only claimed
// touches reach its moved/ended/cancelled callbacks. A swallowing listener keeps touches it
// claimed from every listener after it (all-at-once listeners included); a touch it does
// not claim passes on.
//
// All-at-once: gets each touch event with its whole list of touches; it cannot swallow.

#include "engine/events/EventListener.h"

#include <functional>
#include <vector>

namespace engine {

class Event;
class Touch;

class EventListenerTouchOneByOne : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__touch_one_by_one";

    static EventListenerTouchOneByOne* create();
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE, LISTENER_ID) {}
    bool init() { return true; }
    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }

    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }
    bool hasClaimed(const Touch* touch) const;

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;

    std::vector<Touch*> _claimedTouches;
    bool _swallowTouches = false;
};

class EventListenerTouchAllAtOnce : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__touch_all_at_once";
    using Callback = std::function<void(const std::vector<Touch*>&, Event*)>;

    static EventListenerTouchAllAtOnce* create();
    EventListenerTouchAllAtOnce() : EventListener(Type::TOUCH_ALL_AT_ONCE, LISTENER_ID) {}
    bool init() { return true; }
    bool checkAvailable() const override;

    Callback onTouchesBegan;
    Callback onTouchesMoved;
    Callback onTouchesEnded;
    Callback onTouchesCancelled;
};

}  // namespace engine
