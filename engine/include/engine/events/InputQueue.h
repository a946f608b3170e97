#pragma once
// Where platforms leave input for the engine. Touches come with an id and a design point;
// the Director dispatches everything queued, in order, at the input step of the next
// frame. Several touches pushed as one batch make one event; moved events carry every
// active touch in landing order. A touch that never began is ignored.

#include "engine/core/Types.h"
#include "engine/events/EventAcceleration.h"
#include "engine/events/EventKeyboard.h"

#include <cstddef>
#include <mutex>
#include <vector>

namespace engine {

class EventDispatcher;
class Touch;

enum class TouchPhase {
    BEGAN,
    MOVED,
    ENDED,
    CANCELLED
};

struct TouchPoint {
    int id = 0;
    Vec2 location;  // design points
};

// One piece of input: touches in one phase, an accelerometer reading or a key. The queue
// holds these until the frame delivers them, and a timeline until they are due.
struct InputItem {
    enum class Kind {
        TOUCHES,
        ACCELERATION,
        KEY
    } kind = Kind::TOUCHES;
    TouchPhase phase = TouchPhase::BEGAN;
    std::vector<TouchPoint> touches;
    Acceleration acceleration;
    KeyCode key = KeyCode::KEY_NONE;
    bool pressed = false;
};

class InputQueue {
public:
    // Touches held at once; a finger landing while this many are down is ignored (with one
    // log line until every touch has ended). Ten fingers, as on the phones the game is for.
    static constexpr std::size_t MAX_TOUCHES = 10;

    InputQueue() = default;
    ~InputQueue();
    InputQueue(const InputQueue&) = delete;
    InputQueue& operator=(const InputQueue&) = delete;

    void pushTouch(TouchPhase phase, int id, const Vec2& location);
    void pushTouches(TouchPhase phase, const std::vector<TouchPoint>& touches);
    void pushTouchBegan(int id, const Vec2& location) { pushTouch(TouchPhase::BEGAN, id, location); }
    void pushTouchMoved(int id, const Vec2& location) { pushTouch(TouchPhase::MOVED, id, location); }
    void pushTouchEnded(int id, const Vec2& location) { pushTouch(TouchPhase::ENDED, id, location); }
    void pushTouchCancelled(int id, const Vec2& location) { pushTouch(TouchPhase::CANCELLED, id, location); }
    // Cancels every active touch (e.g. when the app goes to the background).
    void pushCancelAllTouches();
    void pushAcceleration(const Acceleration& acceleration);
    void pushKey(KeyCode key, bool pressed);

    // Whether the game wants accelerometer readings; platforms start or stop the sensor by
    // it. Readings pushed meanwhile are delivered either way.
    void setAccelerometerEnabled(bool enabled) { _accelerometerEnabled = enabled; }
    bool isAccelerometerEnabled() const { return _accelerometerEnabled; }

    std::size_t pendingCount() const;
    std::size_t activeTouchCount() const { return _active.size(); }
    // Delivers every queued item to the dispatcher, in the order pushed. While input is
    // blocked (`deliver` false) the queue still tracks its touches, and only the ends of
    // touches go out, so listeners that claimed them earlier hear them end.
    void dispatchPending(EventDispatcher& dispatcher, bool deliver = true);
    // Drops queued items and forgets active touches.
    void clear();

private:
    using Item = InputItem;
    void dispatchTouches(const Item& item, EventDispatcher& dispatcher, bool deliver);
    Touch* findActive(int id) const;

    mutable std::mutex _mutex;
    std::vector<Item> _pending;
    std::vector<Touch*> _active;  // landing order
    bool _accelerometerEnabled = false;
    bool _reportedTouchLimit = false;
};

}  // namespace engine
