/*
 * Keeps one flat list of listeners and delivers each event to those whose ID matches. An event
 * enters through dispatchEvent, which picks the plain or the touch path; both take an ordered
 * snapshot from listenersInOrder and check each listener with isLive just before calling it. The
 * list holds one reference per listener. Removal moves that reference to _removed, and it is given
 * back only when no dispatch is running or the outermost one ends, so pointers in a snapshot
 * outlive a removal. Touches go to one-by-one listeners first, and what those do not swallow goes
 * to the all-at-once listeners.
 */
#include "engine/events/EventDispatcher.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Transition.h"
#include "engine/events/EventAcceleration.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/EventTouch.h"

#include <algorithm>

namespace engine {

namespace {
// RAII counter so listeners removed mid-dispatch stay valid until it ends.
struct DispatchScope {
    int& depth;
    explicit DispatchScope(int& d) : depth(d) { ++depth; }
    ~DispatchScope() { --depth; }
};
}  // namespace

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
    releaseRemoved();
}

// Both callers have already ruled out a registered listener and set _node and _fixedPriority. The
// reference taken here is given back in releaseRemoved, not at the moment of removal.
void EventDispatcher::addListener(EventListener* listener) {
    listener->retain();
    listener->_registered = true;
    _listeners.push_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log("event: a listener bound to a node needs both; ignored");
        return;
    }
    if (listener->_registered) {
        log("event: listener \"%s\" is already registered; ignored", listener->getListenerId().c_str());
        return;
    }
    // Only a warning: the listener is added all the same, and dispatch skips callbacks that are
    // not set.
    if (!listener->checkAvailable()) log("event: listener \"%s\" has no callback", listener->getListenerId().c_str());
    listener->_node = node;
    listener->_fixedPriority = 0;
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) {
        log("event: a null listener is ignored");
        return;
    }
    if (listener->_registered) {
        log("event: listener \"%s\" is already registered; ignored", listener->getListenerId().c_str());
        return;
    }
    // A negative priority runs before the node-bound listeners and a positive one after them. Zero
    // is what the node-bound variant stores, so it is refused here.
    if (fixedPriority == 0) {
        log("event: fixed priority 0 belongs to listeners bound to nodes; listener \"%s\" ignored",
            listener->getListenerId().c_str());
        return;
    }
    listener->_node = nullptr;
    listener->_fixedPriority = fixedPriority;
    addListener(listener);
}

// Priority 1 puts the callback after the node-bound listeners. The returned pointer is borrowed:
// create autoreleases it and the list's reference keeps it alive, so a caller that needs it beyond
// removal must retain it.
EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->_registered) return;
    auto it = std::find(_listeners.begin(), _listeners.end(), listener);
    if (it == _listeners.end()) return;
    _listeners.erase(it);
    listener->_registered = false;
    listener->_node = nullptr;
    // Claims are dropped so that the listener, if registered again, does not react to touches from
    // its earlier registration.
    if (listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE) {
        static_cast<EventListenerTouchOneByOne*>(listener)->_claimedTouches.clear();
    }
    // A dispatch in progress may still hold it in its snapshot.
    _removed.push_back(listener);
    if (_dispatching == 0) releaseRemoved();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    // Matches are gathered first because removeEventListener erases from _listeners, which would
    // invalidate the loop's iterators.
    std::vector<EventListener*> matching;
    for (EventListener* listener : _listeners) {
        if (listener->_node == node) matching.push_back(listener);
    }
    for (EventListener* listener : matching) removeEventListener(listener);
    if (recursive && node) {
        for (Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    std::vector<EventListener*> matching;
    for (EventListener* listener : _listeners) {
        if (listener->getType() == EventListener::Type::CUSTOM && listener->getListenerId() == eventName) {
            matching.push_back(listener);
        }
    }
    for (EventListener* listener : matching) removeEventListener(listener);
}

void EventDispatcher::removeAllEventListeners() {
    const std::vector<EventListener*> all = _listeners;
    for (EventListener* listener : all) removeEventListener(listener);
}

// Disabled listeners and those on paused nodes count too; only registration matters.
bool EventDispatcher::hasEventListener(const std::string& listenerId) const {
    return std::any_of(_listeners.begin(), _listeners.end(),
                       [&](const EventListener* l) { return l->getListenerId() == listenerId; });
}

// The swap empties _removed before any release. If a release destroys an object that removes
// further listeners, those go into the fresh _removed instead of the vector being walked here.
void EventDispatcher::releaseRemoved() {
    std::vector<EventListener*> removed;
    removed.swap(_removed);
    for (EventListener* listener : removed) listener->release();
}

bool EventDispatcher::isLive(const EventListener* listener) const {
    // _registered is tested first: removal clears _node, so without this test a removed listener
    // would pass for a live fixed-priority one below.
    if (!listener->_registered || !listener->_enabled) return false;
    return listener->_node == nullptr || listener->_node->isRunning();
}

// Numbers nodes in draw order (children below zero, the node, the other children), the way
// visit walks them; a higher number is drawn later, i.e. nearer the front.
void EventDispatcher::numberInDrawOrder(Node* node, std::size_t& next) {
    // The children must be sorted by local z order, as the first loop stops at the first child
    // that is not negative. A node with children at z -1 and 2 gives the back child 0, itself 1
    // and the front child 2.
    const std::vector<Node*>& children = node->getChildren().data();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) numberInDrawOrder(children[i], next);
    node->_eventWalk = _walk;
    node->_eventRank = next++;
    for (; i < children.size(); ++i) numberInDrawOrder(children[i], next);
}

