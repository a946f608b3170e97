#include "engine/actions/ActionsInstant.h"

#include "engine/core/Node.h"
#include "engine/render/Sprite.h"

namespace engine {

Show* Show::create() { return createAutoreleased<Show>(); }
Show* Show::clone() const { return create(); }
FiniteTimeAction* Show::reverse() const { return Hide::create(); }
void Show::update(float) {
    if (_target) _target->setVisible(true);
}

Hide* Hide::create() { return createAutoreleased<Hide>(); }
Hide* Hide::clone() const { return create(); }
FiniteTimeAction* Hide::reverse() const { return Show::create(); }
void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return createAutoreleased<ToggleVisibility>(); }
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
void ToggleVisibility::update(float) {
    if (_target) _target->setVisible(!_target->isVisible());
}

Place* Place::create(const Vec2& position) {
    auto* action = new Place();
    return autoreleaseOrDelete(action, action->initWithPosition(position));
}
bool Place::initWithPosition(const Vec2& position) {
    _position = position;
    return true;
}
Place* Place::clone() const { return create(_position); }
void Place::update(float) {
    if (_target) _target->setPosition(_position);
}

FlipX* FlipX::create(bool flipped) {
    auto* action = new FlipX();
    return autoreleaseOrDelete(action, action->initWithFlipX(flipped));
}
bool FlipX::initWithFlipX(bool flipped) {
    _flipped = flipped;
    return true;
}
FlipX* FlipX::clone() const { return create(_flipped); }
FlipX* FlipX::reverse() const { return create(!_flipped); }
void FlipX::update(float) {
    if (auto* sprite = dynamic_cast<Sprite*>(_target)) sprite->setFlippedX(_flipped);
}

FlipY* FlipY::create(bool flipped) {
    auto* action = new FlipY();
    return autoreleaseOrDelete(action, action->initWithFlipY(flipped));
}
bool FlipY::initWithFlipY(bool flipped) {
    _flipped = flipped;
    return true;
}
FlipY* FlipY::clone() const { return create(_flipped); }
FlipY* FlipY::reverse() const { return create(!_flipped); }
void FlipY::update(float) {
    if (auto* sprite = dynamic_cast<Sprite*>(_target)) sprite->setFlippedY(_flipped);
}

RemoveSelf* RemoveSelf::create(bool cleanup) { return createAutoreleased<RemoveSelf>(cleanup); }
bool RemoveSelf::init(bool cleanup) {
    _cleanup = cleanup;
    return true;
}
RemoveSelf* RemoveSelf::clone() const { return create(_cleanup); }
void RemoveSelf::update(float) {
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

CallFunc* CallFunc::create(const std::function<void()>& function) {
    auto* action = new CallFunc();
    return autoreleaseOrDelete(action, action->initWithFunction(function));
}
bool CallFunc::initWithFunction(const std::function<void()>& function) {
    _function = function;
    return true;
}
CallFunc* CallFunc::clone() const { return create(_function); }
void CallFunc::update(float) { execute(); }
void CallFunc::execute() {
    if (_function) {
        // The callback may stop this action and drop the last reference to it.
        RefPtr<CallFunc> keep(this);
        const std::function<void()> function = _function;
        function();
    }
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& function) {
    auto* action = new CallFuncN();
    return autoreleaseOrDelete(action, action->initWithFunctionN(function));
}
bool CallFuncN::initWithFunctionN(const std::function<void(Node*)>& function) {
    _functionN = function;
    return true;
}
CallFuncN* CallFuncN::clone() const { return create(_functionN); }
void CallFuncN::execute() {
    if (_functionN) {
        RefPtr<CallFuncN> keep(this);
        const std::function<void(Node*)> function = _functionN;
        function(_target);
    }
}

}  // namespace engine
