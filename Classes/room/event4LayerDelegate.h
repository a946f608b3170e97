#pragma once

// What the frying close-up asks of the room map (the argument is not used).
class event4LayerDelegate {
public:
    virtual ~event4LayerDelegate() = default;
    virtual void removeEvent4Layer(bool) = 0;
};
