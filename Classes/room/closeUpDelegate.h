#pragma once

// What every close-up of the room reports to the room map, naming itself by the hot spot
// (area) that opened it. What the map does with each report is written in its close-up
// table (itemMapLayer::CloseUp).
class closeUpDelegate {
public:
    virtual ~closeUpDelegate() = default;
    // The close-up of `area` is done. `solved` is true when its puzzle ended it: the roof
    // left by its shortcut, the drum that let its bread go.
    virtual void closeUpClosed(int area, bool solved) = 0;
    // The close-up of `area` changed what its hot spot shows in the room (the slot box's
    // openings, an Event5_status).
    virtual void closeUpChanged(int area, int change) = 0;
};
