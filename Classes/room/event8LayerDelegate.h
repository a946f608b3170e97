#pragma once

// What the drum close-up asks of the room map; the argument is true when the drum was solved.
class event8LayerDelegate {
public:
    virtual ~event8LayerDelegate() = default;
    virtual void removeEvent8Layer(bool) = 0;
};
