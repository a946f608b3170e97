#pragma once

#include "room/Event5_status.h"

// What the slot-box close-up asks of the room map: closing (always false) and each new opening.
class event5LayerDelegate {
public:
    virtual ~event5LayerDelegate() = default;
    virtual void removeEvent5Layer(bool) = 0;
    virtual void getEvent5Item(Event5_status) = 0;
};
