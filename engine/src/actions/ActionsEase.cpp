#include "engine/actions/ActionsEase.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
// The usual back-easing overshoot (about 10 %).
constexpr float kBackOvershoot = 1.70158f;

template <typename T, typename... Extra>
T* createEase(ActionInterval* action, Extra... extra) {
    auto* ease = new T(extra...);
    return autoreleaseOrDelete(ease, ease->initWithAction(action));
}
}  // namespace

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    action->retain();
    _inner = action;
    ActionInterval::initWithDuration(action->getDuration());
    return true;
}

ActionEase::~ActionEase() {
    if (_inner) _inner->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    if (_inner->getTarget()) _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float progress) { _inner->update(ease(progress)); }

#define ENGINE_DEFINE_EASE(Name, Reverse)                                                \
    Name* Name::create(ActionInterval* action) { return createEase<Name>(action); }      \
    Name* Name::clone() const { return create(_inner->clone()); }                        \
    ActionEase* Name::reverse() const {                                                  \
        auto* reversed = dynamic_cast<ActionInterval*>(_inner->reverse());               \
        return reversed ? static_cast<ActionEase*>(Reverse::create(reversed)) : nullptr; \
    }

ENGINE_DEFINE_EASE(EaseSineIn, EaseSineOut)
ENGINE_DEFINE_EASE(EaseSineOut, EaseSineIn)
ENGINE_DEFINE_EASE(EaseSineInOut, EaseSineInOut)
ENGINE_DEFINE_EASE(EaseBackIn, EaseBackOut)
ENGINE_DEFINE_EASE(EaseBackOut, EaseBackIn)
ENGINE_DEFINE_EASE(EaseBackInOut, EaseBackInOut)
ENGINE_DEFINE_EASE(EaseQuadraticActionIn, EaseQuadraticActionOut)
ENGINE_DEFINE_EASE(EaseQuadraticActionOut, EaseQuadraticActionIn)
ENGINE_DEFINE_EASE(EaseQuadraticActionInOut, EaseQuadraticActionInOut)

#undef ENGINE_DEFINE_EASE

float EaseSineIn::ease(float t) const { return 1.0f - std::cos(t * kPi * 0.5f); }

float EaseSineOut::ease(float t) const { return std::sin(t * kPi * 0.5f); }

float EaseSineInOut::ease(float t) const { return -0.5f * (std::cos(kPi * t) - 1.0f); }

float EaseBackIn::ease(float t) const {
    if (t >= 1.0f) return 1.0f;
    return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
}

float EaseBackOut::ease(float t) const {
    if (t >= 1.0f) return 1.0f;
    const float u = t - 1.0f;
    return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
}

float EaseBackInOut::ease(float t) const {
    if (t >= 1.0f) return 1.0f;
    const float s = kBackOvershoot * 1.525f;
    float u = t * 2.0f;
    if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
    u -= 2.0f;
    return 0.5f * (u * u * ((s + 1.0f) * u + s)) + 1.0f;
}

float EaseQuadraticActionIn::ease(float t) const { return t * t; }

float EaseQuadraticActionOut::ease(float t) const { return -t * (t - 2.0f); }

float EaseQuadraticActionInOut::ease(float t) const {
    float u = t * 2.0f;
    if (u < 1.0f) return 0.5f * u * u;
    u -= 1.0f;
    return -0.5f * (u * (u - 2.0f) - 1.0f);
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    EaseIn* ease = createEase<EaseIn>(action);
    if (ease) ease->_rate = rate;
    return ease;
}
EaseIn* EaseIn::clone() const { return create(_inner->clone(), _rate); }
ActionEase* EaseIn::reverse() const {
    auto* reversed = dynamic_cast<ActionInterval*>(_inner->reverse());
    return reversed ? EaseIn::create(reversed, 1.0f / _rate) : nullptr;
}
float EaseIn::ease(float t) const { return std::pow(t, _rate); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    EaseOut* ease = createEase<EaseOut>(action);
    if (ease) ease->_rate = rate;
    return ease;
}
EaseOut* EaseOut::clone() const { return create(_inner->clone(), _rate); }
ActionEase* EaseOut::reverse() const {
    auto* reversed = dynamic_cast<ActionInterval*>(_inner->reverse());
    return reversed ? EaseOut::create(reversed, 1.0f / _rate) : nullptr;
}
float EaseOut::ease(float t) const { return std::pow(t, 1.0f / _rate); }

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    EaseInOut* ease = createEase<EaseInOut>(action);
    if (ease) ease->_rate = rate;
    return ease;
}
EaseInOut* EaseInOut::clone() const { return create(_inner->clone(), _rate); }
ActionEase* EaseInOut::reverse() const {
    auto* reversed = dynamic_cast<ActionInterval*>(_inner->reverse());
    return reversed ? EaseInOut::create(reversed, _rate) : nullptr;
}
float EaseInOut::ease(float t) const {
    const float u = t * 2.0f;
    if (u < 1.0f) return 0.5f * std::pow(u, _rate);
    return 1.0f - 0.5f * std::pow(2.0f - u, _rate);
}

}  // namespace engine
