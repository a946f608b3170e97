#pragma once
// A screen-sized container. Its anchor defaults to the centre but is ignored for placement
// (the lower-left corner sits at the position) until setIgnoreAnchorPointForPosition(false);
// scale and rotation still pivot about the anchor.
//
// The touch, acceleration and key hooks do nothing until a subclass binds them to a
// listener of its own, e.g. listener->onTouchBegan = [this](Touch* t, Event* e) {
//     return onTouchBegan(t, e); };

#include "engine/core/Node.h"

#include <vector>

namespace engine {

class Event;
struct Acceleration;
enum class KeyCode;

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    std::string getDescription() const override { return "Layer"; }

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    virtual void onTouchesBegan(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesMoved(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesEnded(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches, Event* event);
    virtual void onAcceleration(Acceleration* acceleration, Event* event);
    virtual void onKeyPressed(KeyCode key, Event* event);
    virtual void onKeyReleased(KeyCode key, Event* event);
};

}  // namespace engine
