#pragma once
// Touch listeners bound to a node, the way touchable nodes listen: the node's own onTouch*
// methods receive the touches, the listener is registered with the node's scene-graph
// priority, and the dispatcher keeps it until the node is destroyed.

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"

#include <vector>

namespace engine {

class Node;

// A one-by-one listener routing to the target's onTouchBegan / Moved / Ended / Cancelled.
// A swallowing one keeps the touches the target claims from whatever lies below it.
template <typename Target>
EventListenerTouchOneByOne* bindTouchListener(Target* target, bool swallow) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = [target](Touch* t, Event* e) { return target->onTouchBegan(t, e); };
    listener->onTouchMoved = [target](Touch* t, Event* e) { target->onTouchMoved(t, e); };
    listener->onTouchEnded = [target](Touch* t, Event* e) { target->onTouchEnded(t, e); };
    listener->onTouchCancelled = [target](Touch* t, Event* e) { target->onTouchCancelled(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, target);
    return listener;
}

// An all-at-once listener routing to the target's onTouchesBegan / Moved / Ended /
// Cancelled; such touches cannot be swallowed.
template <typename Target>
EventListenerTouchAllAtOnce* bindMultiTouchListener(Target* target) {
    using Touches = std::vector<Touch*>;
    auto* listener = EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [target](const Touches& t, Event* e) { target->onTouchesBegan(t, e); };
    listener->onTouchesMoved = [target](const Touches& t, Event* e) { target->onTouchesMoved(t, e); };
    listener->onTouchesEnded = [target](const Touches& t, Event* e) { target->onTouchesEnded(t, e); };
    listener->onTouchesCancelled = [target](const Touches& t, Event* e) { target->onTouchesCancelled(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, target);
    return listener;
}

// Claims every touch that lands while `node` runs and does nothing with it; swallowing, it
// keeps them from whatever lies below.
EventListenerTouchOneByOne* claimTouches(Node* node, bool swallow);
// The modal overlay's listener: nothing below `node` is touched while it is shown.
inline EventListenerTouchOneByOne* swallowTouches(Node* node) { return claimTouches(node, true); }

}  // namespace engine
