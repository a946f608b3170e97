#pragma once
// The base of all listeners. A listener is bound either to a node (scene-graph priority:
// silent while the node is not running, removed when the node goes) or to a fixed
// priority (global until removed).

#include "engine/core/Ref.h"

#include <string>

namespace engine {

class Node;

class EventListener : public Ref {
public:
    enum class Type {
        TOUCH_ONE_BY_ONE,
        TOUCH_ALL_AT_ONCE,
        ACCELERATION,
        KEYBOARD,
        CUSTOM
    };

    Type getType() const { return _type; }
    // Listeners of one kind share an id; custom listeners use their event name.
    const std::string& getListenerId() const { return _listenerId; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    // Whether the listener has the callbacks it needs.
    virtual bool checkAvailable() const = 0;

    Node* getAssociatedNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }
    bool isRegistered() const { return _registered; }

protected:
    EventListener(Type type, const std::string& listenerId) : _type(type), _listenerId(listenerId) {}

private:
    friend class EventDispatcher;

    Type _type;
    std::string _listenerId;
    bool _enabled = true;
    bool _registered = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
};

}  // namespace engine
