#pragma once
// Base classes of actions. An action runs on one target node; interval actions get their
// progress in [0, 1] through update(), instants do their work once.

#include "engine/core/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    bool init() { return true; }
    virtual Action* clone() const = 0;
    // Called by the ActionManager when the action starts on `target`.
    virtual void startWithTarget(Node* target);
    // Called when the action finishes or is stopped; the action then forgets its target.
    virtual void stop();
    virtual bool isDone() const { return true; }
    // Advances by `dt` scaled seconds.
    virtual void step(float dt);
    // Applies the state at `progress` in [0, 1].
    virtual void update(float progress);

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    // The node the action was started on (inner actions of a sequence share it).
    Node* getOriginalTarget() const { return _originalTarget; }
    void setOriginalTarget(Node* target) { _originalTarget = target; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

// An action with a fixed length.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    FiniteTimeAction* clone() const override = 0;
    // The opposite action, or null where there is none.
    virtual FiniteTimeAction* reverse() const { return nullptr; }

protected:
    float _duration = 0.0f;
};

// Runs over its duration; a zero duration completes on the first step.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    ActionInterval* clone() const override = 0;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return _elapsed; }

protected:
    float _elapsed = 0.0f;
    bool _firstTick = true;
    bool _done = false;
};

// Happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return _done; }

protected:
    bool _done = false;
};

// Runs its inner interval action again and again.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    bool initWithAction(ActionInterval* action);
    ~RepeatForever() override;
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    ActionInterval* getInnerAction() const { return _inner; }

private:
    ActionInterval* _inner = nullptr;
};

// Runs its inner action at a different speed.
class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);
    bool initWithAction(ActionInterval* action, float speed);
    ~Speed() override;
    Speed* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }

private:
    ActionInterval* _inner = nullptr;
    float _speed = 1.0f;
};

}  // namespace engine
