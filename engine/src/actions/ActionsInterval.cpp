#include "engine/actions/ActionsInterval.h"

#include "engine/actions/Animation.h"
#include "engine/core/Node.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
void retainAll(const std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* action : actions) action->retain();
}

void releaseAll(const std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* action : actions) action->release();
}

std::vector<FiniteTimeAction*> toList(const Vector<FiniteTimeAction*>& actions) { return actions.data(); }

// Keeps the non-null members and retains them; false when none is left.
bool takeMembers(std::vector<FiniteTimeAction*>& members, const std::vector<FiniteTimeAction*>& actions) {
    members.clear();
    for (FiniteTimeAction* action : actions) {
        if (action) members.push_back(action);
    }
    retainAll(members);
    return !members.empty();
}

// Every member's reverse, in the given order; empty when one has none.
template <typename Iterator>
std::vector<FiniteTimeAction*> reverseAll(Iterator first, Iterator last) {
    std::vector<FiniteTimeAction*> reversed;
    for (; first != last; ++first) {
        FiniteTimeAction* r = (*first)->reverse();
        if (!r) return {};
        reversed.push_back(r);
    }
    return reversed;
}

std::vector<FiniteTimeAction*> cloneAll(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions.size());
    for (FiniteTimeAction* action : actions) copies.push_back(action->clone());
    return copies;
}

uint8_t lerpOpacity(uint8_t from, uint8_t to, float t) {
    const float value = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
}
}  // namespace

// ---- Sequence ----

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& actions) { return createWithList(toList(actions)); }

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(first, second);
}

Sequence* Sequence::createWithList(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = new Sequence();
    return autoreleaseOrDelete(sequence, sequence->initWithList(actions));
}

bool Sequence::initWithList(const std::vector<FiniteTimeAction*>& actions) {
    if (!takeMembers(_actions, actions)) return false;
    float total = 0.0f;
    for (FiniteTimeAction* action : _actions) total += action->getDuration();
    ActionInterval::initWithDuration(total);
    float end = 0.0f;
    _ends.clear();
    for (FiniteTimeAction* action : _actions) {
        end += action->getDuration();
        _ends.push_back(total > 0.0f ? end / total : 1.0f);
    }
    _ends.back() = 1.0f;
    _states.assign(_actions.size(), ChildState::IDLE);
    return true;
}

Sequence::~Sequence() { releaseAll(_actions); }

Sequence* Sequence::clone() const { return createWithList(cloneAll(_actions)); }

