/*
 * Gives a timeline its zero-length events. The classes override update() and leave start, stepping
 * and the done flag to ActionInstant, so the work of each sits in one method. CallFunc adds a
 * further hop, the virtual execute(), which lets CallFuncN pass the target without replacing
 * update(). Where an action has no true opposite, reverse() answers with a copy, or with the
 * inherited null in the case of Place.
 */
#pragma once
// Actions that happen at once: show, hide, place, flip, call a function, remove the target.

#include "engine/actions/Action.h"
#include "engine/core/Types.h"

#include <functional>

namespace engine {

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    // The wide return type leaves room for an opposite of another class, unlike FlipX, whose
    // opposite is a FlipX again.
    FiniteTimeAction* reverse() const override;
    void update(float progress) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    FiniteTimeAction* reverse() const override;
    void update(float progress) override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override;
    // A second toggle undoes the first (visible, hidden, visible), so a copy is the exact
    // opposite.
    ToggleVisibility* reverse() const override { return clone(); }
    void update(float progress) override;
};

// Moves the target to a position at once.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool initWithPosition(const Vec2& position);
    Place* clone() const override;
    void update(float progress) override;

private:
    // Only the destination is stored, not where the target was, so the null reverse() of
    // FiniteTimeAction stands.
    Vec2 _position;
};

// Mirrors (or un-mirrors) a Sprite target.
class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flipped);
    bool initWithFlipX(bool flipped);
    FlipX* clone() const override;
    FlipX* reverse() const override;
    void update(float progress) override;

private:
    bool _flipped = false;
};

class FlipY : public ActionInstant {
public:
    static FlipY* create(bool flipped);
    bool initWithFlipY(bool flipped);
    FlipY* clone() const override;
    FlipY* reverse() const override;
    void update(float progress) override;

private:
    bool _flipped = false;
};

// Removes the target from its parent (with cleanup by default).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    RemoveSelf* clone() const override;
    // The reversed action removes the target as well; it does not put it back.
    RemoveSelf* reverse() const override { return clone(); }
    void update(float progress) override;

private:
    bool _cleanup = true;
};

// Calls a function once, at its place in a sequence.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& function);
    // The lambda captures the bare pointer and retains nothing, so `object` must outlive the
    // action and its clones. T is deduced from both arguments and has to agree: a Derived* with a
    // method pointer of its base does not compile.
    template <typename T>
    static CallFunc* create(T* object, void (T::*method)()) {
        return create([object, method] { (object->*method)(); });
    }
    bool initWithFunction(const std::function<void()>& function);
    CallFunc* clone() const override;
    CallFunc* reverse() const override { return clone(); }
    void update(float progress) override;
    virtual void execute();

protected:
    std::function<void()> _function;
};

// Calls a function with the target node.
class CallFuncN : public CallFunc {
public:
    // Declaring create here hides the overloads of CallFunc, so CallFuncN::create takes only
    // callables that accept a Node*.
    static CallFuncN* create(const std::function<void(Node*)>& function);
    template <typename T>
    static CallFuncN* create(T* object, void (T::*method)(Node*)) {
        return create([object, method](Node* node) { (object->*method)(node); });
    }
    bool initWithFunctionN(const std::function<void(Node*)>& function);
    // The inherited reverse() calls clone() virtually, so this override also keeps a reversed
    // CallFuncN from turning into a plain CallFunc.
    CallFuncN* clone() const override;
    void execute() override;

private:
    std::function<void(Node*)> _functionN;
};

}  // namespace engine
