/*
 * Turns the elapsed share of a duration into changes on a node. ActionInterval does the
 * timekeeping, and the classes here override startWithTarget() to capture the state they begin
 * from and update() to apply a given progress, so start has to come before update. Sequence, Spawn
 * and Repeat drive other actions instead of a property. The relative actions (By) are reversible,
 * while the absolute ones (To) report null from reverse(), because their starting state is known
 * only once they run. Start state lives in the action itself, so one instance cannot serve two
 * targets at the same time; use clone() for that.
 */
#pragma once
// Actions that run over time. Durations are in scaled seconds.

#include "engine/actions/Action.h"
#include "engine/core/Types.h"
#include "engine/core/Vector.h"

#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Animation;
class SpriteFrame;

// Runs its actions one after another. create(a, b, c) takes any number of actions; a
// trailing null (the traditional list terminator) is accepted and ignored.
class Sequence : public ActionInterval {
public:
    // The fold visits the arguments from left to right, which fixes the playing order. A null is
    // skipped wherever it stands, not just at the end: create(a, nullptr, b) runs a and then b.
    // The list does not stop at the null.
    template <typename... Actions>
    static Sequence* create(Actions... actions) {
        std::vector<FiniteTimeAction*> list;
        (appendIfAction(list, actions), ...);
        return createWithList(list);
    }
    // A Vector argument selects this overload because a non-template wins an equal match. The
    // template would take the Vector for a single non-pointer item and drop it, leaving an empty
    // list.
    static Sequence* create(const Vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    static Sequence* createWithList(const std::vector<FiniteTimeAction*>& actions);
    bool initWithList(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    // Inside a back easing the progress can leave [0, 1] and also move backwards between calls, so
    // neither the range nor a steadily rising value may be assumed here.
    void update(float progress) override;
    const std::vector<FiniteTimeAction*>& getActions() const { return _actions; }

    // The type test is made at compile time, so a literal nullptr or an integer 0 used as
    // terminator is discarded without ever reaching push_back, which would not accept every such
    // type. Typed pointers get the null test at run time. Public because Spawn builds its list
    // with it too.
    template <typename T>
    static void appendIfAction(std::vector<FiniteTimeAction*>& list, T item) {
        if constexpr (std::is_pointer_v<T>) {
            if (item) list.push_back(item);
        }
    }

private:
    enum class ChildState : uint8_t {
        IDLE,
        RUNNING,
        FINISHED
    };
    void finishChild(std::size_t index);

    // One index means the same child in _actions, _ends and _states, so the three have to stay the
    // same length and order. The vector holds bare pointers: copying or clearing it changes no
    // reference count.
    std::vector<FiniteTimeAction*> _actions;
    // Children of 1 s and 3 s give 0.25 and 1.0; at progress 0.5 the second child is running, a
    // third of the way through.
    std::vector<float> _ends;  // cumulative end time of each child, as a fraction
    std::vector<ChildState> _states;
    std::size_t _current = 0;
};

// Runs its actions together; it lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    template <typename... Actions>
    static Spawn* create(Actions... actions) {
        std::vector<FiniteTimeAction*> list;
        (Sequence::appendIfAction(list, actions), ...);
        return createWithList(list);
    }
    static Spawn* create(const Vector<FiniteTimeAction*>& actions);
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    static Spawn* createWithList(const std::vector<FiniteTimeAction*>& actions);
    bool initWithList(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

private:
    std::vector<FiniteTimeAction*> _actions;
    // One flag per child, since shorter children end before the whole does: beside a 4 s child,
    // one of 1 s is complete at progress 0.25 and must not be run to its end again.
    std::vector<bool> _finished;
};

// Runs its inner action `times` times.
class Repeat : public ActionInterval {
public:
    // Takes any FiniteTimeAction, so an instant can be repeated as well, whereas RepeatForever
    // accepts interval actions only.
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    bool initWithAction(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;
    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

private:
    FiniteTimeAction* _inner = nullptr;
    unsigned int _times = 1;
    // Full runs so far. With `_times` at 3, an overall progress of 0.5 means one run completed and
    // the second half done.
    unsigned int _completed = 0;
    bool _innerRunning = false;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    void update(float progress) override;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool initWithDuration(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    Vec2 _delta;
    Vec2 _start;
    Vec2 _previous;
};

// The difference to travel depends on where the target stands at the start: to reach (30, 0) from
// (10, 0) it is (20, 0). Hence the override of startWithTarget(), while update() is inherited from
// MoveBy.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    // Hides the MoveBy method of the same signature, where the vector is a distance and not a
    // position. Neither is virtual, so a call through a MoveBy pointer picks the other meaning.
    bool initWithDuration(float duration, const Vec2& position);
    MoveTo* clone() const override;
    // Needed as an override, since the reverse() inherited from MoveBy would otherwise apply to an
    // absolute move.
    MoveTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

private:
    Vec2 _end;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    float _startX = 1.0f, _startY = 1.0f;
    float _endX = 1.0f, _endY = 1.0f;
    float _deltaX = 0.0f, _deltaY = 0.0f;
    float _finalX = 1.0f, _finalY = 1.0f;
};

// Multiplies the start scale by the factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    // The end scale can be worked out only here, from the target's current scale: a factor of 2 on
    // a node at 1.5 ends at 3. The interpolation is the inherited ScaleTo::update().
    void startWithTarget(Node* target) override;
};

// Turns to an absolute angle (clockwise degrees) the shorter way: the start angle is
// reduced into (-360, 360) and the difference into [-180, 180], where exactly +-180 keeps
// its sign.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool initWithDuration(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    float _targetAngle = 0.0f;
    float _start = 0.0f;
    // From 350 to 10 the raw difference is -340, which becomes +20, a short clockwise turn. From 0
    // to 180 it stays +180, and from 180 to 0 it stays -180, so half turns go back the way they
    // came.
    float _diff = 0.0f;
};

// Stores a signed amount instead of a target angle, which is why it can be reversed and RotateTo
// cannot.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaDegrees);
    bool initWithDuration(float duration, float deltaDegrees);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    float _delta = 0.0f;
    float _start = 0.0f;
};