Sequence* Sequence::reverse() const {
    const std::vector<FiniteTimeAction*> reversed = reverseAll(_actions.rbegin(), _actions.rend());
    return reversed.empty() ? nullptr : createWithList(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _states.assign(_actions.size(), ChildState::IDLE);
    _current = 0;
}

void Sequence::stop() {
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (_states[i] == ChildState::RUNNING) {
            _states[i] = ChildState::FINISHED;
            _actions[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Sequence::finishChild(std::size_t index) {
    FiniteTimeAction* child = _actions[index];
    if (_states[index] == ChildState::IDLE) {
        child->startWithTarget(_target);
        _states[index] = ChildState::RUNNING;
    }
    if (_states[index] == ChildState::RUNNING) {
        child->update(1.0f);
        // The child may have stopped the whole sequence (e.g. by removing the target).
        if (!_target) return;
        _states[index] = ChildState::FINISHED;
        child->stop();
    }
}

void Sequence::update(float progress) {
    // The child that owns this progress: the first whose end lies beyond it. Progress may
    // overshoot [0, 1] under easing; it then stays with the first or last child.
    std::size_t owner = _actions.size() - 1;
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (progress < _ends[i]) {
            owner = i;
            break;
        }
    }
    // Finish every child passed since the last update, however many one frame skipped,
    // so each runs (and each CallFunc fires) exactly once.
    while (_current < owner) {
        finishChild(_current);
        if (!_target) return;
        ++_current;
    }
    FiniteTimeAction* child = _actions[_current];
    const float start = _current == 0 ? 0.0f : _ends[_current - 1];
    const float span = _ends[_current] - start;
    if (span <= 0.0f) {
        // An instant at the very end (or a zero-length sequence).
        if (progress >= 1.0f) finishChild(_current);
        return;
    }
    if (_states[_current] == ChildState::IDLE) {
        child->startWithTarget(_target);
        _states[_current] = ChildState::RUNNING;
    }
    if (_states[_current] == ChildState::RUNNING) {
        child->update((progress - start) / span);
    }
}

// ---- Spawn ----

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& actions) { return createWithList(toList(actions)); }

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) { return create(first, second); }

Spawn* Spawn::createWithList(const std::vector<FiniteTimeAction*>& actions) {
    auto* spawn = new Spawn();
    return autoreleaseOrDelete(spawn, spawn->initWithList(actions));
}

bool Spawn::initWithList(const std::vector<FiniteTimeAction*>& actions) {
    if (!takeMembers(_actions, actions)) return false;
    float longest = 0.0f;
    for (FiniteTimeAction* action : _actions) longest = std::max(longest, action->getDuration());
    ActionInterval::initWithDuration(longest);
    _finished.assign(_actions.size(), false);
    return true;
}

Spawn::~Spawn() { releaseAll(_actions); }

Spawn* Spawn::clone() const { return createWithList(cloneAll(_actions)); }

Spawn* Spawn::reverse() const {
    const std::vector<FiniteTimeAction*> reversed = reverseAll(_actions.begin(), _actions.end());
    return reversed.empty() ? nullptr : createWithList(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _finished.assign(_actions.size(), false);
    for (FiniteTimeAction* action : _actions) action->startWithTarget(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (!_finished[i]) {
            _finished[i] = true;
            _actions[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float progress) {
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (_finished[i]) continue;
        FiniteTimeAction* child = _actions[i];
        const float childDuration = child->getDuration();
        // Shorter members finish early and hold; the longest follows the spawn's own
        // progress, overshoot included.
        float local = 1.0f;
        if (childDuration > 0.0f) local = progress * _duration / childDuration;
        if (childDuration < _duration) local = std::min(local, 1.0f);
        child->update(local);
        if (!_target) return;
        // The longest members keep following an overshooting ease back to 1; stop() ends
        // them.
        if (local >= 1.0f && childDuration < _duration) {
            _finished[i] = true;
            child->stop();
        }
    }
}

// ---- Repeat ----

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    auto* repeat = new Repeat();
    return autoreleaseOrDelete(repeat, repeat->initWithAction(action, times));
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
    if (!action) return false;
    action->retain();
    _inner = action;
    _times = times;
    ActionInterval::initWithDuration(action->getDuration() * static_cast<float>(times));
    return true;
}

Repeat::~Repeat() {
    if (_inner) _inner->release();
}

Repeat* Repeat::clone() const { return create(_inner->clone(), _times); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* reversed = _inner->reverse();
    return reversed ? create(reversed, _times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    _innerRunning = false;
}

void Repeat::stop() {
    if (_innerRunning) {
        _innerRunning = false;
        _inner->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float progress) {
    if (_times == 0) return;
    // Cycles that ended since the last update; each is finished in full.
    unsigned int owner = progress >= 1.0f ? _times : static_cast<unsigned int>(std::max(0.0f, progress * _times));
    while (_completed < owner) {
        if (!_innerRunning) {
            _inner->startWithTarget(_target);
            _innerRunning = true;
        }
        _inner->update(1.0f);
        if (!_target) return;
        _inner->stop();
        _innerRunning = false;
        ++_completed;
    }
    if (_completed >= _times) return;
    if (!_innerRunning) {
        _inner->startWithTarget(_target);
        _innerRunning = true;
    }
    _inner->update(progress * static_cast<float>(_times) - static_cast<float>(_completed));
}

// ---- DelayTime ----

DelayTime* DelayTime::create(float duration) {
    auto* delay = new DelayTime();
    return autoreleaseOrDelete(delay, delay->initWithDuration(duration));
}

DelayTime* DelayTime::clone() const { return create(_duration); }

DelayTime* DelayTime::reverse() const { return create(_duration); }

void DelayTime::update(float) {}

// ---- MoveBy / MoveTo ----

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* move = new MoveBy();
    return autoreleaseOrDelete(move, move->initWithDuration(duration, delta));
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    ActionInterval::initWithDuration(duration);
    _delta = delta;
    return true;
}

MoveBy* MoveBy::clone() const { return create(_duration, _delta); }

MoveBy* MoveBy::reverse() const { return create(_duration, -_delta); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
    _previous = _start;
}

void MoveBy::update(float progress) {
    if (!_target) return;
    // Moves stack: whatever else moved the node since our last step is kept.
    const Vec2 current = _target->getPosition();
    _start += current - _previous;
    const Vec2 next = _start + _delta * progress;
    _target->setPosition(next);
    _previous = next;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* move = new MoveTo();
    return autoreleaseOrDelete(move, move->initWithDuration(duration, position));
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    MoveBy::initWithDuration(duration, Vec2::ZERO);
    _end = position;
    return true;
}

MoveTo* MoveTo::clone() const { return create(_duration, _end); }

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    _delta = _end - target->getPosition();
}

// ---- ScaleTo / ScaleBy ----

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* scale = new ScaleTo();
    return autoreleaseOrDelete(scale, scale->initWithDuration(duration, scaleX, scaleY));
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    ActionInterval::initWithDuration(duration);
    _endX = scaleX;
    _endY = scaleY;
    return true;
}

ScaleTo* ScaleTo::clone() const { return create(_duration, _endX, _endY); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    _deltaX = _endX - _startX;
    _deltaY = _endY - _startY;
    _finalX = _endX;
    _finalY = _endY;
}

void ScaleTo::update(float progress) {
    if (!_target) return;
    if (progress == 1.0f) {
        _target->setScale(_finalX, _finalY);
        return;
    }
    _target->setScale(_startX + _deltaX * progress, _startY + _deltaY * progress);
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* scale = new ScaleBy();
    return autoreleaseOrDelete(scale, scale->initWithDuration(duration, scaleX, scaleY));
}

ScaleBy* ScaleBy::clone() const { return create(_duration, _endX, _endY); }

ScaleBy* ScaleBy::reverse() const {
    return create(_duration, _endX != 0.0f ? 1.0f / _endX : 0.0f, _endY != 0.0f ? 1.0f / _endY : 0.0f);
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    _finalX = _startX * _endX;
    _finalY = _startY * _endY;
    _deltaX = _finalX - _startX;
    _deltaY = _finalY - _startY;
}

// ---- RotateTo / RotateBy ----

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* rotate = new RotateTo();
    return autoreleaseOrDelete(rotate, rotate->initWithDuration(duration, degrees));
}

bool RotateTo::initWithDuration(float duration, float degrees) {
    ActionInterval::initWithDuration(duration);
    _targetAngle = degrees;
    return true;
}

RotateTo* RotateTo::clone() const { return create(_duration, _targetAngle); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = std::fmod(target->getRotation(), 360.0f);
    _diff = _targetAngle - _start;
    if (_diff > 180.0f) _diff -= 360.0f;
    if (_diff < -180.0f) _diff += 360.0f;
}

void RotateTo::update(float progress) {
    if (_target) _target->setRotation(_start + _diff * progress);
}

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    auto* rotate = new RotateBy();
    return autoreleaseOrDelete(rotate, rotate->initWithDuration(duration, deltaDegrees));
}

