#pragma once
// Easing wrappers: they reshape the progress given to the inner action. Back easing
// overshoots beyond [0, 1]; the inner action (a whole sequence too) follows it and still
// ends exactly on its final value.

#include "engine/actions/Action.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    bool initWithAction(ActionInterval* action);
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;
    ActionInterval* getInnerAction() const { return _inner; }
    // The eased progress for a linear one.
    virtual float ease(float progress) const = 0;

protected:
    ActionInterval* _inner = nullptr;
};

#define ENGINE_DECLARE_EASE(Name)                    \
    class Name : public ActionEase {                 \
    public:                                          \
        static Name* create(ActionInterval* action); \
        Name* clone() const override;                \
        ActionEase* reverse() const override;        \
        float ease(float progress) const override;   \
    };

ENGINE_DECLARE_EASE(EaseSineIn)
ENGINE_DECLARE_EASE(EaseSineOut)
ENGINE_DECLARE_EASE(EaseSineInOut)
ENGINE_DECLARE_EASE(EaseBackIn)
ENGINE_DECLARE_EASE(EaseBackOut)
ENGINE_DECLARE_EASE(EaseBackInOut)
ENGINE_DECLARE_EASE(EaseQuadraticActionIn)
ENGINE_DECLARE_EASE(EaseQuadraticActionOut)
ENGINE_DECLARE_EASE(EaseQuadraticActionInOut)

#undef ENGINE_DECLARE_EASE

// Progress raised to a power.
class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float progress) const override;

private:
    float _rate = 2.0f;
};

class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float progress) const override;

private:
    float _rate = 2.0f;
};

class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float progress) const override;

private:
    float _rate = 2.0f;
};

}  // namespace engine
