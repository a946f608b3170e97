#include "engine/Scheduler.h"

#include "engine/Node.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {
// Accumulated float frame times fall a hair short of round intervals; this keeps a timer
// of 0.05 s at 1/60 s frames from slipping to a later frame.
constexpr float kIntervalSlack = 1e-6f;
} // namespace

Scheduler::~Scheduler() { unscheduleAll(); }

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) const {
    for (Timer* timer : _timers) {
        if (!timer->removed && timer->target == target && timer->key == key) return timer;
    }
    return nullptr;
}

void Scheduler::schedule(const Callback& callback, void* target, float interval, unsigned int repeat, float delay,
                         bool paused, const std::string& key, Ref* keepAlive) {
    assert(callback && "schedule needs a callback");
    if (paused) _pausedTargets.insert(target);
    if (Timer* existing = findTimer(key, target)) {
        existing->interval = interval;
        return;
    }
    auto* timer = new Timer();
    timer->callback = callback;
    timer->target = target;
    timer->key = key;
    timer->interval = std::max(interval, 0.0f);
    timer->delay = std::max(delay, 0.0f);
    timer->repeat = repeat;
    timer->delayPassed = timer->delay <= 0.0f;
    timer->keepAlive = keepAlive;
    if (keepAlive) keepAlive->retain();
    _timers.push_back(timer);
}

void Scheduler::schedule(const Callback& callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::removeTimer(Timer* timer) {
    if (timer->removed) return;
    timer->removed = true;
    if (_updating) return; // compact() frees it once the frame's timers are done
    _timers.erase(std::find(_timers.begin(), _timers.end(), timer));
    Ref* keepAlive = timer->keepAlive;
    delete timer;
    if (keepAlive) keepAlive->release();
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Timer* timer = findTimer(key, target)) removeTimer(timer);
}

void Scheduler::unscheduleAllForTarget(void* target) {
    std::vector<Timer*> matching;
    for (Timer* timer : _timers) {
        if (!timer->removed && timer->target == target) matching.push_back(timer);
    }
    for (Timer* timer : matching) removeTimer(timer);
    unscheduleUpdate(target);
    _pausedTargets.erase(target);
}

void Scheduler::unscheduleAll() {
    const std::vector<Timer*> timers = _timers;
    for (Timer* timer : timers) removeTimer(timer);
    while (!_updates.empty()) {
        std::size_t i = 0;
        while (i < _updates.size() && _updates[i].removed) ++i;
        if (i == _updates.size()) break;
        removeUpdate(i);
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::scheduleUpdate(Node* node, int priority, bool paused) {
    if (paused) _pausedTargets.insert(node);
    if (isUpdateScheduled(node)) return;
    Update entry;
    entry.node = node;
    entry.priority = priority;
    node->retain();
    if (_updating) {
        // Inserting ahead of the entry being run would run it twice and skip the last one;
        // appended, it waits for the next frame, and compact() moves it to its place.
        _updates.push_back(entry);
        _updatesUnsorted = true;
        return;
    }
    auto at = std::find_if(_updates.begin(), _updates.end(), [&](const Update& u) { return u.priority > priority; });
    _updates.insert(at, entry);
}

void Scheduler::removeUpdate(std::size_t index) {
    Update& entry = _updates[index];
    if (entry.removed) return;
    entry.removed = true;
    if (_updating) return;
    Node* node = entry.node;
    _updates.erase(_updates.begin() + static_cast<std::ptrdiff_t>(index));
    node->release();
}

void Scheduler::unscheduleUpdate(void* target) {
    for (std::size_t i = 0; i < _updates.size(); ++i) {
        if (!_updates[i].removed && _updates[i].node == target) {
            removeUpdate(i);
            return;
        }
    }
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    return std::any_of(_updates.begin(), _updates.end(),
                       [&](const Update& u) { return !u.removed && u.node == target; });
}

void Scheduler::pauseTarget(void* target) { _pausedTargets.insert(target); }

void Scheduler::resumeTarget(void* target) { _pausedTargets.erase(target); }

bool Scheduler::isTargetPaused(const void* target) const { return _pausedTargets.count(target) != 0; }

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    std::lock_guard<std::mutex> lock(_mainThreadMutex);
    _mainThreadFunctions.push_back(std::move(function));
}

void Scheduler::runFunctionsFromMainThread() {
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(_mainThreadMutex);
        functions.swap(_mainThreadFunctions);
    }
    for (auto& function : functions) {
        if (function) function();
    }
}

bool Scheduler::fire(Timer& timer, float dt) {
    timer.elapsed += dt;
    const float due = timer.delayPassed ? timer.interval : timer.delay;
    if (timer.elapsed + kIntervalSlack < due) return false;
    const float accumulated = timer.elapsed;
    timer.elapsed = 0.0f;
    timer.delayPassed = true;
    ++timer.timesExecuted;
    // Safe even if the callback unschedules itself: removal during the update only marks
    // the timer, which is freed in compact().
    timer.callback(accumulated);
    return timer.repeat != REPEAT_FOREVER && timer.timesExecuted > timer.repeat;
}

void Scheduler::runTimers(float dt) {
    const std::size_t count = _timers.size();
    for (std::size_t i = 0; i < count; ++i) {
        Timer* timer = _timers[i];
        if (timer->removed || isTargetPaused(timer->target)) continue;
        if (fire(*timer, dt)) removeTimer(timer);
    }
}

void Scheduler::runUpdates(float dt) {
    const std::size_t count = _updates.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_updates[i].removed) continue;
        Node* node = _updates[i].node;
        if (isTargetPaused(node)) continue;
        RefPtr<Node> keep(node);
        node->update(dt);
    }
}

void Scheduler::compact() {
    std::vector<Ref*> releasing;
    auto timerEnd = std::remove_if(_timers.begin(), _timers.end(), [&](Timer* timer) {
        if (!timer->removed) return false;
        if (timer->keepAlive) releasing.push_back(timer->keepAlive);
        delete timer;
        return true;
    });
    _timers.erase(timerEnd, _timers.end());
    auto updateEnd = std::remove_if(_updates.begin(), _updates.end(), [&](const Update& u) {
        if (!u.removed) return false;
        releasing.push_back(u.node);
        return true;
    });
    _updates.erase(updateEnd, _updates.end());
    if (_updatesUnsorted) {
        // Stable: equal priorities keep the order they were scheduled in.
        std::stable_sort(_updates.begin(), _updates.end(),
                         [](const Update& a, const Update& b) { return a.priority < b.priority; });
        _updatesUnsorted = false;
    }
    // Last, because a released node may be destroyed and call back into the scheduler.
    for (Ref* ref : releasing) ref->release();
}

void Scheduler::update(float dt) {
    const float scaled = dt * _timeScale;
    ++_updating;
    runTimers(scaled);
    runUpdates(scaled);
    --_updating;
    if (_updating == 0) compact();
}

} // namespace engine