void EventDispatcher::numberRunningNodes() {
    // A new walk number outdates the marks of all earlier walks at once, so nodes that are no
    // longer reachable need no reset; their _eventWalk simply differs from _walk.
    ++_walk;
    std::size_t next = 0;
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    if (auto* transition = dynamic_cast<TransitionScene*>(scene)) {
        // Both scenes of a transition run; the outgoing one is drawn over the incoming.
        numberInDrawOrder(transition->getInScene(), next);
        if (Scene* out = transition->getOutScene()) numberInDrawOrder(out, next);
    } else if (scene) {
        numberInDrawOrder(scene, next);
    }
    // Numbered last, so its listeners come before those of the scene.
    if (Node* notification = director->getNotificationNode()) numberInDrawOrder(notification, next);
}

std::vector<EventListener*> EventDispatcher::listenersInOrder(const std::string& listenerId) {
    bool numbered = false;
    return listenersInOrder(listenerId, numbered);
}

// The result is negative priorities ascending, node-bound listeners front to back, then positive
// priorities ascending. Priorities 5, -1 and 2 plus nodes ranked 3 and 7 give -1, rank 7, rank 3,
// 2, 5. The numbered flag lets several calls share one walk, and no walk happens while no
// node-bound listener matches.
std::vector<EventListener*> EventDispatcher::listenersInOrder(const std::string& listenerId, bool& numbered) {
    std::vector<EventListener*> before, graph, after;
    for (EventListener* listener : _listeners) {
        if (listener->getListenerId() != listenerId) continue;
        if (listener->_node) {
            graph.push_back(listener);
        } else if (listener->_fixedPriority < 0) {
            before.push_back(listener);
        } else {
            after.push_back(listener);
        }
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->_fixedPriority < b->_fixedPriority;
    };
    // Stable sorting keeps equal priorities, and further down listeners on the same node, in
    // registration order.
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);

    if (!graph.empty()) {
        if (!numbered) {
            numberRunningNodes();
            numbered = true;
        }
        // Only nodes in the running scene (or above it) hear anything.
        std::erase_if(graph, [&](const EventListener* l) { return l->_node->_eventWalk != _walk; });
        std::stable_sort(graph.begin(), graph.end(), [](const EventListener* a, const EventListener* b) {
            return a->_node->_eventRank > b->_node->_eventRank;
        });
    }

    std::vector<EventListener*> result;
    result.reserve(before.size() + graph.size() + after.size());
    result.insert(result.end(), before.begin(), before.end());
    result.insert(result.end(), graph.begin(), graph.end());
    result.insert(result.end(), after.begin(), after.end());
    return result;
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!_enabled || !event) return;
    DispatchScope scope(_dispatching);
    switch (event->getType()) {
    case Event::Type::TOUCH: dispatchTouchEvent(static_cast<EventTouch*>(event)); break;
    case Event::Type::ACCELERATION: dispatchPlain(event, EventListenerAcceleration::LISTENER_ID); break;
    case Event::Type::KEYBOARD: dispatchPlain(event, EventListenerKeyboard::LISTENER_ID); break;
    case Event::Type::CUSTOM: dispatchPlain(event, static_cast<EventCustom*>(event)->getEventName()); break;
    }
    // The scope still counts this call, so 1 means the outermost dispatch. A nested one must leave
    // _removed alone, because an outer snapshot may still point to its listeners.
    if (_dispatching == 1) releaseRemoved();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchPlain(Event* event, const std::string& listenerId) {
    // The snapshot fixes who is asked: listeners added by a callback wait for a later dispatch,
    // and ones removed or disabled meanwhile are skipped by isLive.
    const std::vector<EventListener*> listeners = listenersInOrder(listenerId);
    for (EventListener* listener : listeners) {
        if (!isLive(listener)) continue;
        event->setCurrentTarget(listener->_node);
        switch (event->getType()) {
        case Event::Type::ACCELERATION: {
            auto* l = static_cast<EventListenerAcceleration*>(listener);
            // Callbacks get a pointer to this local copy, so one that alters the reading does not
            // affect the next listener.
            Acceleration reading = static_cast<EventAcceleration*>(event)->getAcceleration();
            if (l->onAccelerationEvent) l->onAccelerationEvent(&reading, event);
            break;
        }
        case Event::Type::KEYBOARD: {
            auto* l = static_cast<EventListenerKeyboard*>(listener);
            auto* key = static_cast<EventKeyboard*>(event);
            const auto& callback = key->isPressed() ? l->onKeyPressed : l->onKeyReleased;
            if (callback) callback(key->getKeyCode(), event);
            break;
        }
        case Event::Type::CUSTOM: {
            auto* l = static_cast<EventListenerCustom*>(listener);
            if (l->onCustomEvent) l->onCustomEvent(static_cast<EventCustom*>(event));
            break;
        }
        case Event::Type::TOUCH: break;
        }
        if (event->isStopped()) break;
    }
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    // A working copy: swallowing removes touches from it, while event->getTouches() keeps the full
    // list for the claim cleanup below.
    std::vector<Touch*> remaining = event->getTouches();
    // Both kinds are ordered from one walk of the scene graph, taken before any callback
    // runs: listeners added by a one-by-one callback join from the next event.
    bool numbered = false;
    const std::vector<EventListener*> oneByOne = listenersInOrder(EventListenerTouchOneByOne::LISTENER_ID, numbered);
    const std::vector<EventListener*> allAtOnce = listenersInOrder(EventListenerTouchAllAtOnce::LISTENER_ID, numbered);
    if (!oneByOne.empty()) dispatchToOneByOne(event, oneByOne, remaining);
    if (!event->isStopped() && !remaining.empty()) dispatchToAllAtOnce(event, allAtOnce, remaining);
    // A lifted finger is nobody's any more, also for listeners that were paused meanwhile.
    const auto code = event->getEventCode();
    if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
        for (EventListener* listener : _listeners) {
            if (listener->getType() != EventListener::Type::TOUCH_ONE_BY_ONE) continue;
            auto* l = static_cast<EventListenerTouchOneByOne*>(listener);
            for (Touch* touch : event->getTouches()) std::erase(l->_claimedTouches, touch);
        }
    }
}

