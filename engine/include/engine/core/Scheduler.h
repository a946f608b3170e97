#pragma once
// Timers and per-frame updates. Every callback gets dt already multiplied by the time
// scale. A repeating timer accumulates dt and fires at most once per frame, with the
// accumulated time, once that reaches its interval; its first call comes one interval
// after scheduling. A one-shot fires once when its delay has passed. Targets that are
// paused (nodes not running) keep their timers but do not advance them.
// Timers fire in the order they were scheduled; then updates run by priority (lower
// first), equal priorities in the order they were scheduled. Timers and updates scheduled
// during a frame start with the next one. A target passed as `keepAlive` (nodes pass
// themselves) stays alive while it has timers or an update.

#include "engine/core/PoolContainers.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Node;

class Scheduler : public Ref {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned int REPEAT_FOREVER = 0xffffffffu;

    Scheduler() = default;
    ~Scheduler() override;

    // Schedules `callback` under (`target`, `key`). If that pair is already scheduled only
    // its interval changes; no second timer is added. `repeat` counts the calls after the
    // first (REPEAT_FOREVER for no end); `delay` postpones the first call.
    void schedule(const Callback& callback, void* target, float interval, unsigned int repeat, float delay, bool paused,
                  const std::string& key, Ref* keepAlive = nullptr);
    void schedule(const Callback& callback, void* target, float interval, bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;

    // Calls node->update(dt) every frame. Scheduling it again changes nothing.
    void scheduleUpdate(Node* node, int priority, bool paused);
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(const void* target) const;

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    // Thread-safe: queues work for the engine thread; drained in order at frame start.
    void performFunctionInMainThread(std::function<void()> function);
    void runFunctionsFromMainThread();

    // Advances every timer and update by dt x time scale.
    void update(float dt);

private:
    struct Timer {
        Callback callback;
        void* target = nullptr;
        std::string key;
        float interval = 0.0f;
        float delay = 0.0f;
        float elapsed = 0.0f;
        unsigned int repeat = REPEAT_FOREVER;
        unsigned int timesExecuted = 0;
        Ref* keepAlive = nullptr;
        uint64_t scheduledIn = 0;  // the update during (or after) which it was scheduled
        uint64_t serial = 0;       // scheduling order
        bool delayPassed = true;
        bool removed = false;
    };
    struct Update {
        Node* node = nullptr;
        int priority = 0;
        uint64_t scheduledIn = 0;
        bool removed = false;
    };
    // Lists keep the order of updates and timers and let one entry go without moving the
    // rest; the tables find a target's entries without walking them. Every list node, table
    // node and short list comes from the scheduler's own pool, so screens that schedule and
    // stop thousands of timers reuse the same few blocks instead of going to malloc each
    // time (whose cost grows with the number of blocks it has seen freed).
    using TimerList = pool::List<Timer>;
    using UpdateList = pool::List<Update>;
    // A target has a handful of timers: a short list of them is found faster than a hash.
    using TargetTimers = pool::Vector<TimerList::iterator>;

    Timer* findTimer(const std::string& key, const void* target) const;
    void removeTimer(TimerList::iterator timer);
    void forgetTimer(const Timer& timer);
    void removeUpdate(UpdateList::iterator entry);
    // Calls the timer if it is due; returns whether it has run its last call.
    bool fire(Timer& timer, float dt);
    void runTimers(float dt);
    void runUpdates(float dt);
    void compact();

    // First, so it outlives every container drawing on it.
    pool::Resource _pool;
    TimerList _timers{&_pool};                                              // scheduling order
    pool::UnorderedMap<const void*, TargetTimers> _timersByTarget{&_pool};  // live timers only
    pool::Map<int, UpdateList> _updates{&_pool};                            // by priority, each in scheduling order
    pool::UnorderedMap<const void*, UpdateList::iterator> _updateByTarget{&_pool};  // live updates only
    pool::UnorderedSet<const void*> _pausedTargets{&_pool};
    float _timeScale = 1.0f;
    int _updating = 0;
    uint64_t _updateCount = 0;  // updates begun so far
    uint64_t _timersMade = 0;
    bool _removedDuringUpdate = false;

    std::mutex _mainThreadMutex;
    std::vector<std::function<void()>> _mainThreadFunctions;
};

}  // namespace engine
