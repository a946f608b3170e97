#pragma once

// What every close-up of the room reports to the one that opened it (the room map, or the
// roof for the cage's inside), naming itself by its hot spot (area). What the map does with
// each report is written in its close-up table (itemMapLayer::CloseUp).
class closeUpDelegate {
public:
    virtual ~closeUpDelegate() = default;
    // The close-up of `area` is done. `solved` is true when its puzzle ended it: the roof
    // left by its shortcut, the drum that let its bread go.
    virtual void closeUpClosed(int area, bool solved) = 0;
    // The close-up of `area` changed something its owner shows (the slot box's openings, an
    // Event5_status; the belt taken from the cage's inside, which springs the roof's trap).
    virtual void closeUpChanged(int area, int change) = 0;
};
