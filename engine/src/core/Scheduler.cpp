#include "engine/core/Scheduler.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"

#include <algorithm>

namespace engine {

namespace {
// Accumulated float frame times fall a hair short of round intervals; this keeps a timer
// of 0.05 s at 1/60 s frames from slipping to a later frame.
constexpr float kIntervalSlack = 1e-6f;
// Room for a target's usual few timers at once, so its list is not grown one by one.
constexpr std::size_t kTimersPerTarget = 4;
}  // namespace

Scheduler::~Scheduler() { unscheduleAll(); }

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) const {
    const auto forTarget = _timersByTarget.find(target);
    if (forTarget == _timersByTarget.end()) return nullptr;
    for (const auto timer : forTarget->second)
        if (timer->key == key) return &*timer;
    return nullptr;
}

void Scheduler::schedule(const Callback& callback, void* target, float interval, unsigned int repeat, float delay,
                         bool paused, const std::string& key, Ref* keepAlive) {
    if (!callback) {
        log("scheduler: schedule ignored a timer without a callback");
        return;
    }
    if (paused) _pausedTargets.insert(target);
    if (Timer* existing = findTimer(key, target)) {
        existing->interval = interval;
        return;
    }
    Timer& timer = _timers.emplace_back();
    timer.callback = callback;
    timer.target = target;
    timer.key = key;
    timer.interval = std::max(interval, 0.0f);
    timer.delay = std::max(delay, 0.0f);
    timer.repeat = repeat;
    timer.delayPassed = timer.delay <= 0.0f;
    timer.keepAlive = keepAlive;
    timer.scheduledIn = _updating ? _updateCount : 0;
    timer.serial = ++_timersMade;
    if (keepAlive) keepAlive->retain();
    TargetTimers& forTarget = _timersByTarget[target];
    if (forTarget.empty()) forTarget.reserve(kTimersPerTarget);
    forTarget.push_back(std::prev(_timers.end()));
}

void Scheduler::schedule(const Callback& callback, void* target, float interval, bool paused, const std::string& key) {
    schedule(callback, target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::forgetTimer(const Timer& timer) {
    const auto forTarget = _timersByTarget.find(timer.target);
    if (forTarget == _timersByTarget.end()) return;
    auto& timers = forTarget->second;
    // Found by itself, not by key: one scheduled again under the same key while this one
    // was being removed stays.
    const auto entry = std::find_if(timers.begin(), timers.end(), [&](auto t) { return &*t == &timer; });
    if (entry == timers.end()) return;
    timers.erase(entry);
    if (timers.empty()) _timersByTarget.erase(forTarget);
}

void Scheduler::removeTimer(TimerList::iterator timer) {
    if (timer->removed) return;
    timer->removed = true;
    forgetTimer(*timer);
    if (_updating) {
        _removedDuringUpdate = true;  // compact() frees it once the frame's timers are done
        return;
    }
    Ref* keepAlive = timer->keepAlive;
    _timers.erase(timer);
    if (keepAlive) keepAlive->release();
}

void Scheduler::unschedule(const std::string& key, void* target) {
    const auto forTarget = _timersByTarget.find(target);
    if (forTarget == _timersByTarget.end()) return;
    for (const auto timer : forTarget->second) {
        if (timer->key == key) {
            removeTimer(timer);
            return;
        }
    }
}

void Scheduler::unscheduleAllForTarget(void* target) {
    const auto forTarget = _timersByTarget.find(target);
    if (forTarget != _timersByTarget.end()) {
        // Removed in scheduling order, as before: releasing one may destroy a node that
        // talks back to the scheduler. The table goes first, so nothing reaches these.
        TargetTimers matching = std::move(forTarget->second);
        std::sort(matching.begin(), matching.end(), [](auto a, auto b) { return a->serial < b->serial; });
        _timersByTarget.erase(forTarget);
        for (auto timer : matching) removeTimer(timer);
    }
    unscheduleUpdate(target);
    _pausedTargets.erase(target);
}

void Scheduler::unscheduleAll() {
    if (_updating) {
        for (auto timer = _timers.begin(); timer != _timers.end(); ++timer) removeTimer(timer);
        for (auto& [priority, entries] : _updates)
            for (auto entry = entries.begin(); entry != entries.end(); ++entry) removeUpdate(entry);
        return;
    }
    // One at a time from the front: a release may remove others meanwhile.
    while (!_timers.empty()) removeTimer(_timers.begin());
    while (!_updates.empty()) {
        auto group = _updates.begin();
        if (group->second.empty()) {
            _updates.erase(group);
            continue;
        }
        removeUpdate(group->second.begin());
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::scheduleUpdate(Node* node, int priority, bool paused) {
    if (paused) _pausedTargets.insert(node);
    if (isUpdateScheduled(node)) return;
    node->retain();
    // One scheduled during the frame's updates joins its place at once but is skipped
    // until the next frame.
    UpdateList& group = _updates[priority];
    group.push_back(Update{node, priority, _updating ? _updateCount : 0, false});
    _updateByTarget[node] = std::prev(group.end());
}

void Scheduler::removeUpdate(UpdateList::iterator entry) {
    if (entry->removed) return;
    entry->removed = true;
    _updateByTarget.erase(entry->node);
    if (_updating) {
        _removedDuringUpdate = true;
        return;
    }
    Node* node = entry->node;
    const auto group = _updates.find(entry->priority);
    group->second.erase(entry);
    if (group->second.empty()) _updates.erase(group);
    node->release();
}

void Scheduler::unscheduleUpdate(void* target) {
    const auto entry = _updateByTarget.find(target);
    if (entry != _updateByTarget.end()) removeUpdate(entry->second);
}

bool Scheduler::isUpdateScheduled(const void* target) const { return _updateByTarget.count(target) != 0; }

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
    for (auto timer = _timers.begin(); timer != _timers.end(); ++timer) {
        if (timer->removed || timer->scheduledIn == _updateCount || isTargetPaused(timer->target)) continue;
        if (fire(*timer, dt)) removeTimer(timer);
    }
}

void Scheduler::runUpdates(float dt) {
    for (auto& [priority, entries] : _updates) {
        for (const Update& entry : entries) {
            if (entry.removed || entry.scheduledIn == _updateCount) continue;
            Node* node = entry.node;
            if (isTargetPaused(node)) continue;
            RefPtr<Node> keep(node);
            node->update(dt);
        }
    }
}

void Scheduler::compact() {
    if (!_removedDuringUpdate) return;
    _removedDuringUpdate = false;
    std::vector<Ref*> releasing;
    for (auto timer = _timers.begin(); timer != _timers.end();) {
        if (!timer->removed) {
            ++timer;
            continue;
        }
        if (timer->keepAlive) releasing.push_back(timer->keepAlive);
        timer = _timers.erase(timer);
    }
    for (auto group = _updates.begin(); group != _updates.end();) {
        auto& entries = group->second;
        for (auto entry = entries.begin(); entry != entries.end();) {
            if (!entry->removed) {
                ++entry;
                continue;
            }
            releasing.push_back(entry->node);
            entry = entries.erase(entry);
        }
        group = entries.empty() ? _updates.erase(group) : std::next(group);
    }
    // Last, because a released node may be destroyed and call back into the scheduler.
    for (Ref* ref : releasing) ref->release();
}

void Scheduler::update(float dt) {
    const float scaled = dt * _timeScale;
    if (_updating == 0) ++_updateCount;
    ++_updating;
    runTimers(scaled);
    runUpdates(scaled);
    --_updating;
    if (_updating == 0) compact();
}

}  // namespace engine
