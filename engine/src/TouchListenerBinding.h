#pragma once
// Binds a one-by-one touch listener to a node's own onTouch* methods, the way every
// touchable engine node (widgets, scroll views, menus) listens.

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"

namespace engine {

// A retained listener, registered with the node's scene-graph priority.
template <typename Target>
EventListenerTouchOneByOne* bindTouchListener(Target* target, bool swallow) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->retain();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = [target](Touch* t, Event* e) { return target->onTouchBegan(t, e); };
    listener->onTouchMoved = [target](Touch* t, Event* e) { target->onTouchMoved(t, e); };
    listener->onTouchEnded = [target](Touch* t, Event* e) { target->onTouchEnded(t, e); };
    listener->onTouchCancelled = [target](Touch* t, Event* e) { target->onTouchCancelled(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, target);
    return listener;
}

// Unregisters and releases a listener made by bindTouchListener (or any retained one).
template <typename Listener>
void unbindListener(Listener*& listener) {
    if (!listener) return;
    if (listener->isRegistered()) Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    listener->release();
    listener = nullptr;
}

}  // namespace engine
