#pragma once

// What the model-aircraft close-up asks of the room map.
class event2LayerDelegate {
public:
    virtual ~event2LayerDelegate() = default;
    virtual void removeEvent2Layer() = 0;
};
