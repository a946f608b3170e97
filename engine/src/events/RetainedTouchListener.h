#pragma once
// The engine's own touchable nodes (widgets, scroll views, menus, the message box) keep
// their listener to switch it off and on: a retained binding, and its undoing.

#include "engine/events/TouchListenerBinding.h"

namespace engine {

// bindTouchListener, with the caller holding a reference of its own.
template <typename Target>
EventListenerTouchOneByOne* bindRetainedTouchListener(Target* target, bool swallow) {
    auto* listener = bindTouchListener(target, swallow);
    listener->retain();
    return listener;
}

// Unregisters and releases a retained listener (made by bindRetainedTouchListener or any
// other).
template <typename Listener>
void unbindListener(Listener*& listener) {
    if (!listener) return;
    if (listener->isRegistered()) Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    listener->release();
    listener = nullptr;
}

}  // namespace engine
