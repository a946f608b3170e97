#pragma once
// Delivers events to listeners.
//
// Order: fixed-priority listeners below 0 (lowest first), then node-bound listeners front-
// most first (the reverse of draw order, notification node above the running scene), then
// fixed priorities above 0. Node-bound listeners only hear while their node is running.
// Listeners fire whatever the node's visibility or scale: hit tests are the listener's own.
// Adding or removing listeners during a dispatch is safe: removed ones stop at once, added
// ones join from the next dispatch.

#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Event;
class EventCustom;
class EventListener;
class EventListenerCustom;
class EventTouch;
class Node;
class Touch;

class EventDispatcher : public Ref {
public:
    EventDispatcher() = default;
    ~EventDispatcher() override;

    // Retains the listener. A listener can be registered only once.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Priority 0 is reserved for node-bound listeners.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);
    void removeEventListener(EventListener* listener);
    // Removes the node's listeners (and its descendants' when `recursive`).
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    // Every listener of the name, node-bound and global alike.
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    bool hasEventListener(const std::string& listenerId) const;

    // A disabled dispatcher drops every event (the Director blocks input in transitions).
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    void dispatchEvent(Event* event);
    // Returns when every listener of the name has run.
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

private:
    void addListener(EventListener* listener);
    std::vector<EventListener*> listenersInOrder(const std::string& listenerId);
    // Numbers the running nodes first unless `numbered` says this was done already.
    std::vector<EventListener*> listenersInOrder(const std::string& listenerId, bool& numbered);
    // Stamps every node of the running scene and the notification node with its draw rank.
    void numberRunningNodes();
    void numberInDrawOrder(Node* node, std::size_t& next);
    bool isLive(const EventListener* listener) const;
    void dispatchTouchEvent(EventTouch* event);
    void dispatchToOneByOne(EventTouch* event, const std::vector<EventListener*>& listeners,
                            std::vector<Touch*>& remaining);
    void dispatchToAllAtOnce(EventTouch* event, const std::vector<EventListener*>& listeners,
                             const std::vector<Touch*>& remaining);
    void dispatchPlain(Event* event, const std::string& listenerId);
    void releaseRemoved();

    std::vector<EventListener*> _listeners;  // registration order
    std::vector<EventListener*> _removed;    // released once no dispatch is running
    uint64_t _walk = 0;                      // stamps the nodes of each draw-order walk
    int _dispatching = 0;
    bool _enabled = true;
};

}  // namespace engine
