#pragma once

// What the room map asks of the stage that scrolls it.
class itemMapLayerDelegate {
public:
    virtual ~itemMapLayerDelegate() = default;
    // A close-up opened: the room stops scrolling.
    virtual void stopScrollView() = 0;
    // The close-up closed: the room scrolls again.
    virtual void permitScroll() = 0;
    // Scrolls again and jumps to the roof's screen at once.
    virtual void setScrollContenOffset() = 0;
};
