#pragma once

// What the cage close-up asks of the roof view: closing, and the belt having been taken.
class event7SubLayerDelegate {
public:
    virtual ~event7SubLayerDelegate() = default;
    virtual void removeEvent7SubLayer() = 0;
    virtual void getEvent7SubItem() = 0;
};