bool RotateBy::initWithDuration(float duration, float deltaDegrees) {
    ActionInterval::initWithDuration(duration);
    _delta = deltaDegrees;
    return true;
}

RotateBy* RotateBy::clone() const { return create(_duration, _delta); }

RotateBy* RotateBy::reverse() const { return create(_duration, -_delta); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}

void RotateBy::update(float progress) {
    if (_target) _target->setRotation(_start + _delta * progress);
}

// ---- Fades ----

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* fade = new FadeTo();
    return autoreleaseOrDelete(fade, fade->initWithDuration(duration, opacity));
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    _toOpacity = opacity;
    return true;
}

FadeTo* FadeTo::clone() const { return create(_duration, _toOpacity); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _fromOpacity = target->getOpacity();
}

void FadeTo::update(float progress) {
    if (_target) _target->setOpacity(lerpOpacity(_fromOpacity, _toOpacity, progress));
}

FadeIn* FadeIn::create(float duration) {
    auto* fade = new FadeIn();
    return autoreleaseOrDelete(fade, fade->initWithDuration(duration, 255));
}

FadeIn* FadeIn::clone() const { return create(_duration); }

FiniteTimeAction* FadeIn::reverse() const { return FadeOut::create(_duration); }

FadeOut* FadeOut::create(float duration) {
    auto* fade = new FadeOut();
    return autoreleaseOrDelete(fade, fade->initWithDuration(duration, 0));
}

FadeOut* FadeOut::clone() const { return create(_duration); }

FiniteTimeAction* FadeOut::reverse() const { return FadeIn::create(_duration); }

// ---- Blink ----

Blink* Blink::create(float duration, int times) {
    auto* blink = new Blink();
    return autoreleaseOrDelete(blink, blink->initWithDuration(duration, times));
}

bool Blink::initWithDuration(float duration, int times) {
    ActionInterval::initWithDuration(duration);
    _times = std::max(times, 1);
    return true;
}

Blink* Blink::clone() const { return create(_duration, _times); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _originalVisible = target->isVisible();
}

