#pragma once
// The base of every event the dispatcher delivers.

#include "engine/core/Ref.h"

namespace engine {

class Node;

class Event : public Ref {
public:
    enum class Type {
        TOUCH,
        KEYBOARD,
        ACCELERATION,
        CUSTOM
    };

    explicit Event(Type type) : _type(type) {}
    Type getType() const { return _type; }
    // Stops the event from reaching further listeners.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    // The node of the listener being called (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* target) { _currentTarget = target; }

private:
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

}  // namespace engine
