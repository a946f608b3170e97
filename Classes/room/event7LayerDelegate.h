#pragma once

// What the roof close-up asks of the room map; the argument is true when the roof was left by its shortcut.
class event7LayerDelegate {
public:
    virtual ~event7LayerDelegate() = default;
    virtual void removeEvent7Layer(bool) = 0;
    virtual void getEvent7Item() = 0;
};
