#pragma once

// What the photo-frame close-up asks of the room map.
class event1LayerDelegate {
public:
    virtual ~event1LayerDelegate() = default;
    virtual void removeEvent1Layer() = 0;
};