// On BEGAN the live listeners are asked in order until one claims and swallows the touch; later
// phases reach only listeners holding a claim. A claim without swallowing lets the touch go on, so
// several listeners can follow one finger. If touch A is swallowed and B is claimed without
// swallowing, remaining ends up as B alone.
void EventDispatcher::dispatchToOneByOne(EventTouch* event, const std::vector<EventListener*>& listeners,
                                         std::vector<Touch*>& remaining) {
    const auto code = event->getEventCode();
    for (Touch* touch : event->getTouches()) {
        for (EventListener* base : listeners) {
            if (!isLive(base)) continue;
            auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
            event->setCurrentTarget(listener->_node);
            bool claimed = false;
            if (code == EventTouch::EventCode::BEGAN) {
                claimed = listener->onTouchBegan && listener->onTouchBegan(touch, event);
                // onTouchBegan may have removed this very listener. Recording the claim then would
                // undo the clearing done by removeEventListener.
                if (claimed && listener->_registered) listener->_claimedTouches.push_back(touch);
            } else if (listener->hasClaimed(touch)) {
                claimed = true;
                if (code == EventTouch::EventCode::MOVED) {
                    if (listener->onTouchMoved) listener->onTouchMoved(touch, event);
                } else {
                    // The claim ends before the callback runs, and it ends even when no callback
                    // is set.
                    std::erase(listener->_claimedTouches, touch);
                    const auto& callback =
                        code == EventTouch::EventCode::ENDED ? listener->onTouchEnded : listener->onTouchCancelled;
                    if (callback) callback(touch, event);
                }
            }
            // Tested before the swallow step: a stopped event skips the remaining listeners and
            // touches, and dispatchTouchEvent then skips the all-at-once ones as well.
            if (event->isStopped()) return;
            if (claimed && listener->_swallowTouches) {
                std::erase(remaining, touch);
                break;
            }
        }
    }
}

// Each listener gets one call with all remaining touches, not one call per touch.
// event->getTouches() may hold more, as it still includes swallowed ones.
void EventDispatcher::dispatchToAllAtOnce(EventTouch* event, const std::vector<EventListener*>& listeners,
                                          const std::vector<Touch*>& remaining) {
    for (EventListener* base : listeners) {
        if (!isLive(base)) continue;
        auto* listener = static_cast<EventListenerTouchAllAtOnce*>(base);
        event->setCurrentTarget(listener->getAssociatedNode());
        const EventListenerTouchAllAtOnce::Callback* callback = nullptr;
        switch (event->getEventCode()) {
        case EventTouch::EventCode::BEGAN: callback = &listener->onTouchesBegan; break;
        case EventTouch::EventCode::MOVED: callback = &listener->onTouchesMoved; break;
        case EventTouch::EventCode::ENDED: callback = &listener->onTouchesEnded; break;
        case EventTouch::EventCode::CANCELLED: callback = &listener->onTouchesCancelled; break;
        }
        if (callback && *callback) (*callback)(remaining, event);
        if (event->isStopped()) return;
    }
}

}  // namespace engine