class FadeTo : public ActionInterval {
public:
    // The parameter is 8 bits wide, so a larger integer wraps before the action sees it: 256
    // arrives as 0.
    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    uint8_t _toOpacity = 255;
    uint8_t _fromOpacity = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    // FadeTo leaves reverse() at null because it has no fixed opposite; the two named fades supply
    // one each.
    FiniteTimeAction* reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FiniteTimeAction* reverse() const override;
};

// Toggles visibility `times` times over the duration, then puts back the visibility the
// target had when the blink started.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);
    bool initWithDuration(float duration, int times);
    Blink* clone() const override;
    Blink* reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
    // The base stop() makes the action forget its target, so visibility has to be put back before
    // that call.
    void stop() override;
    void update(float progress) override;

private:
    int _times = 1;
    bool _originalVisible = true;
};

// Jumps by `delta` in `jumps` parabolic hops of `height`.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool initWithDuration(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    Vec2 _delta;
    float _height = 0.0f;
    int _jumps = 1;
    Vec2 _start;
    Vec2 _previous;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    // As with MoveTo, this hides a non-virtual method of the same signature in which the vector is
    // a distance.
    bool initWithDuration(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    JumpTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

private:
    Vec2 _end;
};

// Plays an Animation on a Sprite target; with the animation's restore flag the sprite's
// previous frame comes back at the end of each cycle and whenever the action is stopped.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool initWithAnimation(Animation* animation);
    ~Animate() override;
    Animate* clone() const override;
    void startWithTarget(Node* target) override;
    // The sprite is reachable only until the base stop() clears the target, so restoring the frame
    // has to come first.
    void stop() override;
    void update(float progress) override;
    Animation* getAnimation() const { return _animation; }

private:
    void showFrame(SpriteFrame* frame);
    void restoreOriginalFrame();

    Animation* _animation = nullptr;
    SpriteFrame* _originalFrame = nullptr;
    // Frames lasting 1, 1 and 2 units give 0, 0.25 and 0.5. The fractions refer to a single cycle,
    // so the progress of a looping animation must be reduced to its current cycle before it is
    // compared with them.
    std::vector<float> _splitTimes;  // start of each frame within one cycle, as a fraction
    long _nextFrame = 0;
    unsigned int _executedLoops = 0;
};

}  // namespace engine