void Blink::stop() {
    if (_target) _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

void Blink::update(float progress) {
    if (!_target || isDone()) return;
    // Each of the `times` slices shows the node in its second half.
    const float slice = 1.0f / static_cast<float>(_times);
    const float within = std::fmod(progress, slice);
    _target->setVisible(within > slice * 0.5f);
}

// ---- JumpBy / JumpTo ----

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* jump = new JumpBy();
    return autoreleaseOrDelete(jump, jump->initWithDuration(duration, delta, height, jumps));
}

bool JumpBy::initWithDuration(float duration, const Vec2& delta, float height, int jumps) {
    ActionInterval::initWithDuration(duration);
    _delta = delta;
    _height = height;
    _jumps = std::max(jumps, 1);
    return true;
}

JumpBy* JumpBy::clone() const { return create(_duration, _delta, _height, _jumps); }

JumpBy* JumpBy::reverse() const { return create(_duration, -_delta, _height, _jumps); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
    _previous = _start;
}

void JumpBy::update(float progress) {
    if (!_target) return;
    // One parabola per jump, peaking at `height` above the straight line.
    const float phase = std::fmod(progress * static_cast<float>(_jumps), 1.0f);
    const float lift = _height * 4.0f * phase * (1.0f - phase);
    const Vec2 current = _target->getPosition();
    _start += current - _previous;
    const Vec2 next = _start + Vec2(_delta.x * progress, _delta.y * progress + lift);
    _target->setPosition(next);
    _previous = next;
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* jump = new JumpTo();
    return autoreleaseOrDelete(jump, jump->initWithDuration(duration, position, height, jumps));
}

bool JumpTo::initWithDuration(float duration, const Vec2& position, float height, int jumps) {
    JumpBy::initWithDuration(duration, Vec2::ZERO, height, jumps);
    _end = position;
    return true;
}

JumpTo* JumpTo::clone() const { return create(_duration, _end, _height, _jumps); }

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    _delta = _end - target->getPosition();
}

// ---- Animate ----

Animate* Animate::create(Animation* animation) {
    auto* animate = new Animate();
    return autoreleaseOrDelete(animate, animate->initWithAnimation(animation));
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) return false;
    animation->retain();
    _animation = animation;
    ActionInterval::initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
    _splitTimes.clear();
    const float total = animation->getTotalDelayUnits();
    float units = 0.0f;
    for (AnimationFrame* frame : animation->getFrames()) {
        _splitTimes.push_back(total > 0.0f ? units / total : 0.0f);
        units += frame->getDelayUnits();
    }
    return true;
}

Animate::~Animate() {
    if (_originalFrame) _originalFrame->release();
    if (_animation) _animation->release();
}

Animate* Animate::clone() const { return create(_animation); }

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_originalFrame) {
        _originalFrame->release();
        _originalFrame = nullptr;
    }
    if (auto* sprite = dynamic_cast<Sprite*>(target); sprite && _animation->getRestoreOriginalFrame()) {
        _originalFrame = sprite->getSpriteFrame();
        _originalFrame->retain();
    }
    _nextFrame = 0;
    _executedLoops = 0;
}

void Animate::stop() {
    restoreOriginalFrame();
    ActionInterval::stop();
}

void Animate::showFrame(SpriteFrame* frame) {
    if (auto* sprite = dynamic_cast<Sprite*>(_target)) sprite->setSpriteFrame(frame);
}

void Animate::restoreOriginalFrame() {
    if (_target && _originalFrame && _animation->getRestoreOriginalFrame()) showFrame(_originalFrame);
}

void Animate::update(float progress) {
    if (!_target) return;
    const auto& frames = _animation->getFrames();
    if (frames.empty()) return;
    const unsigned int loops = std::max(_animation->getLoops(), 1u);
    float cycleProgress = 1.0f;
    if (progress < 1.0f) {
        const float scaled = std::max(progress, 0.0f) * static_cast<float>(loops);
        const auto loop = static_cast<unsigned int>(scaled);
        if (loop > _executedLoops) {
            // A cycle ended: it closes on the original frame, the next starts afresh.
            restoreOriginalFrame();
            _nextFrame = 0;
            _executedLoops = loop;
        }
        cycleProgress = scaled - static_cast<float>(loop);
    }
    const long count = static_cast<long>(frames.size());
    while (_nextFrame < count && _splitTimes[static_cast<std::size_t>(_nextFrame)] <= cycleProgress) {
        showFrame(frames.at(static_cast<std::size_t>(_nextFrame))->getSpriteFrame());
        ++_nextFrame;
    }
}

}  // namespace engine
