#pragma once

// What the book close-up asks of the room map.
class event3LayerDelegate {
public:
    virtual ~event3LayerDelegate() = default;
    virtual void removeEvent3Layer() = 0;
};
