/*
 * Registers a node-bound listener that claims each touch offered to it; swallowing also keeps the
 * touch from listeners further back.
 */
#include "engine/events/TouchListenerBinding.h"

namespace engine {

EventListenerTouchOneByOne* claimTouches(Node* node, bool swallow) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
}

}  // namespace engine
