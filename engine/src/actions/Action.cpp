/*
 * Drives actions over time: step takes the frame time, turns it into progress from 0 to 1 and
 * passes that to update, which does the visible work. An action must be started on a target before
 * it is stepped, and stop clears that target while the original one is kept. RepeatForever and
 * Speed wrap a retained inner action and pass start, step and stop on to it.
 */
#include "engine/actions/Action.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

namespace {
// Frame times are sums of float steps; without this slack a 0.1 s action stepped six times
// at 1/60 s would need a seventh frame.
constexpr float kDurationSlack = 1e-6f;
}  // namespace

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
}

void Action::stop() { _target = nullptr; }

void Action::step(float) {}

void Action::update(float) {}

// ---- ActionInterval ----

bool ActionInterval::initWithDuration(float duration) {
    // Negative and NaN durations become 0, since both fail the comparison.
    _duration = duration > 0.0f ? duration : 0.0f;
    _elapsed = 0.0f;
    _firstTick = true;
    _done = false;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0f;
    _firstTick = true;
    _done = false;
}

void ActionInterval::step(float dt) {
    _firstTick = false;
    _elapsed += dt;
    // Deciding this first keeps a zero duration out of the division, as such an action is done on
    // its first step. It also pins the last progress to exactly 1, while a 2 s action after 0.5 s
    // gets 0.25.
    _done = _elapsed + kDurationSlack >= _duration;
    const float progress = _done ? 1.0f : _elapsed / _duration;
    update(progress);
}

bool ActionInterval::isDone() const { return _done; }

// ---- ActionInstant ----

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    _done = true;
    update(1.0f);
}

// ---- RepeatForever ----

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* repeat = new RepeatForever();
    return autoreleaseOrDelete(repeat, repeat->initWithAction(action));
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) {
        log("action: RepeatForever ignored a null action");
        return false;
    }
    action->retain();
    _inner = action;
    _duration = action->getDuration();
    return true;
}

RepeatForever::~RepeatForever() {
    // Null when initWithAction refused its argument.
    if (_inner) _inner->release();
}

RepeatForever* RepeatForever::clone() const { return create(_inner->clone()); }

RepeatForever* RepeatForever::reverse() const {
    auto* reversed = dynamic_cast<ActionInterval*>(_inner->reverse());
    return reversed ? create(reversed) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (_inner->getTarget()) _inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    // Kept because the inner step can stop this action, which clears _target.
    Node* target = _target;
    _inner->step(dt);
    if (!_target) return;  // stopped from inside the inner action
    if (_inner->isDone()) {
        // Carry the overshoot into the next cycle; at most one restart per frame, so a
        // zero-length inner action runs once a frame rather than forever.
        const float leftover = _inner->getElapsed() - _inner->getDuration();
        // The overshoot must be read before this restart, which zeroes the elapsed time. An inner
        // action of 0.5 s that has reached 0.6 s starts its next cycle 0.1 s in, so the loop
        // doesn't drift.
        _inner->stop();
        _inner->startWithTarget(target);
        if (leftover > 0.0f) _inner->step(leftover);
    }
}

// ---- Speed ----

Speed* Speed::create(ActionInterval* action, float speed) {
    auto* result = new Speed();
    return autoreleaseOrDelete(result, result->initWithAction(action, speed));
}

bool Speed::initWithAction(ActionInterval* action, float speed) {
    if (!action) return false;
    action->retain();
    _inner = action;
    _speed = speed;
    return true;
}

Speed::~Speed() {
    if (_inner) _inner->release();
}

Speed* Speed::clone() const { return create(_inner->clone(), _speed); }

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void Speed::stop() {
    if (_inner->getTarget()) _inner->stop();
    Action::stop();
}

// Scales time, not progress: at speed 2 a 1 s inner action ends after 0.5 s, and at speed 0 no
// time is added.
void Speed::step(float dt) { _inner->step(dt * _speed); }

bool Speed::isDone() const { return _inner->isDone(); }

}  // namespace engine
